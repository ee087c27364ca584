// Anti-aliased drawing into a caller's RGBA8 buffer: images, contexts and the shape calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "raster/internal/buffer.h"
#include "raster/internal/color.h"
#include "raster/internal/raster2d.h"

namespace raster {

using Color = internal::Rgba8;
using DrawPathMode = internal::DrawPathMode;

// A view of the caller's pixels (R, G, B, A bytes); nothing is copied and the engine writes in
// place, so the buffer must outlive every context on it.
struct Image {
  internal::RenderingBuffer buffer;
  std::span<std::uint8_t> data;
  int width = 0;
  int height = 0;
};

// Wraps the buffer; a negative stride stores the first row last.
Image NewImage(std::span<std::uint8_t> buffer, int width, int height, int stride);

struct ContextOptions {
  // Selects a fixed-point plain blender that this engine does not provide; the plain blender is
  // used either way.
  bool high_precision_plain_blend = false;
};

class Context {
 public:
  Context(const Image& image, ContextOptions options);

  void SetFillColor(Color c) { r2d_.SetFillColor(c); }
  void SetLineColor(Color c) { r2d_.SetLineColor(c); }
  void SetLineWidth(double width);
  Color FillColor() const { return r2d_.FillColor(); }
  Color LineColor() const { return r2d_.LineColor(); }
  double LineWidth() const { return line_width_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const ContextOptions& Options() const { return options_; }
  const Image& TargetImage() const { return image_; }

  // Every pixel becomes the colour; the current path is emptied.
  void ClearAll(Color c) { r2d_.ClearAll(c); }
  void ResetPath() { r2d_.Path().clear(); }
  void MoveTo(double x, double y) { r2d_.Path().MoveTo(x, y); }
  void LineTo(double x, double y) { r2d_.Path().LineTo(x, y); }
  // Each of these replaces the current path by the shape and fills it. A shape with a
  // non-finite coordinate or size is skipped.
  void FillRectangle(double x, double y, double w, double h);
  void FillRoundedRectangle(double x, double y, double w, double h, double r);
  void FillCircle(double cx, double cy, double r);
  // A path with a non-finite coordinate is skipped whole, and so is a stroke of non-finite width.
  void DrawPath(DrawPathMode mode) { r2d_.DrawPath(mode); }

 private:
  internal::Raster2D r2d_;
  Image image_;
  ContextOptions options_;
  int width_ = 0;
  int height_ = 0;
  double line_width_ = 1;
};

// A context with every default, opaque black fill and line colours and line width 1. Null when
// there is no image; an image of zero or negative size, or one whose buffer is too small for its
// rows, gets a context that draws nothing.
std::unique_ptr<Context> NewContextForImageWithOptions(const Image* image, ContextOptions options);

}  // namespace raster
