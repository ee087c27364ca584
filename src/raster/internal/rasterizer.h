// The scanline anti-aliasing rasterizer: polygons in, rows of coverage blended into the pixels.
#pragma once

#include "raster/internal/basics.h"
#include "raster/internal/cells.h"
#include "raster/internal/clipper.h"
#include "raster/internal/gamma.h"
#include "raster/internal/pixfmt.h"

namespace raster::internal {

enum class FillRule { kNonZero, kEvenOdd };

class ScanlineRasterizer {
 public:
  // Coordinates farther out than this are pulled in; it keeps the clipping arithmetic exact
  // enough while far beyond any image.
  static constexpr double kCoordinateLimit = 1e12;

  void SetClipBox(int width, int height);
  void SetFillRule(FillRule rule) { rule_ = rule; }
  void SetGamma(const GammaTable& gamma) { gamma_ = gamma; }

  // Empties the cells; a polygon that met a non-finite coordinate is forgotten here too.
  void reset();
  // Pixel coordinates; a new move-to closes the polygon before it.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void ClosePolygon();

  // Closes the polygon and blends its coverage in colour c, row by row.
  void Render(Color c, PixfmtRgba8& out);

  // Coverage of cover·512 − area (twice the area, in subpixels squared) under the fill rule and
  // gamma: 256 means a full pixel before the clamp.
  std::uint8_t Coverage(std::int64_t doubled_area) const {
    std::int64_t c = doubled_area >> (2 * kSubpixelShift + 1 - 8);
    if (c < 0) c = -c;
    if (rule_ == FillRule::kEvenOdd) {
      c &= 511;
      if (c > 256) c = 512 - c;
    }
    if (c > 255) c = 255;
    return gamma_[unsigned(c)];
  }

 private:
  void EdgeTo(double x, double y);
  void RenderRow(std::span<const Cell> row, int y, Color c, PixfmtRgba8& out) const;

  CellRasterizer cells_;
  EdgeClipper clipper_;
  GammaTable gamma_;
  FillRule rule_ = FillRule::kNonZero;
  int clip_width_ = 0;
  int clip_height_ = 0;
  double start_x_ = 0, start_y_ = 0;  // polygon start, whole subpixels
  double last_x_ = 0, last_y_ = 0;
  bool open_ = false;
  bool invalid_ = false;
};

}  // namespace raster::internal
