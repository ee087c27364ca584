// One knob: scale ring and ticks, cast shadows, the skirt, the rotating pointer, its name and
// its value. All but the pointer and the value are kept per knob and focus, and the last pointers
// per knob and angle, until the next resize.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "panel/gfx/compose.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/artwork.h"

namespace tarnel::editor {

namespace {

namespace gfx = panel::gfx;

constexpr double kDegrees = std::numbers::pi / 180;

double Smoothstep(double t) {
  return t * t * (3 - 2 * t);
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Where drawing the pointer through m can change pixels of clip: about half its rectangle is
// clear, and each clear pixel costs the transform as much as an opaque one. The destination is
// cut into bands of rows; a band's columns are those of the bands of source rows, widened by the
// kernel's reach, mapped through m. Left out pixels are ones the transform would leave alone.
std::vector<pixels::Rect> PointerBands(const pixels::Rect& clip, const gfx::Affine& m,
                                       pixels::ConstRgbaView pointer) {
  constexpr int kSourceRows = 2, kBandRows = 2;
  constexpr double kReach = 2;  // source pixels a tap reaches, and a margin
  const int bands = (clip.Height() + kBandRows - 1) / kBandRows;
  if (bands <= 0) return {};
  std::vector<double> left(std::size_t(bands), INFINITY), right(std::size_t(bands), -INFINITY);
  const auto widen = [&](double x0, double y0, double x1, double y1) {
    if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
    const int first = std::max(0, int(std::floor((y0 - clip.min.y) / kBandRows)));
    const int last = std::min(bands - 1, int(std::floor((y1 - clip.min.y) / kBandRows)));
    for (int b = first; b <= last; ++b) {
      // The edge's part within the band's rows.
      const double top = std::max(y0, double(clip.min.y + b * kBandRows));
      const double bottom = std::min(y1, double(clip.min.y + (b + 1) * kBandRows));
      const auto at = [&](double y) { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
      const double xa = y1 > y0 ? at(top) : x0, xb = y1 > y0 ? at(bottom) : x1;
      left[std::size_t(b)] = std::min({left[std::size_t(b)], xa, xb});
      right[std::size_t(b)] = std::max({right[std::size_t(b)], xa, xb});
    }
  };
  const pixels::Rect r = pointer.Bounds();
  for (int j0 = r.min.y; j0 < r.max.y; j0 += kSourceRows) {
    const int j1 = std::min(r.max.y, j0 + kSourceRows);
    int a = r.max.x, b = r.min.x;
    for (int j = j0; j < j1; ++j) {
      for (int i = r.min.x; i < r.max.x; ++i)
        if (pointer.At(i, j)[3] != 0) a = std::min(a, i), b = std::max(b, i + 1);
    }
    if (a >= b) continue;
    const double sx[4] = {a - kReach, b + kReach, b + kReach, a - kReach};
    const double sy[4] = {j0 - kReach, j0 - kReach, j1 + kReach, j1 + kReach};
    double dx[4], dy[4];
    for (int k = 0; k < 4; ++k) {
      dx[k] = m[0] * sx[k] + m[1] * sy[k] + m[2];
      dy[k] = m[3] * sx[k] + m[4] * sy[k] + m[5];
    }
    for (int k = 0; k < 4; ++k) widen(dx[k], dy[k], dx[(k + 1) % 4], dy[(k + 1) % 4]);
  }
  std::vector<pixels::Rect> out;
  for (int b = 0; b < bands; ++b) {
    if (!(left[std::size_t(b)] <= right[std::size_t(b)])) continue;
    const int y0 = clip.min.y + b * kBandRows;
    const pixels::Rect band = pixels::Rect{
        {int(std::floor(left[std::size_t(b)])) - 1, y0},
        {int(std::ceil(right[std::size_t(b)])) + 1,
         y0 + kBandRows}}.Intersect(clip);
    if (!band.Empty()) out.push_back(band);
  }
  return out;
}

using TurnedPointer = AmpHead::TurnedPointer;

// The shadow's blend parts over its area of the tile. The shadow is a capsule from 17 units behind
// the pivot (radius 15 with its soft edge) to 38 ahead (radius 8): shading only its bounding box,
// within the shadow's area, paints the same.
void TurnShadow(const panel::panelskin::Brush& brush, const AmpHead::PointerPose& pose, double sn,
                double cs, TurnedPointer& p) {
  const double x = pose.x, y = pose.y;
  const double back_x = x - 17 * sn, back_y = y + 4 + 17 * cs;
  const double tip_x = x + 38 * sn, tip_y = y + 4 - 38 * cs;
  const double left = std::max(x - 56, std::min(back_x - 15, tip_x - 8));
  const double right = std::min(x + 56, std::max(back_x + 15, tip_x + 8));
  const double top = std::max(y - 56, std::min(back_y - 15, tip_y - 8));
  const double bottom = std::min(y + 60, std::max(back_y + 15, tip_y + 8));
  const pixels::Rect area =
      brush.Pixels(left, top, right - left, bottom - top).Intersect(pose.tile);
  p.shadow.area = area;
  p.shadow.parts.assign(std::size_t(area.Width()) * std::size_t(area.Height()), 0);
  std::uint16_t* parts = p.shadow.parts.data();
  for (int j = area.min.y; j < area.max.y; ++j) {
    const double v = (j + 0.5) / brush.scale - (y + 4);
    for (int i = area.min.x; i < area.max.x; ++i, ++parts) {
      const double u = (i + 0.5) / brush.scale - x;
      const double along = u * sn - v * cs, across = u * cs + v * sn;
      const double g = std::clamp((along + 17) / 55, 0.0, 1.0);
      const double e = along - (55 * g - 17), radius = 15 - 7 * g, d2 = e * e + across * across;
      if (d2 >= radius * radius) continue;
      const double s = 0.55 * Smoothstep(std::clamp((radius - std::sqrt(d2)) / 8, 0.0, 1.0));
      if (s > 0) *parts = std::uint16_t(panel::panelskin::Blender::Parts(s));
    }
  }
}

// The picture turned over clear pixels, within 50 units of the pivot.
void TurnPicture(panel::panelskin::Brush& brush, const AmpHead::PointerPose& pose, double sn,
                 double cs, TurnedPointer& p) {
  // The picture is shrunk to its drawn size once per scale, so that turning it reads about 4 × 4
  // source pixels per device pixel instead of the full picture's 16 × 16.
  const pixels::ConstRgbaView full = LoadArtwork().pointer;
  const double x = pose.x, y = pose.y, scale = brush.scale;
  const pixels::Rect whole = full.Bounds();
  const double k = kPointerHeight * scale / whole.Height();
  const pixels::ConstRgbaView pointer =
      brush.Resized(full, std::max(1, int(std::lround(whole.Width() * k))),
                    std::max(1, int(std::lround(whole.Height() * k))));
  // What rounding the shrunk size to whole pixels left over, about 1.
  const pixels::Rect shrunk = pointer.Bounds();
  const double kx = k * whole.Width() / shrunk.Width();
  const double ky = k * whole.Height() / shrunk.Height();
  const double ux = 0.5 * shrunk.Width(), uy = kPointerPivot * shrunk.Height();
  const gfx::Affine m = {kx * cs, -ky * sn, x * scale - (kx * ux * cs - ky * uy * sn),
                         kx * sn, ky * cs,  y * scale - (kx * ux * sn + ky * uy * cs)};
  const std::vector<pixels::Rect> bands =
      PointerBands(brush.Pixels(x - 50, y - 50, 100, 100).Intersect(pose.tile), m, pointer);
  pixels::Rect area = bands.empty() ? pixels::Rect{} : bands.front();
  for (const pixels::Rect& band : bands) {
    area.min = {std::min(area.min.x, band.min.x), std::min(area.min.y, band.min.y)};
    area.max = {std::max(area.max.x, band.max.x), std::max(area.max.y, band.max.y)};
  }
  p.picture_area = area;
  p.picture.assign(std::size_t(area.Width()) * std::size_t(area.Height()) * 4, 0);
  const pixels::RgbaView picture(p.picture.data(), area.Width() * 4, area);
  gfx::CatmullRomTransform turned(m, pointer, pointer.Bounds());
  for (const pixels::Rect& band : bands) turned.Draw(picture, band, gfx::Op::kSrc);
}

}  // namespace

void AmpHead::PaintKnob(pixels::RgbaView tile, std::string_view name, double x,
                        const State& state) {
  Base(tile, state.id, state.focused,
       [&](pixels::RgbaView t) { PaintKnobBase(t, name, x, state.focused); });
  PaintPointer(tile, x, kKnobY, (std::clamp(state.value, 0.0, 1.0) - 0.5) * 270);
  if (!state.typing) Print(tile, state.text, x, kValueY, 14.5);
}

// The ring, in its colour, and the cast shadow of a knob at x.
AmpHead::KnobShading AmpHead::MeasureKnob(double x, bool focused) const {
  using panel::panelskin::Brush;
  const double width = focused ? 2 : 1.2;
  KnobShading out;
  // The ring's coverage is 0 beyond half its width and half a device pixel from radius 45.
  const double band = width / 2 + 0.5 / brush_.scale;
  const double inner = std::max(45 - band, 0.0), outer = 45 + band;
  brush_.Measure(out.ring, x - 56, kKnobY - 56, 112, 112, [&](double px, double py) {
    const double u = px - x, v = py - kKnobY, r2 = u * u + v * v;
    if (r2 <= inner * inner || r2 >= outer * outer) return 0.0;
    if (std::fabs(std::atan2(u, -v)) > 136 * kDegrees) return 0.0;
    return brush_.Cover(std::fabs(std::sqrt(r2) - 45) - width / 2);
  });
  // The contact shadow is gone at 33 units from its centre, the soft one at 42: shading only the
  // soft one's square, within the shadow's area, paints the same.
  brush_.Measure(out.shadow, x - 42, kKnobY + 7 - 42, 84, 84, [&](double px, double py) {
    const double u = px - x, v1 = py - (kKnobY + 2), v2 = py - (kKnobY + 7);
    const double r1 = u * u + v1 * v1, r2 = u * u + v2 * v2;
    double s = 0;
    if (r1 < 33 * 33) s += 0.5 * Brush::Smooth(1.1, 0.95, std::sqrt(r1) / 30);
    if (r2 < 42 * 42) s += 0.4 * Brush::Smooth(1.4, 0.8, std::sqrt(r2) / 30);
    return s;
  });
  return out;
}

// The name is printed here, before the pointer: the pointer (within 50 units of the centre) and
// its shadow (within 36) end well above the name's capitals, so the order changes no pixel.
void AmpHead::PaintKnobBase(pixels::RgbaView tile, std::string_view name, double x, bool focused) {
  using panel::panelskin::Brush;
  const Color mark = focused ? kRed : kBrown;
  const double width = focused ? 2 : 1.2;

  // At scales 1 and 2 the knobs are whole device pixels apart and every pixel centre's offset
  // from a knob's centre is exact, so all knobs share the first one's ring and shadow.
  const bool shared = brush_.scale == 1 || brush_.scale == 2;
  const double at = shared ? KnobX(0) : x;
  auto kept = knob_shading_.find(focused);
  KnobShading own;
  if (shared && kept == knob_shading_.end())
    kept = knob_shading_.emplace(focused, MeasureKnob(at, focused)).first;
  if (!shared) own = MeasureKnob(x, focused);
  const KnobShading& shading = shared ? kept->second : own;
  const pixels::Point offset{int(std::lround((x - at) * brush_.scale)), 0};

  Brush::Apply(tile, shading.ring, offset, mark);
  for (int i = 0; i <= 30; ++i) {
    const double theta = (i - 15) * 9 * kDegrees;
    const double length = i % 5 == 0 ? 52.5 : 50;
    const double sn = std::sin(theta), cs = std::cos(theta);
    Line(tile, x + 45 * sn, kKnobY - 45 * cs, x + length * sn, kKnobY - length * cs, width, mark,
         1);
  }
  Brush::Apply(tile, shading.shadow, offset, kShadow);
  brush_.Sprite(tile, LoadArtwork().skirt, x - kSkirtSize / 2, kKnobY - kSkirtSize / 2, kSkirtSize,
                kSkirtSize);
  Print(tile, Upper(name), x, kKnobY + 58, 12.5);
}

void AmpHead::PaintPointer(pixels::RgbaView tile, double x, double y, double angle) {
  const PointerPose pose{x, y, angle, tile.Bounds()};
  const TurnedPointer& p = pointers_.Get(pose, [&](TurnedPointer& made) {
    const double a = angle * kDegrees;
    TurnShadow(brush_, pose, std::sin(a), std::cos(a), made);
    TurnPicture(brush_, pose, std::sin(a), std::cos(a), made);
  });
  panel::panelskin::Brush::Apply(tile, p.shadow, {0, 0}, kShadow);
  // Over clear pixels the transform stores its premultiplied bytes, and drawing those over the
  // tile blends them as the transform's own over does.
  const pixels::Rect r = p.picture_area;
  gfx::Draw(tile, r, pixels::ConstRgbaView(p.picture.data(), r.Width() * 4, r), r.min,
            gfx::Op::kOver);
}

}  // namespace tarnel::editor
