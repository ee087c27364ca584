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
  FillOnly = 0,
  StrokeOnly = 1,
  FillAndStroke = 2,
  FillWithLineColor = 3,
};

class Raster2D {
 public:
  Raster2D() = default;
  // The renderer points into this object.
  Raster2D(const Raster2D&) = delete;
  Raster2D& operator=(const Raster2D&) = delete;

  // Sets every default and the clip box to the buffer; an unusable buffer leaves the pixel
  // format unset, and nothing is drawn.
  void attach(const RenderingBuffer& buffer);

  void setFillColor(Rgba8 c) { fillColor_ = c; }
  void setLineColor(Rgba8 c) { lineColor_ = c; }
  void setLineWidth(double width);
  void setEvenOdd(bool evenOdd) { evenOdd_ = evenOdd; }
  Rgba8 fillColor() const { return fillColor_; }
  Rgba8 lineColor() const { return lineColor_; }
  double lineWidth() const { return lineWidth_; }

  PathStorage& path() { return path_; }
  void clearAll(Rgba8 c);
  void drawPath(DrawPathMode mode);

 private:
  void fill(Rgba8 c);
  void stroke();
  void render(Rgba8 c);
  Rgba8 withMasterAlpha(Rgba8 c) const;

  PixfmtRgba8 pixfmt_;
  SolidRenderer renderer_;
  bool attached_ = false;

  Rgba8 fillColor_{0, 0, 0, 255};
  Rgba8 lineColor_{0, 0, 0, 255};
  double lineWidth_ = 1;
  bool evenOdd_ = false;
  double masterAlpha_ = 1;
  double antiAliasGamma_ = 1;

  PathStorage path_;
  ScanlineRasterizer rasterizer_;
  Scanline scanline_;
  StrokeGenerator stroker_;
  std::vector<Point> subpath_;
};

}  // namespace raster::internal
