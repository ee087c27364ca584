// The drawing state of one context and the pipeline from path to pixels. Strokes always use
// round caps, round joins and inner miters.
#pragma once

#include "raster/internal/basics.h"
#include "raster/internal/buffer.h"
#include "raster/internal/gamma.h"
#include "raster/internal/path.h"
#include "raster/internal/pixfmt.h"
#include "raster/internal/rasterizer.h"
#include "raster/internal/vcgen.h"
#include "raster/raster2d.h"

namespace raster::internal {

class Raster2D {
 public:
  // Sets every default and the clip box to the buffer; an unusable buffer leaves the pixel
  // format unset, and nothing is drawn.
  void Attach(const RenderingBuffer& buffer);

  void SetFillColor(Color c) { fill_color_ = c; }
  void SetLineColor(Color c) { line_color_ = c; }
  void SetLineWidth(double width);
  void SetEvenOdd(bool even_odd) { even_odd_ = even_odd; }
  Color FillColor() const { return fill_color_; }
  Color LineColor() const { return line_color_; }
  double LineWidth() const { return line_width_; }

  PathStorage& Path() { return path_; }
  void ClearAll(Color c);
  void DrawPath(raster::DrawPathMode mode);

 private:
  void Fill(Color c);
  void Stroke();
  void Render(Color c);
  Color WithMasterAlpha(Color c) const;

  PixfmtRgba8 pixfmt_;
  bool attached_ = false;

  Color fill_color_{0, 0, 0, 255};
  Color line_color_{0, 0, 0, 255};
  double line_width_ = 1;
  bool even_odd_ = false;
  double master_alpha_ = 1;
  double anti_alias_gamma_ = 1;

  PathStorage path_;
  ScanlineRasterizer rasterizer_;
  StrokeGenerator stroker_;
};

}  // namespace raster::internal
