// The drawing state of one context and the pipeline from path to pixels. Strokes always use
// round caps, round joins and inner miters.
#pragma once

#include <vector>

#include "raster/internal/basics.h"
#include "raster/internal/buffer.h"
#include "raster/internal/color.h"
#include "raster/internal/gamma.h"
#include "raster/internal/path.h"
#include "raster/internal/pixfmt.h"
#include "raster/internal/rasterizer.h"
#include "raster/internal/renderer.h"
#include "raster/internal/scanline.h"
#include "raster/internal/vcgen.h"

namespace raster::internal {

enum class DrawPathMode : int {
  kFillOnly = 0,
  kStrokeOnly = 1,
  kFillAndStroke = 2,
  kFillWithLineColor = 3,
};

class Raster2D {
 public:
  Raster2D() = default;
  // The renderer points into this object.
  Raster2D(const Raster2D&) = delete;
  Raster2D& operator=(const Raster2D&) = delete;

  // Sets every default and the clip box to the buffer; an unusable buffer leaves the pixel
  // format unset, and nothing is drawn.
  void Attach(const RenderingBuffer& buffer);

  void SetFillColor(Rgba8 c) { fill_color_ = c; }
  void SetLineColor(Rgba8 c) { line_color_ = c; }
  void SetLineWidth(double width);
  void SetEvenOdd(bool even_odd) { even_odd_ = even_odd; }
  Rgba8 FillColor() const { return fill_color_; }
  Rgba8 LineColor() const { return line_color_; }
  double LineWidth() const { return line_width_; }

  PathStorage& Path() { return path_; }
  void ClearAll(Rgba8 c);
  void DrawPath(DrawPathMode mode);

 private:
  void Fill(Rgba8 c);
  void Stroke();
  void Render(Rgba8 c);
  Rgba8 WithMasterAlpha(Rgba8 c) const;

  PixfmtRgba8 pixfmt_;
  SolidRenderer renderer_;
  bool attached_ = false;

  Rgba8 fill_color_{0, 0, 0, 255};
  Rgba8 line_color_{0, 0, 0, 255};
  double line_width_ = 1;
  bool even_odd_ = false;
  double master_alpha_ = 1;
  double anti_alias_gamma_ = 1;

  PathStorage path_;
  ScanlineRasterizer rasterizer_;
  Scanline scanline_;
  StrokeGenerator stroker_;
  std::vector<Point> subpath_;
};

}  // namespace raster::internal
