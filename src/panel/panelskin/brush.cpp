#include "panel/panelskin/brush.h"

#include <stdexcept>

#include "panel/gfx/compose.h"

namespace panel::panelskin {
namespace {

// Device coordinates far outside any picture, kept inside int range.
int devicePixel(double v) {
  return int(std::clamp(v, -1e9, 1e9));
}

int roundPixel(double v) {
  return devicePixel(std::round(v));
}

}  // namespace

Font ParseFont(std::span<const std::uint8_t> bytes, double capitals) {
  auto font = gfx::Font::Parse(bytes);
  if (!font) throw std::runtime_error(heddle::format("panelskin: %v", font.error()));
  return {*font, capitals};
}

void Brush::Reset(double scale, Font font) {
  Scale = scale;
  font_ = std::move(font);
  faces_.clear();
  scaled_.clear();
  parts_.clear();
}

gfx::Rectangle Brush::Pixels(double x, double y, double w, double h) const {
  int x0 = devicePixel(std::floor(x * Scale)), y0 = devicePixel(std::floor(y * Scale));
  int x1 = devicePixel(std::ceil((x + w) * Scale)), y1 = devicePixel(std::ceil((y + h) * Scale));
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return {{x0, y0}, {x1, y1}};
}

void Brush::Part(RGBA& target, const RGBA& plate, std::uint32_t id, const Shown& shown, double x,
                 double y, double w, double h, const std::function<void(RGBA&)>& paint) {
  auto it = parts_.find(id);
  if (it == parts_.end()) {
    it = parts_.emplace(id, part{Shown(), RGBA(Pixels(x, y, w, h).Intersect(plate.Rect))}).first;
  }
  part& tile = it->second;
  if (!(tile.shown == shown)) {
    gfx::Draw(tile.img, tile.img.Rect, plate, tile.img.Rect.Min, gfx::Op::Src);
    paint(tile.img);
    tile.shown = shown;
  }
  gfx::Draw(target, tile.img.Rect, tile.img, tile.img.Rect.Min, gfx::Op::Src);
}

void Brush::Sprite(RGBA& target, const RGBA& source, double x, double y, double w, double h) {
  int dw = roundPixel(w * Scale), dh = roundPixel(h * Scale);
  if (dw <= 0) dw = 1;
  if (dh <= 0) dh = 1;
  const RGBA& img = Resized(source, dw, dh);
  const gfx::Point at{roundPixel(x * Scale), roundPixel(y * Scale)};
  gfx::Draw(target, img.Rect.Add({at.X - img.Rect.Min.X, at.Y - img.Rect.Min.Y}), img, img.Rect.Min,
            gfx::Op::Over);
}

const RGBA& Brush::Resized(const RGBA& source, int w, int h) {
  auto it = scaled_.find(&source);
  if (it != scaled_.end()) return it->second;
  RGBA copy(gfx::Rectangle{{0, 0}, {std::max(w, 1), std::max(h, 1)}});
  gfx::ScaleCatmullRom(copy, copy.Rect, source, source.Rect, gfx::Op::Src);
  return scaled_.emplace(&source, std::move(copy)).first->second;
}

gfx::Face& Brush::face(double size) {
  auto& slot = faces_[size];
  if (slot == nullptr) {
    if (font_.font == nullptr) throw std::logic_error("panelskin: text before Reset gave a font");
    slot = font_.font->NewFace(std::int32_t(Scale * size * 72 * 64 / 72 + 0.5));
  }
  return *slot;
}

void Brush::Text(RGBA& target, double x, double y, double size, Color c, std::string_view s) {
  if (s.empty()) return;
  gfx::Face& f = face(size);
  const std::int32_t advance = f.Advance(s);
  const std::int32_t pen = std::int32_t(x * Scale * 64) - advance / 2;
  const int baseline = roundPixel((y + font_.capitals * size * 0.5) * Scale);
  f.Draw(target, pen, baseline, c, s);
}

void Brush::Blend(std::uint8_t* px, Color c, double strength) {
  // NaN counts as no strength.
  const double s = strength > 0 ? std::min(strength, 1.0) : 0.0;
  const int in = int(s * 256 + 0.5), keep = 256 - in;
  px[0] = std::uint8_t((px[0] * keep + c.r * in + 128) >> 8);
  px[1] = std::uint8_t((px[1] * keep + c.g * in + 128) >> 8);
  px[2] = std::uint8_t((px[2] * keep + c.b * in + 128) >> 8);
}

double Brush::RoundedBox(double x, double y, double halfWidth, double halfHeight, double radius) {
  const double qx = std::fabs(x) - halfWidth + radius, qy = std::fabs(y) - halfHeight + radius;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
         radius;
}

double Brush::Smooth(double from, double to, double v) {
  // A step of no width: fully on from its edge, in the step's own direction.
  if (from == to) return v >= to ? 1 : 0;
  const double t = std::clamp((v - from) / (to - from), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace panel::panelskin
