#include "panel/panelkit/canvas.h"

#include <cmath>

namespace panel::panelkit {
namespace {

Color opaque(Color c) {
  return {c.r, c.g, c.b, 255};
}

}  // namespace

std::vector<point> arcPoints(double x, double y, double radius, double from, double to) {
  std::vector<point> pts;
  arcPoints(pts, x, y, radius, from, to);
  return pts;
}

void arcPoints(std::vector<point>& out, double x, double y, double radius, double from, double to) {
  const double segments = std::ceil(std::fabs(to - from) * radius / 1.5);
  // A non-finite or absurd sweep would ask for unbounded memory.
  const int n = std::isfinite(segments) ? int(std::clamp(segments, 0.0, 1e6)) : 0;
  out.clear();
  out.reserve(std::size_t(n) + 3);
  for (int i = 0; i <= n + 2; ++i) {
    const double a = from + i * (to - from) / (n + 2);
    out.push_back({x + std::cos(a) * radius, y + std::sin(a) * radius});
  }
}

void canvas::target(gfx::RGBA& img, double scale) {
  if (scale != scale_ || !faces_) faces_.emplace();
  if (img.Pix != pix_ || img.Stride != stride_ || img.Rect != rect_) {
    const std::size_t bytes =
        img.Rect.Empty() ? 0 : std::size_t(img.Stride) * std::size_t(img.Rect.Dy());
    engineImage_ = std::make_unique<raster::Image>(raster::NewImage(
        std::span<std::uint8_t>(img.Pix, bytes), img.Rect.Dx(), img.Rect.Dy(), img.Stride));
    ctx_ = raster::NewContextForImageWithOptions(engineImage_.get(), raster::ContextOptions{});
    pix_ = img.Pix, stride_ = img.Stride, rect_ = img.Rect;
  }
  img_ = &img;
  scale_ = scale;
}

void canvas::prepare(Color c) {
  ctx_->SetFillColor(opaque(c));
  ctx_->SetLineColor(opaque(c));
}

void canvas::clear(Color c) {
  ctx_->ClearAll(opaque(c));
}

void canvas::fill(Color c, double x, double y, double w, double h) {
  prepare(c);
  ctx_->FillRectangle(x * scale_, y * scale_, w * scale_, h * scale_);
}

void canvas::round(Color c, double x, double y, double w, double h, double radius) {
  prepare(c);
  ctx_->FillRoundedRectangle(x * scale_, y * scale_, w * scale_, h * scale_, radius * scale_);
}

void canvas::box(Color ink, Color border, double x, double y, double w, double h, double radius) {
  round(border, x, y, w, h, radius);
  round(ink, x + 1, y + 1, w - 2, h - 2, radius - 1);
}

void canvas::disc(Color c, double x, double y, double radius) {
  prepare(c);
  ctx_->FillCircle(x * scale_, y * scale_, radius * scale_);
}

void canvas::line(std::span<const point> points, Color c, double width) {
  if (points.empty()) return;
  ctx_->SetLineColor(opaque(c));
  ctx_->SetLineWidth(width * scale_);
  ctx_->ResetPath();
  ctx_->MoveTo(points[0].x * scale_, points[0].y * scale_);
  for (const point& p : points.subspan(1)) ctx_->LineTo(p.x * scale_, p.y * scale_);
  ctx_->DrawPath(raster::DrawPathMode::StrokeOnly);
}

void canvas::arc(double x, double y, double radius, double from, double to, double width, Color c) {
  arcPoints(arc_, x, y, radius, from, to);
  line(arc_, c, width);
}

gfx::Face& canvas::face(double size, bool bold) {
  auto& slot = (*faces_)[faceKey{size, bold}];
  if (slot == nullptr) slot = newFace(size * scale_, bold);
  return *slot;
}

void canvas::text(double x, double y, double size, bool bold, align a, Color c,
                  std::string_view s) {
  if (s.empty()) return;
  gfx::Face& f = face(size, bold);
  std::int32_t pen = std::int32_t(std::lround(x * scale_ * 64));
  const std::int32_t advance = f.Advance(s);
  if (a == alignCenter) pen -= advance / 2;
  if (a == alignRight) pen -= advance;
  pen = (pen + 32) & ~std::int32_t(63);
  const int baseline = int(std::lround(y * scale_));
  f.Draw(*img_, pen, baseline, c, s);
}

}  // namespace panel::panelkit
