// The chrome skirt: a knurled rim, a polished bevel and a spun top that catches the light
// in a bow tie pointing at the lamp.
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kCentre = amphead::kSkirtSize / 2, kRim = 29.6, kKnurl = 25.4, kBevel = 23.4;
constexpr int kTeeth = 64;

// A normal tilted away from the centre by `tilt` radians, plus a sideways lean.
Vec Tilted(float ca, float sa, float tilt, float lean) {
  return Normalized(
      {ca * std::sin(tilt) - sa * lean, sa * std::sin(tilt) + ca * lean, std::cos(tilt)});
}

Color SpunTop(float r, float a) {
  // Light direction in the picture plane, where the bow tie points.
  const Vec l = LightDirection();
  const float toward = std::atan2(l.y, l.x);
  const float c = std::cos(a - toward);
  const float bow = std::pow(std::fabs(c), 18.0f);
  const float wide = std::pow(std::fabs(c), 3.0f);
  // Lathe rings: fine concentric variation.
  const float rings = Noise(r * 26.0f, 0.5f, 7) - 0.5f;
  float v = 0.50f + 0.16f * wide + 0.38f * bow + 0.06f * rings;
  // The side opposite the light is a little darker.
  v *= 0.92f + 0.08f * (c > 0 ? 1.0f : 0.3f);
  return Mix(Rgb(120, 124, 132), Rgb(248, 250, 252), Clamp01(v));
}

}  // namespace

Picture PaintSkirt() {
  const Frame f{244, 249, 244 / amphead::kSkirtSize, 249 / amphead::kSkirtSize};
  const Mask body = Fill(f, {Circle(kCentre, kCentre, kRim)});
  // Grooves cut into the spun top.
  const Mask grooves =
      Stroke(f, {Circle(kCentre, kCentre, 14.5), Circle(kCentre, kCentre, 19.5)}, 0.35);
  const Mask grooves_lit = Stroke(
      f, {Circle(kCentre, kCentre + 0.35, 14.5), Circle(kCentre, kCentre + 0.35, 19.5)}, 0.3);
  Picture p(f.width, f.height);
  for (int py = 0; py < f.height; ++py)
    for (int px = 0; px < f.width; ++px) {
      const float cover = body.at(px, py);
      if (cover <= 0) continue;
      const float u = float(f.X(px) - kCentre), v = float(f.Y(py) - kCentre);
      const float r = std::hypot(u, v);
      const float a = std::atan2(v, u);
      const float ca = r > 0 ? u / r : 1, sa = r > 0 ? v / r : 0;
      Color c;
      if (r > kKnurl) {
        // Knurled rim: a cone of teeth, each a rounded ridge.
        const float phase = a * kTeeth / (2 * kPi);
        const float ridge = std::sin(2 * kPi * phase);
        const float slope = (r - kKnurl) / float(kRim - kKnurl);
        c = Chrome(Tilted(ca, sa, 0.55f + 0.5f * slope, 0.75f * ridge));
        // Valleys between teeth stay dark.
        const float valley = std::pow(0.5f + 0.5f * std::cos(2 * kPi * phase), 6.0f);
        c = c * (1 - 0.55f * valley);
      } else if (r > kBevel) {
        // Polished bevel ring, round in section.
        const float s = (r - float(kBevel + kKnurl) / 2) / float(kKnurl - kBevel) * 2;
        c = Chrome(Tilted(ca, sa, 0.9f * s, 0));
      } else {
        c = SpunTop(r, a);
        const float dome = r / float(kBevel);
        c = c * (1.0f - 0.1f * dome * dome);
      }
      c = Mix(c, Grey(0.18f), 0.7f * grooves.at(px, py));
      c = Mix(c, Grey(0.95f), 0.45f * grooves_lit.at(px, py) * (1 - grooves.at(px, py)));
      // A dark lip where the rim meets the panel.
      c = c * (1 - 0.6f * Smoothstep(float(kRim) - 0.9f, float(kRim), r));
      p.Set(px, py, c, cover);
    }
  return p;
}

}  // namespace artwork
