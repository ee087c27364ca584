#include "raster/internal/rasterizer.h"

#include <algorithm>
#include <cmath>

#include "raster/internal/basics.h"

namespace raster::internal {

namespace {

// round(v·256) with halves away from zero.
double ToSubpixel(double v) {
  return RoundHalfAway(
      std::clamp(v, -ScanlineRasterizer::kCoordinateLimit, ScanlineRasterizer::kCoordinateLimit) *
      kSubpixelScale);
}

}  // namespace

void ScanlineRasterizer::SetClipBox(int width, int height) {
  clip_width_ = std::max(width, 0);
  clip_height_ = std::max(height, 0);
  clipper_.SetBox(double(clip_width_) * kSubpixelScale, double(clip_height_) * kSubpixelScale);
  cells_.SetRows(clip_height_);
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

void ScanlineRasterizer::Render(Color c, PixfmtRgba8& out) {
  ClosePolygon();
  cells_.SortCells();
  if (invalid_ || cells_.empty() || clip_width_ == 0) return;
  const int last = std::min(cells_.MaxY(), clip_height_ - 1);
  for (int y = std::max(cells_.MinY(), 0); y <= last; ++y) RenderRow(cells_.Row(y), y, c, out);
}

// Cells of one pixel are summed; the cover carried past the last cell of a pixel fills the run up
// to the next one.
void ScanlineRasterizer::RenderRow(std::span<const Cell> row, int y, Color c,
                                   PixfmtRgba8& out) const {
  // A local copy: the pixel writes could alias the member, which would reload it every cell.
  const int clip_width = clip_width_;
  std::int64_t cover = 0;
  std::size_t i = 0;
  while (i < row.size()) {
    int x = row[i].x;
    if (x >= clip_width) break;
    std::int64_t area = row[i].area;
    cover += row[i].cover;
    for (++i; i < row.size() && row[i].x == x; ++i) {
      area += row[i].area;
      cover += row[i].cover;
    }
    if (area != 0) {
      const std::uint8_t alpha = Coverage((cover << (kSubpixelShift + 1)) - area);
      if (alpha != 0) out.BlendPixel(x, y, c, alpha);
      ++x;
    }
    if (i < row.size() && row[i].x > x) {
      const std::uint8_t alpha = Coverage(cover << (kSubpixelShift + 1));
      const int end = std::min(row[i].x, clip_width);
      if (alpha != 0 && end > x) out.BlendHline(x, y, end - x, c, alpha);
    }
  }
}

}  // namespace raster::internal
