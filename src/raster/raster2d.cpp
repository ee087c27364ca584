#include "raster/raster2d.h"

#include "raster/internal/shapes.h"

namespace raster {

Image NewImage(std::span<std::uint8_t> buffer, int width, int height, int stride) {
  return Image{internal::RenderingBuffer(buffer, width, height, stride), buffer, width, height};
}

Context::Context(const Image& image, ContextOptions options)
    : image_(image), options_(options), width_(image.width), height_(image.height) {
  r2d_.attach(image_.buffer);
  r2d_.setFillColor({0, 0, 0, 255});
  r2d_.setLineColor({0, 0, 0, 255});
  SetLineWidth(1);
}

void Context::SetLineWidth(double width) {
  lineWidth_ = width;
  r2d_.setLineWidth(width);
}

void Context::FillRectangle(double x, double y, double w, double h) {
  internal::PathStorage& path = r2d_.path();
  path.clear();
  path.moveTo(x, y);
  path.lineTo(x + w, y);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.endPoly(true);
  r2d_.drawPath(DrawPathMode::FillOnly);
}

void Context::FillRoundedRectangle(double x, double y, double w, double h, double r) {
  r2d_.path().clear();
  internal::appendRoundedRect(r2d_.path(), x, y, x + w, y + h, r);
  r2d_.drawPath(DrawPathMode::FillOnly);
}

void Context::FillCircle(double cx, double cy, double r) {
  r2d_.path().clear();
  internal::appendEllipse(r2d_.path(), cx, cy, r, r, 1.0);
  r2d_.drawPath(DrawPathMode::FillOnly);
}

std::unique_ptr<Context> NewContextForImageWithOptions(const Image* image, ContextOptions options) {
  if (image == nullptr) return nullptr;
  return std::make_unique<Context>(*image, options);
}

}  // namespace raster
