// The screen: the tone response of the current settings (or the silent D.I. notice) and one
// period of the clipper's wave shape beside a reference sine.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tarnel/editor/amp_head.h"

namespace tarnel::editor {

namespace {

// Heights are clamped 20 units past the screen's edges, so that a curve that leaves the screen
// stays finite and still leaves it steeply.
constexpr double kSampleTop = kScreenTop - 20, kSampleBottom = kScreenBottom + 20;
// The wave shape's period, inset 4 units into its window.
constexpr double kWaveFrom = kWaveX + 4, kWaveTo = kWaveX + kWaveWidth - 4;
constexpr double kWaveAmplitude = 31;

// Squared distance from p to the segment a-b: the nearest segment is found without roots.
double SegmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
  const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return ex * ex + ey * ey;
}

}  // namespace

template <typename F>
void AmpHead::Curve(pixels::RgbaView img, Color c, bool fill, F&& y, double from, double to,
                    double w, double s) {
  const double scale = brush_.scale;
  const double b = 1 / (4 * scale);
  const double span = (to - from) / b;
  if (!(span >= 1)) return;
  const int last = int(span);  // samples 0..last
  std::vector<double> ys(last + 1);
  for (int i = 0; i <= last; ++i) {
    const double v = y(from + i * b);
    ys[i] = std::isnan(v) ? kSampleBottom : std::clamp(v, kSampleTop, kSampleBottom);
  }
  const pixels::Rect area =
      pixels::Rect{{int(std::floor(from * scale)), int(std::floor(kScreenTop * scale))},
                   {int(std::ceil(to * scale)), int(std::ceil(kScreenBottom * scale))}}
          .Intersect(img.Bounds());
  const int reach = int(std::ceil((1 + w / 2) * scale * 4));
  // Coverage is 0 from half a device pixel beyond the line's edge.
  const double edge = w / 2 + 0.5 / scale, reach2 = edge * edge;
  for (int px = area.min.x; px < area.max.x; ++px) {
    const double xl = (px + 0.5) / scale;
    const int t = int((xl - from) / b);
    const int lo = std::max(t - reach, 0), hi = std::min(last, t + reach);
    if (lo > hi) continue;
    const double middle = ys[std::clamp(t, 0, last)];
    const auto [low, high] = std::minmax_element(ys.begin() + lo, ys.begin() + hi + 1);
    const double top = *low - w - 1, bottom = *high + w + 1;
    // Segments more than the coverage's reach to the left or right cannot colour the column.
    const int near0 = std::max(lo, int(std::floor((xl - edge - from) / b)) - 1);
    const int near1 = std::min(hi, int(std::ceil((xl + edge - from) / b)) + 1);
    for (int py = area.min.y; py < area.max.y; ++py) {
      const double yl = (py + 0.5) / scale;
      std::uint8_t* pixel = img.At(px, py);
      if (fill && yl > middle) panel::panelskin::Brush::Blend(pixel, kTint, 0.16);
      if (yl < top || yl > bottom) continue;
      // Segments whose heights lie farther above or below than the nearest so far are skipped.
      double d2 = reach2;
      auto nearer = [&](int i, int j) {
        const double gap =
            std::max({std::min(ys[i], ys[j]) - yl, yl - std::max(ys[i], ys[j]), 0.0});
        if (gap * gap >= d2) return;
        d2 = std::min(d2, SegmentDistance2(xl, yl, from + i * b, ys[i], from + j * b, ys[j]));
      };
      nearer(lo, lo);
      for (int i = near0; i < near1; ++i) nearer(i, i + 1);
      if (d2 >= reach2) continue;
      const double d = std::sqrt(d2);
      panel::panelskin::Brush::Blend(pixel, c, s * std::clamp(0.5 - (d - w / 2) * scale, 0.0, 1.0));
    }
  }
}

void AmpHead::PaintScreen(pixels::RgbaView tile) {
  const response::Tone t = heard_.tone();
  if (!t.Silent()) {
    const double right = kResponseX + kResponseWidth;
    const double to = std::min(Axis(heard_.rate / 2), right);
    Curve(
        tile, kTrace, true,
        [&](double x) {
          const double frequency = 20 * std::pow(1000.0, (x - kResponseX) / kResponseWidth);
          return kScreenTop + kScreenHeight * (6 - t.Decibels(frequency)) / 48;
        },
        kResponseX, to, 1.7, 1);
  } else {
    const double centre = kResponseX + kResponseWidth / 2;
    brush_.Text(tile, centre, kScreenMiddle - 8, 12, kTrace, "NO SOUND YET AT 44.1 kHz");
    brush_.Text(tile, centre, kScreenMiddle + 8, 11, kTrace, "Switch to another model and back");
  }
  constexpr double kPi = std::numbers::pi;
  constexpr double kPeriod = kWaveTo - kWaveFrom;
  Curve(
      tile, kSepia, false,
      [](double x) {
        return kScreenMiddle - kWaveAmplitude * std::sin(2 * kPi * (x - kWaveFrom) / kPeriod);
      },
      kWaveFrom, kWaveTo, 1.1, 0.45);
  const response::WaveShape shape = heard_.Shape();
  Curve(
      tile, kTrace, false,
      [&](double x) { return kScreenMiddle - kWaveAmplitude * shape((x - kWaveFrom) / kPeriod); },
      kWaveFrom, kWaveTo, 1.7, 1);
}

}  // namespace tarnel::editor
