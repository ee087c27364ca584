#include "raster/internal/rasterizer.h"

#include <algorithm>
#include <cmath>

#include "raster/internal/basics.h"

namespace raster::internal {

namespace {

// round(v·256) with halves away from zero.
double toSubpixel(double v) {
  return std::round(
      std::clamp(v, -ScanlineRasterizer::kCoordinateLimit, ScanlineRasterizer::kCoordinateLimit) *
      kSubpixelScale);
}

}  // namespace

void ScanlineRasterizer::setClipBox(int width, int height) {
  clipWidth_ = std::max(width, 0);
  clipHeight_ = std::max(height, 0);
  clipper_.setBox(double(clipWidth_) * kSubpixelScale, double(clipHeight_) * kSubpixelScale);
}

void ScanlineRasterizer::reset() {
  cells_.reset();
  open_ = false;
  invalid_ = false;
}

void ScanlineRasterizer::edgeTo(double x, double y) {
  clipper_.line(cells_, lastX_, lastY_, x, y);
  lastX_ = x;
  lastY_ = y;
}

void ScanlineRasterizer::moveTo(double x, double y) {
  closePolygon();
  if (!std::isfinite(x) || !std::isfinite(y)) {
    invalid_ = true;
    return;
  }
  startX_ = lastX_ = toSubpixel(x);
  startY_ = lastY_ = toSubpixel(y);
  open_ = true;
}

void ScanlineRasterizer::lineTo(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    invalid_ = true;
    return;
  }
  if (!open_) {
    // A line without a move-to starts its polygon where it lands.
    moveTo(x, y);
    return;
  }
  edgeTo(toSubpixel(x), toSubpixel(y));
}

void ScanlineRasterizer::closePolygon() {
  if (!open_) return;
  edgeTo(startX_, startY_);
  open_ = false;
}

bool ScanlineRasterizer::rewindScanlines(Scanline& sl) {
  closePolygon();
  cells_.sortCells();
  if (invalid_ || cells_.empty() || clipWidth_ == 0) return false;
  sl.reset(clipWidth_);
  sweepY_ = std::max(cells_.minY(), 0);
  return true;
}

bool ScanlineRasterizer::sweepScanline(Scanline& sl) {
  const int lastRow = std::min(cells_.maxY(), clipHeight_ - 1);
  while (sweepY_ <= lastRow) {
    const std::span<const Cell> row = cells_.row(sweepY_);
    sl.startRow(sweepY_);
    ++sweepY_;
    std::int64_t cover = 0;
    std::size_t i = 0;
    while (i < row.size()) {
      int x = row[i].x;
      if (x >= clipWidth_) break;
      std::int64_t area = row[i].area;
      cover += row[i].cover;
      for (++i; i < row.size() && row[i].x == x; ++i) {
        area += row[i].area;
        cover += row[i].cover;
      }
      if (area != 0) {
        const std::uint8_t alpha = coverage((cover << (kSubpixelShift + 1)) - area);
        if (alpha != 0) sl.addCell(x, alpha);
        ++x;
      }
      if (i < row.size() && row[i].x > x) {
        const std::uint8_t alpha = coverage(cover << (kSubpixelShift + 1));
        const int end = std::min(row[i].x, clipWidth_);
        if (alpha != 0 && end > x) sl.addRun(x, end - x, alpha);
      }
    }
    if (!sl.spans().empty()) return true;
  }
  return false;
}

}  // namespace raster::internal
