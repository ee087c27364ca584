#include "raster/internal/rasterizer.h"

#include <algorithm>
#include <cmath>

#include "raster/internal/basics.h"

namespace raster::internal {

namespace {

// round(v·256) with halves away from zero.
double ToSubpixel(double v) {
  return std::round(
      std::clamp(v, -ScanlineRasterizer::kCoordinateLimit, ScanlineRasterizer::kCoordinateLimit) *
      kSubpixelScale);
}

}  // namespace

void ScanlineRasterizer::SetClipBox(int width, int height) {
  clip_width_ = std::max(width, 0);
  clip_height_ = std::max(height, 0);
  clipper_.SetBox(double(clip_width_) * kSubpixelScale, double(clip_height_) * kSubpixelScale);
}

void ScanlineRasterizer::reset() {
  cells_.reset();
  open_ = false;
  invalid_ = false;
}

void ScanlineRasterizer::EdgeTo(double x, double y) {
  clipper_.Line(cells_, last_x_, last_y_, x, y);
  last_x_ = x;
  last_y_ = y;
}

void ScanlineRasterizer::MoveTo(double x, double y) {
  ClosePolygon();
  if (!std::isfinite(x) || !std::isfinite(y)) {
    invalid_ = true;
    return;
  }
  start_x_ = last_x_ = ToSubpixel(x);
  start_y_ = last_y_ = ToSubpixel(y);
  open_ = true;
}

void ScanlineRasterizer::LineTo(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    invalid_ = true;
    return;
  }
  if (!open_) {
    // A line without a move-to starts its polygon where it lands.
    MoveTo(x, y);
    return;
  }
  EdgeTo(ToSubpixel(x), ToSubpixel(y));
}

void ScanlineRasterizer::ClosePolygon() {
  if (!open_) return;
  EdgeTo(start_x_, start_y_);
  open_ = false;
}

bool ScanlineRasterizer::RewindScanlines(Scanline& sl) {
  ClosePolygon();
  cells_.SortCells();
  if (invalid_ || cells_.empty() || clip_width_ == 0) return false;
  sl.reset(clip_width_);
  sweep_y_ = std::max(cells_.MinY(), 0);
  return true;
}

bool ScanlineRasterizer::SweepScanline(Scanline& sl) {
  const int last_row = std::min(cells_.MaxY(), clip_height_ - 1);
  while (sweep_y_ <= last_row) {
    const std::span<const Cell> row = cells_.Row(sweep_y_);
    sl.StartRow(sweep_y_);
    ++sweep_y_;
    std::int64_t cover = 0;
    std::size_t i = 0;
    while (i < row.size()) {
      int x = row[i].x;
      if (x >= clip_width_) break;
      std::int64_t area = row[i].area;
      cover += row[i].cover;
      for (++i; i < row.size() && row[i].x == x; ++i) {
        area += row[i].area;
        cover += row[i].cover;
      }
      if (area != 0) {
        const std::uint8_t alpha = Coverage((cover << (kSubpixelShift + 1)) - area);
        if (alpha != 0) sl.AddCell(x, alpha);
        ++x;
      }
      if (i < row.size() && row[i].x > x) {
        const std::uint8_t alpha = Coverage(cover << (kSubpixelShift + 1));
        const int end = std::min(row[i].x, clip_width_);
        if (alpha != 0 && end > x) sl.AddRun(x, end - x, alpha);
      }
    }
    if (!sl.Spans().empty()) return true;
  }
  return false;
}

}  // namespace raster::internal
