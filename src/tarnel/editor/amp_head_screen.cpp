// The screen: the tone response of the current settings (or the silent D.I. notice) and one
// period of the clipper's wave shape over a reference sine. Each window is a tile of its own; the
// sine never changes and lies on the plate, under what the wave window paints. The wave windows of
// the last soundings are kept, for a drag back over values it showed.
#include <algorithm>
#include <cmath>
#include <cstring>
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
constexpr double kPeriod = kWaveTo - kWaveFrom;

using Segment = AmpHead::CurveSegment;

Segment Between(double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  return {ax, ay, dx, dy, dx * dx + dy * dy, std::min(ay, by), std::max(ay, by)};
}

// Squared distance from p to the segment: the nearest segment is found without roots.
double Distance2(double px, double py, const Segment& s) {
  const double t = s.length2 > 0
                       ? std::clamp(((px - s.ax) * s.dx + (py - s.ay) * s.dy) / s.length2, 0.0, 1.0)
                       : 0.0;
  const double ex = px - (s.ax + t * s.dx), ey = py - (s.ay + t * s.dy);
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
  std::vector<double>& ys = curve_samples_;
  std::vector<Segment>& segments = curve_segments_;
  ys.resize(std::size_t(last) + 1);
  for (int i = 0; i <= last; ++i) {
    const double v = y(from + i * b);
    ys[i] = std::isnan(v) ? kSampleBottom : std::clamp(v, kSampleTop, kSampleBottom);
  }
  // Segment i runs from sample i to i + 1.
  segments.resize(std::size_t(last));
  for (int i = 0; i < last; ++i)
    segments[i] = Between(from + i * b, ys[i], from + (i + 1) * b, ys[i + 1]);
  const pixels::Rect area =
      pixels::Rect{{int(std::floor(from * scale)), int(std::floor(kScreenTop * scale))},
                   {int(std::ceil(to * scale)), int(std::ceil(kScreenBottom * scale))}}
          .Intersect(img.Bounds());
  const int reach = int(std::ceil((1 + w / 2) * scale * 4));
  // Coverage is 0 from half a device pixel beyond the line's edge.
  const double edge = w / 2 + 0.5 / scale, reach2 = edge * edge;
  const panel::panelskin::Blender tint(kTint, 0.16);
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
    // The lone sample lo and the segments near0 to near1 span the heights least to most: from
    // a row farther above or below than the reach, each of them is skipped below.
    const Segment lone = Between(from + lo * b, ys[lo], from + lo * b, ys[lo]);
    double least = lone.low, most = lone.high;
    for (int i = near0; i < near1; ++i) {
      least = std::min(least, segments[i].low);
      most = std::max(most, segments[i].high);
    }
    // Rows above both the fill and the line's band are left alone; those below it are filled.
    const double first = fill ? std::min(top, middle) : top;
    const int from_row = std::max(area.min.y, int(std::floor(first * scale)) - 1);
    const int to_row = fill ? area.max.y : std::min(area.max.y, int(std::ceil(bottom * scale)) + 1);
    for (int py = from_row; py < to_row; ++py) {
      const double yl = (py + 0.5) / scale;
      std::uint8_t* pixel = img.At(px, py);
      if (fill && yl > middle) tint.Blend(pixel);
      if (yl < top || yl > bottom) continue;
      if ((yl < least && (least - yl) * (least - yl) >= reach2) ||
          (yl > most && (yl - most) * (yl - most) >= reach2))
        continue;
      // Segments whose heights lie farther above or below than the nearest so far are skipped.
      double d2 = reach2;
      auto nearer = [&](const Segment& seg) {
        const double gap = std::max({seg.low - yl, yl - seg.high, 0.0});
        if (gap * gap >= d2) return;
        d2 = std::min(d2, Distance2(xl, yl, seg));
      };
      nearer(lone);
      for (int i = near0; i < near1; ++i) nearer(segments[i]);
      if (d2 >= reach2) continue;
      const double d = std::sqrt(d2);
      panel::panelskin::Brush::Blend(pixel, c, s * std::clamp(0.5 - (d - w / 2) * scale, 0.0, 1.0));
    }
  }
}

void AmpHead::PaintResponse(pixels::RgbaView tile) {
  const response::Tone t = heard_.tone();
  if (t.Silent()) {
    const double centre = kResponseX + kResponseWidth / 2;
    brush_.Text(tile, centre, kScreenMiddle - 8, 12, kTrace, "NO SOUND YET AT 44.1 kHz");
    brush_.Text(tile, centre, kScreenMiddle + 8, 11, kTrace, "Switch to another model and back");
    return;
  }
  const double right = kResponseX + kResponseWidth;
  const double to = std::min(Axis(heard_.rate / 2), right);
  Curve(
      tile, kTrace, true,
      [&](double x) {
        const double frequency = 20 * std::pow(1000.0, (x - kResponseX) / kResponseWidth);
        return kScreenTop + kScreenHeight * (6 - t.Decibels(frequency)) / 48;
      },
      kResponseX, to, 1.7, 1);
}

void AmpHead::PaintReferenceSine(pixels::RgbaView plate) {
  constexpr double kPi = std::numbers::pi;
  Curve(
      plate, kSepia, false,
      [](double x) {
        return kScreenMiddle - kWaveAmplitude * std::sin(2 * kPi * (x - kWaveFrom) / kPeriod);
      },
      kWaveFrom, kWaveTo, 1.1, 0.45);
}

void AmpHead::PaintWave(pixels::RgbaView tile) {
  const pixels::Rect r = tile.Bounds();
  const std::size_t row = std::size_t(r.Width()) * 4;
  const std::vector<std::uint8_t>& painted =
      waves_.Get(heard_, [&](std::vector<std::uint8_t>& out) {
        const response::WaveShape shape = heard_.Shape();
        Curve(
            tile, kTrace, false,
            [&](double x) {
              return kScreenMiddle - kWaveAmplitude * shape((x - kWaveFrom) / kPeriod);
            },
            kWaveFrom, kWaveTo, 1.7, 1);
        out.resize(row * std::size_t(r.Height()));
        for (int y = r.min.y; y < r.max.y; ++y)
          std::memcpy(&out[row * std::size_t(y - r.min.y)], tile.At(r.min.x, y), row);
      });
  // The tile holds the plate, as the wave was painted over.
  for (int y = r.min.y; y < r.max.y; ++y)
    std::memcpy(tile.At(r.min.x, y), &painted[row * std::size_t(y - r.min.y)], row);
}

}  // namespace tarnel::editor
