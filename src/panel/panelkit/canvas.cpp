/*
 * Scales logical coordinates to pixels and passes shapes to the raster context and text to cached
 * faces. Target must run before any drawing, because it creates both the context and the face
 * cache. Arcs are flattened into points and stroked as polylines.
 */
#include "panel/panelkit/canvas.h"

#include <cmath>

namespace panel::panelkit {
namespace {

Color Opaque(Color c) {
  return {c.r, c.g, c.b, 255};
}

}  // namespace

std::vector<pixels::PointF> ArcPoints(double x, double y, double radius, double from, double to) {
  std::vector<pixels::PointF> pts;
  ArcPoints(pts, x, y, radius, from, to);
  return pts;
}

void ArcPoints(std::vector<pixels::PointF>& out, double x, double y, double radius, double from,
               double to) {
  // Chords come out just under 1.5 units long: radius 24 over a sweep of 3π/2 gives 75.4, so n is
  // 76 and 79 points are written.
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

void Canvas::Target(pixels::RgbaView img, double scale) {
  // Faces are keyed by logical size but built at the scaled size, so a new scale makes every
  // cached one wrong. Replacing the map also ends any reference Face has returned.
  if (scale != scale_ || !faces_) faces_.emplace();
  // This compares with the previous image, so it has to come before img_ is updated.
  if (!ctx_ || img != img_) ctx_ = std::make_unique<raster::Context>(img);
  img_ = img;
  scale_ = scale;
}

void Canvas::Prepare(Color c) {
  ctx_->SetFillColor(Opaque(c));
  ctx_->SetLineColor(Opaque(c));
}

void Canvas::clear(Color c) {
  ctx_->ClearAll(Opaque(c));
}

void Canvas::Fill(Color c, double x, double y, double w, double h) {
  Prepare(c);
  ctx_->FillRectangle(x * scale_, y * scale_, w * scale_, h * scale_);
}

void Canvas::Round(Color c, double x, double y, double w, double h, double radius) {
  Prepare(c);
  ctx_->FillRoundedRectangle(x * scale_, y * scale_, w * scale_, h * scale_, radius * scale_);
}

void Canvas::Box(Color ink, Color border, double x, double y, double w, double h, double radius) {
  // The border is a full shape that the opaque ink then covers except for its outer unit, so the
  // order matters.
  Round(border, x, y, w, h, radius);
  Round(ink, x + 1, y + 1, w - 2, h - 2, radius - 1);
}

void Canvas::Disc(Color c, double x, double y, double radius) {
  Prepare(c);
  ctx_->FillCircle(x * scale_, y * scale_, radius * scale_);
}

void Canvas::Line(std::span<const pixels::PointF> points, Color c, double width) {
  if (points.empty()) return;
  ctx_->SetLineColor(Opaque(c));
  ctx_->SetLineWidth(width * scale_);
  ctx_->ResetPath();
  ctx_->MoveTo(points[0].x * scale_, points[0].y * scale_);
  for (const pixels::PointF& p : points.subspan(1)) ctx_->LineTo(p.x * scale_, p.y * scale_);
  ctx_->DrawPath(raster::DrawPathMode::kStrokeOnly);
}

void Canvas::Arc(double x, double y, double radius, double from, double to, double width, Color c) {
  ArcPoints(arc_, x, y, radius, from, to);
  Line(arc_, c, width);
}

gfx::Face& Canvas::Face(double size, bool bold) {
  // Map nodes do not move, so the returned reference survives later insertions.
  auto& slot = (*faces_)[FaceKey{size, bold}];
  if (slot == nullptr) slot = MakeFace(size * scale_, bold);
  return *slot;
}

void Canvas::Text(double x, double y, double size, bool bold, Align a, Color c,
                  std::string_view s) {
  if (s.empty()) return;
  gfx::Face& f = Face(size, bold);
  std::int32_t pen = std::int32_t(std::lround(x * scale_ * 64));
  const std::int32_t advance = f.Advance(s);
  if (a == kAlignCenter) pen -= advance / 2;
  if (a == kAlignRight) pen -= advance;
  // Rounds the aligned start to a whole pixel: 100 (1.56 pixels) becomes 132 & ~63 = 128, which is
  // 2 pixels.
  pen = (pen + 32) & ~std::int32_t(63);
  const int baseline = int(std::lround(y * scale_));
  f.Draw(img_, pen, baseline, c, s);
}

}  // namespace panel::panelkit
