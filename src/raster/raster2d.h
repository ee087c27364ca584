// Anti-aliased drawing into a caller's RGBA image: a context and its shape calls.
#pragma once

#include <memory>

#include "pixels/image.h"

namespace raster {

enum class DrawPathMode : int {
  kFillOnly = 0,
  kStrokeOnly = 1,
  kFillAndStroke = 2,
  kFillWithLineColor = 3,
};

// Draws in place into the view's pixels, which must outlive the context, with the view's top-left
// pixel at (0, 0). Starts with every default: opaque black fill and line colours, line width 1,
// an empty path. An empty view, or one with a side beyond 2^22 pixels, gets a context that draws
// nothing.
class Context {
 public:
  explicit Context(pixels::RgbaView image);
  ~Context();
  Context(Context&&) noexcept;
  Context& operator=(Context&&) noexcept;

  void SetFillColor(pixels::Color c);
  void SetLineColor(pixels::Color c);
  void SetLineWidth(double width);
  pixels::Color FillColor() const;
  pixels::Color LineColor() const;
  double LineWidth() const;

  // Every pixel becomes the colour; the current path is emptied.
  void ClearAll(pixels::Color c);
  void ResetPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // Each of these replaces the current path by the shape and fills it. A shape with a
  // non-finite coordinate or size is skipped.
  void FillRectangle(double x, double y, double w, double h);
  void FillRoundedRectangle(double x, double y, double w, double h, double r);
  void FillCircle(double cx, double cy, double r);
  // A path with a non-finite coordinate is skipped whole, and so is a stroke of non-finite width.
  void DrawPath(DrawPathMode mode);

 private:
  struct Engine;  // the pipeline stages, in raster/internal
  std::unique_ptr<Engine> engine_;
};

}  // namespace raster
