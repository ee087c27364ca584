/*
 * Forwards each drawing call to one pipeline object held behind a pointer, which keeps the
 * internal headers out of the public one. Colours, line width and the current path live in that
 * object and persist between calls. MoveTo and LineTo extend the path and DrawPath renders it,
 * while the filled shapes clear it first, so a path under construction is lost.
 */
#include "raster/raster2d.h"

#include "raster/internal/raster2d.h"
#include "raster/internal/shapes.h"

namespace raster {

struct Context::Engine {
  internal::Raster2D r2d;
};

Context::Context(pixels::RgbaView image) : engine_(std::make_unique<Engine>()) {
  engine_->r2d.Attach(internal::RenderingBuffer(image));
}

// Defaulted here because destroying the unique_ptr needs the complete Engine type. A moved-from
// context holds a null engine, so it may only be destroyed or assigned to.
Context::~Context() = default;
Context::Context(Context&&) noexcept = default;
Context& Context::operator=(Context&&) noexcept = default;

void Context::SetFillColor(pixels::Color c) {
  engine_->r2d.SetFillColor(c);
}

void Context::SetLineColor(pixels::Color c) {
  engine_->r2d.SetLineColor(c);
}

void Context::SetLineWidth(double width) {
  engine_->r2d.SetLineWidth(width);
}

pixels::Color Context::FillColor() const {
  return engine_->r2d.FillColor();
}

pixels::Color Context::LineColor() const {
  return engine_->r2d.LineColor();
}

double Context::LineWidth() const {
  return engine_->r2d.LineWidth();
}

void Context::ClearAll(pixels::Color c) {
  engine_->r2d.ClearAll(c);
}

void Context::ResetPath() {
  engine_->r2d.Path().clear();
}

void Context::MoveTo(double x, double y) {
  engine_->r2d.Path().MoveTo(x, y);
}

void Context::LineTo(double x, double y) {
  engine_->r2d.Path().LineTo(x, y);
}

void Context::FillRectangle(double x, double y, double w, double h) {
  internal::PathStorage& path = engine_->r2d.Path();
  path.clear();
  // FillRectangle(10, 20, 30, 40) visits (10, 20), (40, 20), (40, 60) and (10, 60).
  path.MoveTo(x, y);
  path.LineTo(x + w, y);
  path.LineTo(x + w, y + h);
  path.LineTo(x, y + h);
  path.EndPoly(true);
  engine_->r2d.DrawPath(DrawPathMode::kFillOnly);
}

void Context::FillRoundedRectangle(double x, double y, double w, double h, double r) {
  engine_->r2d.Path().clear();
  internal::AppendRoundedRect(engine_->r2d.Path(), x, y, x + w, y + h, r);
  engine_->r2d.DrawPath(DrawPathMode::kFillOnly);
}

void Context::FillCircle(double cx, double cy, double r) {
  engine_->r2d.Path().clear();
  internal::AppendEllipse(engine_->r2d.Path(), cx, cy, r, r, 1.0);
  engine_->r2d.DrawPath(DrawPathMode::kFillOnly);
}

void Context::DrawPath(DrawPathMode mode) {
  engine_->r2d.DrawPath(mode);
}

}  // namespace raster
