// A full repaint of the eight-knob panel beside the same shapes drawn straight with the
// drawing engine, at scale 1 and 2: per-frame CPU times and the panel's share over the engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "panel/knob_panel.h"  // from tests/
#include "pixels/image.h"
#include "raster/raster2d.h"
#include "support/bench_support.h"

namespace {

using knobpanel::kKnobCount;
using knobpanel::KnobX;
using knobpanel::KnobY;

// The flat dials' shapes without their texts: track and value arcs, body, pointer and value box.
class EngineScene {
 public:
  // The scene owns its image, so every call of Draw works on the same buffer; sizes are truncated
  // to whole device pixels just as Repaint does for the panel's frame, which keeps both pixel
  // areas equal.
  explicit EngineScene(double scale)
      : s_(scale),
        width_(int(knobpanel::kPanelWidth * scale)),
        height_(int(knobpanel::kPanelHeight * scale)),
        image_(pixels::Rect{{0, 0}, {width_, height_}}),
        ctx_(image_) {}

  void Draw() {
    raster::Context& c = ctx_;
    c.ClearAll({38, 40, 44, 255});
    // Knob i stands at (i + 1) / 10 of the sweep: knob 0 at 0.1, and knob 4 at 0.5, where a =
    // 0.75π + 0.75π = 1.5π.
    const double r = 40, from = 0.75 * M_PI, sweep = 1.5 * M_PI;
    for (int i = 0; i < kKnobCount; ++i) {
      const double x = KnobX(i), y = KnobY(i), a = from + sweep * (i + 1) / 10.0;
      Arc(x, y, r, from, from + sweep, r / 5, {70, 72, 80, 255});
      // Same radius and width as the track, so it has to come second to cover the track's start.
      Arc(x, y, r, from, a, r / 5, {242, 169, 59, 255});
      c.SetFillColor({30, 31, 34, 255});
      c.FillCircle(x * s_, y * s_, 0.72 * r * s_);
      // With r = 40 the pointer runs from 12 to 24.8 units off the centre, inside the body's
      // radius of 28.8.
      const double p[] = {x + std::cos(a) * 0.3 * r, y + std::sin(a) * 0.3 * r,
                          x + std::cos(a) * 0.62 * r, y + std::sin(a) * 0.62 * r};
      Line(p, 4, 4, {220, 222, 228, 255});
      c.SetFillColor({90, 94, 104, 255});
      c.FillRoundedRectangle((x - 36) * s_, (y + r + 4) * s_, 72 * s_, 20 * s_, 4 * s_);
      // Inset by one unit on each side, this leaves the larger rectangle visible as a border.
      c.SetFillColor({30, 31, 34, 255});
      c.FillRoundedRectangle((x - 35) * s_, (y + r + 5) * s_, 70 * s_, 18 * s_, 3 * s_);
    }
  }

 private:
  // n counts doubles, not points: the pointer passes 4 for its two ends. Coordinates and width
  // come in logical units and are scaled only here.
  void Line(const double* xy, int n, double width, pixels::Color colour) {
    ctx_.SetLineColor(colour);
    ctx_.SetLineWidth(width * s_);
    // Without the reset the stroke would take in the previous line's path again.
    ctx_.ResetPath();
    ctx_.MoveTo(xy[0] * s_, xy[1] * s_);
    for (int i = 2; i < n; i += 2) ctx_.LineTo(xy[i] * s_, xy[i + 1] * s_);
    ctx_.DrawPath(raster::DrawPathMode::kStrokeOnly);
  }

  // The toolkit's tessellation in device pixels: n = ⌈|to − from|·r/1.5⌉ and n + 3 points.
  void Arc(double x, double y, double r, double from, double to, double width, pixels::Color c) {
    // The full track at scale 1 gives 1.5π · 40 / 1.5 = 125.7, so n = 126 and 129 points; at scale
    // 2, 252 and 255. Dividing by n + 2 lands the last point on `to` and stays valid for an empty
    // arc.
    const int n = int(std::ceil(std::fabs(to - from) * r * s_ / 1.5));
    // Keeps its capacity, so later frames need no new allocation.
    points_.clear();
    for (int i = 0; i <= n + 2; ++i) {
      const double t = from + i * (to - from) / (n + 2);
      points_.push_back(x + std::cos(t) * r);
      points_.push_back(y + std::sin(t) * r);
    }
    Line(points_.data(), int(points_.size()), width, c);
  }

  // The order of these members matters: image_ is built from width_ and height_, and ctx_ from
  // image_.
  double s_;
  int width_, height_;
  pixels::RgbaImage image_;
  raster::Context ctx_;
  std::vector<double> points_;
};

void Repaint(benchmark::State& state, double scale) {
  knobpanel::KnobPanel knobs;
  pixels::RgbaImage frame(pixels::Rect{
      {0, 0}, {int(knobpanel::kPanelWidth * scale), int(knobpanel::kPanelHeight * scale)}});
  EngineScene engine(scale);
  // First frames outside the timing: glyph caches and buffers grow once.
  knobs.panel->Paint(frame, scale);
  engine.Draw();
  double panel_seconds = 0, engine_seconds = 0;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    knobs.panel->Paint(frame, scale);
    const double t1 = bench::ThreadSeconds();
    engine.Draw();
    const double t2 = bench::ThreadSeconds();
    benchmark::DoNotOptimize(frame.At(0, 0));
    panel_seconds += t1 - t0;
    engine_seconds += t2 - t1;
    // Only the panel's share becomes the benchmark's time; the engine's shows up in the counters
    // alone.
    state.SetIterationTime(t1 - t0);
  }
  const double n = double(state.iterations());
  state.counters["panel_ms"] = 1e3 * panel_seconds / n;
  state.counters["engine_scene_ms"] = 1e3 * engine_seconds / n;
  // A ratio of the totals, so 3 ms against 2 ms gives 1.5.
  state.counters["panel_over_engine"] = engine_seconds > 0 ? panel_seconds / engine_seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (const double scale : {1.0, 2.0}) {
    const std::string name = "knob_panel_repaint/scale" + std::to_string(int(scale));
    benchmark::RegisterBenchmark(name.c_str(), Repaint, scale)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  return bench::RunRegistered(argc, argv);
}
