// One knob: scale ring and ticks, cast shadows, the skirt, the rotating pointer, its name and
// its value.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "panel/gfx/compose.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/artwork.h"

namespace tarnel::editor {

namespace {

constexpr double knobY = 270;
constexpr double degrees = std::numbers::pi / 180;

double smoothstep(double t) {
  return t * t * (3 - 2 * t);
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void ampHead::paintKnob(RGBA& tile, std::string_view name, double x, const State& state) {
  using panel::panelskin::Brush;
  const Color mark = state.Focused ? red : brown;
  const double width = state.Focused ? 2 : 1.2;

  brush_.Shade(tile, x - 56, 214, 112, 112, mark, [&](double px, double py) {
    const double u = px - x, v = py - knobY;
    if (std::fabs(std::atan2(u, -v)) > 136 * degrees) return 0.0;
    return brush_.Cover(std::fabs(std::hypot(u, v) - 45) - width / 2);
  });
  for (int i = 0; i <= 30; ++i) {
    const double theta = (i - 15) * 9 * degrees;
    const double length = i % 5 == 0 ? 52.5 : 50;
    const double sn = std::sin(theta), cs = std::cos(theta);
    line(tile, x + 45 * sn, knobY - 45 * cs, x + length * sn, knobY - length * cs, width, mark, 1);
  }

  brush_.Shade(tile, x - 60, 210, 120, 132, shadow, [&](double px, double py) {
    const double d1 = std::hypot(px - x, py - 272), d2 = std::hypot(px - x, py - 277);
    return 0.5 * Brush::Smooth(1.1, 0.95, d1 / 30) + 0.4 * Brush::Smooth(1.4, 0.8, d2 / 30);
  });
  brush_.Sprite(tile, loadArtwork().skirt, x - 30, 240, 60, 60);
  paintPointer(tile, x, knobY, (std::clamp(state.Value, 0.0, 1.0) - 0.5) * 270);

  print(tile, upper(name), x, 328, 12.5);
  if (!state.Typing) print(tile, state.Text, x, 347, 14.5);
}

void ampHead::paintPointer(RGBA& tile, double x, double y, double angle) {
  const double a = angle * degrees, sn = std::sin(a), cs = std::cos(a);

  brush_.Shade(tile, x - 56, y - 56, 112, 116, shadow, [&](double px, double py) {
    const double u = px - x, v = py - (y + 4);
    const double along = u * sn - v * cs, across = u * cs + v * sn;
    const double g = std::clamp((along + 17) / 55, 0.0, 1.0);
    const double dist = std::hypot(along - (55 * g - 17), across);
    return 0.55 * smoothstep(std::clamp((15 - 7 * g - dist) / 8, 0.0, 1.0));
  });

  const RGBA& pointer = loadArtwork().pointer;
  const double scale = brush_.Scale;
  const double k = 68 * scale / pointer.Rect.Dy();
  const double ux = 0.5 * pointer.Rect.Dx(), uy = 0.605 * pointer.Rect.Dy();
  const panel::gfx::Affine m = {k * cs, -k * sn, x * scale - k * (ux * cs - uy * sn),
                                k * sn, k * cs,  y * scale - k * (ux * sn + uy * cs)};
  const panel::gfx::Rectangle clip = brush_.Pixels(x - 50, y - 50, 100, 100).Intersect(tile.Rect);
  panel::gfx::TransformCatmullRom(tile, clip, m, pointer, pointer.Rect, panel::gfx::Op::Over);
}

}  // namespace tarnel::editor
