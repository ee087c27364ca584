// An editor-like scene: panels, knobs with value arcs, and thick curves.
#pragma once

#include <cmath>
#include <vector>

#include "raster/raster2d.h"

namespace raster_test {

// The toolkit's arc: n = ⌈|to − from|·r/1.5⌉, then n + 3 points from `from` to `to`.
inline void StrokeArc(raster::Context& c, double x, double y, double r, double from, double to,
                      double width, pixels::Color colour) {
  // A full knob track at scale 1 has r = 34 and a sweep of 1.5π: 160.2 / 1.5 rounds up to n = 107,
  // so 110 points and 109 segments of about 1.47 pixels.
  const int n = int(std::ceil(std::fabs(to - from) * r / 1.5));
  c.SetLineColor(colour);
  c.SetLineWidth(width);
  c.ResetPath();
  for (int i = 0; i <= n + 2; ++i) {
    // Dividing by n + 2 puts the last point on `to`, and keeps the divisor above zero when the
    // sweep is empty and n is 0.
    const double a = from + i * (to - from) / (n + 2);
    if (i == 0) {
      c.MoveTo(x + std::cos(a) * r, y + std::sin(a) * r);
    } else {
      c.LineTo(x + std::cos(a) * r, y + std::sin(a) * r);
    }
  }
  c.DrawPath(raster::DrawPathMode::kStrokeOnly);
}

inline void StrokeCurve(raster::Context& c, double x0, double y0, double w, double h, double phase,
                        double width, pixels::Color colour) {
  c.SetLineColor(colour);
  c.SetLineWidth(width);
  c.ResetPath();
  for (int i = 0; i < 64; ++i) {
    const double t = i / 63.0;
    // A decaying sine around the middle of the box. Its swing is at most 0.4 h, so y stays between
    // y0 + 0.1 h and y0 + 0.9 h before the line width is added.
    const double y = y0 + h * (0.5 - 0.4 * std::sin(t * 9 + phase) * std::exp(-t * 1.5));
    if (i == 0) {
      c.MoveTo(x0 + t * w, y);
    } else {
      c.LineTo(x0 + t * w, y);
    }
  }
  c.DrawPath(raster::DrawPathMode::kStrokeOnly);
}

// Draws the scene at `scale` device pixels per unit over a 480 × 320 unit layout.
inline void DrawScene(raster::Context& c, double s) {
  // Colours here and below keep alpha 255, as the picture test compares with a reference that is
  // premultiplied on reading.
  const pixels::Color panel{52, 54, 60, 255}, border{90, 94, 104, 255}, accent{242, 169, 59, 255},
      knob{30, 31, 34, 255}, light{220, 222, 228, 255}, screen{16, 40, 32, 255},
      trace{120, 230, 160, 255};
  c.ClearAll({29, 29, 31, 255});
  // The border is what the panel, inset by one unit, leaves showing; the radius shrinks by one
  // too, so both corners share a centre.
  auto box = [&](double x, double y, double w, double h, double r) {
    c.SetFillColor(border);
    c.FillRoundedRectangle(x * s, y * s, w * s, h * s, r * s);
    c.SetFillColor(panel);
    c.FillRoundedRectangle((x + 1) * s, (y + 1) * s, (w - 2) * s, (h - 2) * s, (r - 1) * s);
  };
  box(10, 10, 460, 120, 8);
  box(10, 140, 300, 170, 6);
  box(320, 140, 150, 170, 12);
  c.SetFillColor(screen);
  c.FillRoundedRectangle(20 * s, 150 * s, 280 * s, 150 * s, 4 * s);
  for (int i = 0; i < 6; ++i) {
    const double cx = 50 + i * 76, cy = 66, value = (i + 1) / 7.0;
    // With y pointing down, the track runs from lower left over the top to lower right, 270
    // degrees, open at the bottom.
    const double from = 0.75 * M_PI, to = from + 1.5 * M_PI;
    StrokeArc(c, cx * s, cy * s, 34 * s, from, to, 4 * s, {70, 72, 80, 255});
    // Painted after the full track, so it covers the first `value` of it: 1/7 for the first knob,
    // 6/7 for the last.
    StrokeArc(c, cx * s, cy * s, 34 * s, from, from + value * 1.5 * M_PI, 4 * s, accent);
    c.SetFillColor(border);
    c.FillCircle(cx * s, cy * s, 26 * s);
    c.SetFillColor(knob);
    c.FillCircle(cx * s, cy * s, 24 * s);
    const double a = from + value * 1.5 * M_PI;
    c.SetLineColor(light);
    c.SetLineWidth(3 * s);
    c.ResetPath();
    c.MoveTo((cx + std::cos(a) * 8) * s, (cy + std::sin(a) * 8) * s);
    c.LineTo((cx + std::cos(a) * 20) * s, (cy + std::sin(a) * 20) * s);
    c.DrawPath(raster::DrawPathMode::kStrokeOnly);
  }
  StrokeCurve(c, 30 * s, 160 * s, 260 * s, 130 * s, 0.0, 2 * s, trace);
  StrokeCurve(c, 30 * s, 160 * s, 260 * s, 130 * s, 1.7, 4 * s, accent);
  for (int i = 0; i < 7; ++i) {
    c.SetFillColor(i == 2 ? accent : border);
    // Two columns filled row by row: i = 2 is the left one of the second row, at (335, 191), and i
    // = 6 stands alone in the fourth.
    c.FillRoundedRectangle((335 + (i % 2) * 65) * s, (155 + (i / 2) * 36) * s, 55 * s, 26 * s,
                           5 * s);
    c.SetFillColor(i == 2 ? pixels::Color{255, 80, 60, 255} : pixels::Color{60, 20, 20, 255});
    c.FillCircle((345 + (i % 2) * 65) * s, (168 + (i / 2) * 36) * s, 4 * s);
  }
}

}  // namespace raster_test
