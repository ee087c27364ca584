#include "raster/raster2d.h"

#include "raster/internal/shapes.h"

namespace raster {

Image NewImage(std::span<std::uint8_t> buffer, int width, int height, int stride) {
  return Image{internal::RenderingBuffer(buffer, width, height, stride), buffer, width, height};
}

Context::Context(const Image& image, ContextOptions options)
    : image_(image), options_(options), width_(image.width), height_(image.height) {
  r2d_.Attach(image_.buffer);
  r2d_.SetFillColor({0, 0, 0, 255});
  r2d_.SetLineColor({0, 0, 0, 255});
  SetLineWidth(1);
}

void Context::SetLineWidth(double width) {
  line_width_ = width;
  r2d_.SetLineWidth(width);
}

void Context::FillRectangle(double x, double y, double w, double h) {
  internal::PathStorage& path = r2d_.Path();
  path.clear();
  path.MoveTo(x, y);
  path.LineTo(x + w, y);
  path.LineTo(x + w, y + h);
  path.LineTo(x, y + h);
  path.EndPoly(true);
  r2d_.DrawPath(DrawPathMode::kFillOnly);
}

void Context::FillRoundedRectangle(double x, double y, double w, double h, double r) {
  r2d_.Path().clear();
  internal::AppendRoundedRect(r2d_.Path(), x, y, x + w, y + h, r);
  r2d_.DrawPath(DrawPathMode::kFillOnly);
}

void Context::FillCircle(double cx, double cy, double r) {
  r2d_.Path().clear();
  internal::AppendEllipse(r2d_.Path(), cx, cy, r, r, 1.0);
  r2d_.DrawPath(DrawPathMode::kFillOnly);
}

std::unique_ptr<Context> NewContextForImageWithOptions(const Image* image, ContextOptions options) {
  if (image == nullptr) return nullptr;
  return std::make_unique<Context>(*image, options);
}

}  // namespace raster
