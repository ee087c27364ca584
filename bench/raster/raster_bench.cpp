// Draws one editor-like scene with this engine and with cairo, shape kind by shape kind, and
// reports per-frame CPU times and the ratio cairo time / our time as counters.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "pixels/image.h"
#include "raster/raster2d.h"
#include "support/bench_support.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};
struct RoundRect {
  double x, y, w, h, r;
  Rgb c;
};
struct Disc {
  double x, y, r;
  Rgb c;
};
// Coordinates alternate x, y, so point i is xy[2 * i], xy[2 * i + 1]. Both Line functions read the
// first pair unchecked, so a polyline must hold at least one point.
struct Polyline {
  std::vector<double> xy;
  double width;
  Rgb c;
};
// Angles are in radians from the +x axis and grow towards +y, which is clockwise on screen.
struct Arc {
  double x, y, r, from, to, width;
  Rgb c;
};

// kFrame draws the shapes of all the other kinds over a cleared background; the others leave the
// previous pixels in place and draw over them.
enum class Kind { kRounded, kCircles, kLinesW2, kLinesW4, kArcs, kFrame };
const char* KindName(Kind k) {
  switch (k) {
    case Kind::kRounded:
      return "rounded";
    case Kind::kCircles:
      return "circles";
    case Kind::kLinesW2:
      return "lines_w2";
    case Kind::kLinesW4:
      return "lines_w4";
    case Kind::kArcs:
      return "arcs";
    case Kind::kFrame:
      return "frame";
  }
  return "";
}

// The 768 × 512 amp-head layout, scaled to device pixels.
struct Scene {
  std::vector<RoundRect> rounded;
  std::vector<Disc> discs;
  std::vector<Polyline> lines2, lines4;
  std::vector<Arc> arcs;

  explicit Scene(double s) {
    const Rgb panel{52, 54, 60}, border{90, 94, 104}, accent{242, 169, 59}, knob{30, 31, 34},
        track{70, 72, 80}, screen{16, 40, 32}, trace{120, 230, 160};
    // Adds two rectangles, the panel one layout unit inside the border, so a border one unit wide
    // stays visible. At scale 2, box(12, 12, 744, 170, 10) gives 24, 24, 1488 × 340 with radius
    // 20, then 26, 26, 1484 × 336 with radius 18.
    auto box = [&](double x, double y, double w, double h, double r) {
      rounded.push_back({x * s, y * s, w * s, h * s, r * s, border});
      rounded.push_back({(x + 1) * s, (y + 1) * s, (w - 2) * s, (h - 2) * s, (r - 1) * s, panel});
    };
    box(12, 12, 744, 170, 10);
    box(12, 196, 470, 300, 8);
    box(496, 196, 260, 300, 12);
    rounded.push_back({24 * s, 208 * s, 446 * s, 276 * s, 4 * s, screen});
    for (int i = 0; i < 8; ++i) {
      // Two columns by four rows: i = 5 is column 1, row 2, so the box starts at 632, 312 and its
      // disc is centred at 648, 331, halfway down the box.
      box(510 + (i % 2) * 122, 212 + (i / 2) * 50, 110, 38, 6);
      discs.push_back({(526 + (i % 2) * 122) * s, (231 + (i / 2) * 50) * s, 5 * s, accent});
    }
    for (int i = 0; i < 6; ++i) {
      // Values run from 1/7 to 6/7, so no accent arc is empty or covers its whole track.
      const double cx = 76 + i * 124, cy = 96, value = (i + 1) / 7.0;
      // With y pointing down, the sweep starts at the lower left and goes 270° over the top to the
      // lower right.
      const double from = 0.75 * M_PI, sweep = 1.5 * M_PI;
      arcs.push_back({cx * s, cy * s, 52 * s, from, from + sweep, 4 * s, track});
      arcs.push_back({cx * s, cy * s, 52 * s, from, from + value * sweep, 4 * s, accent});
      discs.push_back({cx * s, cy * s, 42 * s, border});
      discs.push_back({cx * s, cy * s, 40 * s, knob});
      const double a = from + value * sweep;
      // The pointer runs from 14 to 34 units off the centre, inside the knob's 40-unit disc. In a
      // frame it stays visible only because lines are drawn after discs.
      lines4.push_back({{(cx + std::cos(a) * 14) * s, (cy + std::sin(a) * 14) * s,
                         (cx + std::cos(a) * 34) * s, (cy + std::sin(a) * 34) * s},
                        4 * s,
                        {220, 222, 228}});
    }
    for (int k = 0; k < 6; ++k) {
      // Four curves of width 2 go to lines2 and two of width 4 to lines4, which already holds the
      // six pointers.
      Polyline p{{}, (k < 4 ? 2.0 : 4.0) * s, k < 4 ? trace : accent};
      for (int i = 0; i < 64; ++i) {
        // Dividing by 63 makes the 64 points include both ends, x = 40 and x = 454 before scaling.
        const double t = i / 63.0;
        p.xy.push_back((40 + t * 414) * s);
        p.xy.push_back((346 + 110 * std::sin(t * (6 + k) + k) * std::exp(-t * 1.2)) * s);
      }
      (k < 4 ? lines2 : lines4).push_back(std::move(p));
    }
  }
};

class Ours {
 public:
  Ours(int w, int h) : image_(pixels::Rect{{0, 0}, {w, h}}), ctx_(image_) {}

  // The order of the blocks decides what covers what in a frame. Cairo::Draw uses the same order
  // and must keep it, or the two would no longer draw the same scene.
  void Draw(const Scene& s, Kind k) {
    raster::Context& c = ctx_;
    if (k == Kind::kFrame) c.ClearAll({29, 29, 31, 255});
    if (k == Kind::kRounded || k == Kind::kFrame) {
      for (const RoundRect& r : s.rounded) {
        c.SetFillColor(Colour(r.c));
        c.FillRoundedRectangle(r.x, r.y, r.w, r.h, r.r);
      }
    }
    if (k == Kind::kCircles || k == Kind::kFrame) {
      for (const Disc& d : s.discs) {
        c.SetFillColor(Colour(d.c));
        c.FillCircle(d.x, d.y, d.r);
      }
    }
    if (k == Kind::kArcs || k == Kind::kFrame) {
      for (const Arc& a : s.arcs) StrokeArc(a);
    }
    if (k == Kind::kLinesW2 || k == Kind::kFrame) {
      for (const Polyline& p : s.lines2) Line(p.xy, p.width, p.c);
    }
    if (k == Kind::kLinesW4 || k == Kind::kFrame) {
      for (const Polyline& p : s.lines4) Line(p.xy, p.width, p.c);
    }
  }

 private:
  static pixels::Color Colour(Rgb c) { return {c.r, c.g, c.b, 255}; }

  void Line(const std::vector<double>& xy, double width, Rgb c) {
    ctx_.SetLineColor(Colour(c));
    ctx_.SetLineWidth(width);
    ctx_.ResetPath();
    ctx_.MoveTo(xy[0], xy[1]);
    // Starts at 2 because MoveTo has already used the first pair.
    for (std::size_t i = 2; i < xy.size(); i += 2) ctx_.LineTo(xy[i], xy[i + 1]);
    ctx_.DrawPath(raster::DrawPathMode::kStrokeOnly);
  }

  // The toolkit's tessellation: n = ⌈|to − from|·r/1.5⌉ and n + 3 points.
  void StrokeArc(const Arc& a) {
    // The scale 1 track arc is 1.5π · 52 ≈ 245 long, so n = 164 and 167 points are made. Dividing
    // by n + 2 puts the last point at a.to and keeps the divisor above zero even for an empty arc.
    const int n = int(std::ceil(std::fabs(a.to - a.from) * a.r / 1.5));
    // Clearing keeps the vector's capacity, so once the longest arc has been drawn no later one
    // allocates.
    arc_points_.clear();
    for (int i = 0; i <= n + 2; ++i) {
      const double t = a.from + i * (a.to - a.from) / (n + 2);
      arc_points_.push_back(a.x + std::cos(t) * a.r);
      arc_points_.push_back(a.y + std::sin(t) * a.r);
    }
    Line(arc_points_, a.width, a.c);
  }

  // Must stay declared before ctx_, which is constructed from it.
  pixels::RgbaImage image_;
  raster::Context ctx_;
  std::vector<double> arc_points_;
};

// Owns the surface and the context drawing on it. Copying is deleted because two destructors would
// release the same pair.
class Cairo {
 public:
  Cairo(int w, int h)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
        cr_(cairo_create(surface_)) {
    // Cap and join stay set in the context across strokes, so once is enough.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  ~Cairo() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Cairo(const Cairo&) = delete;
  Cairo& operator=(const Cairo&) = delete;

  void Draw(const Scene& s, Kind k) {
    if (k == Kind::kFrame) {
      Source({29, 29, 31});
      cairo_paint(cr_);
    }
    if (k == Kind::kRounded || k == Kind::kFrame) {
      for (const RoundRect& r : s.rounded) {
        // Limits the radius to half the shorter side, so opposite corners can't overlap: a 10 × 20
        // rectangle with radius 8 gets 5.
        const double rr = std::min({r.r, r.w / 2, r.h / 2});
        cairo_new_sub_path(cr_);
        // cairo_arc first draws a straight line from the current point to its start, so the four
        // corners, taken clockwise from the top right, also produce the edges between them.
        // Closing the path adds the top edge. Another corner order would cross the outline.
        cairo_arc(cr_, r.x + r.w - rr, r.y + rr, rr, -M_PI / 2, 0);
        cairo_arc(cr_, r.x + r.w - rr, r.y + r.h - rr, rr, 0, M_PI / 2);
        cairo_arc(cr_, r.x + rr, r.y + r.h - rr, rr, M_PI / 2, M_PI);
        cairo_arc(cr_, r.x + rr, r.y + rr, rr, M_PI, 1.5 * M_PI);
        cairo_close_path(cr_);
        Source(r.c);
        cairo_fill(cr_);
      }
    }
    if (k == Kind::kCircles || k == Kind::kFrame) {
      for (const Disc& d : s.discs) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, d.x, d.y, d.r, 0, 2 * M_PI);
        Source(d.c);
        cairo_fill(cr_);
      }
    }
    if (k == Kind::kArcs || k == Kind::kFrame) {
      for (const Arc& a : s.arcs) {
        cairo_new_path(cr_);
        cairo_arc(cr_, a.x, a.y, a.r, a.from, a.to);
        Stroke(a.width, a.c);
      }
    }
    if (k == Kind::kLinesW2 || k == Kind::kFrame) {
      for (const Polyline& p : s.lines2) Line(p);
    }
    if (k == Kind::kLinesW4 || k == Kind::kFrame) {
      for (const Polyline& p : s.lines4) Line(p);
    }
    // Finishes any pending drawing on the surface, so that its cost falls within the caller's
    // timing.
    cairo_surface_flush(surface_);
  }

 private:
  void Source(Rgb c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }
  void Stroke(double width, Rgb c) {
    cairo_set_line_width(cr_, width);
    Source(c);
    cairo_stroke(cr_);
  }
  void Line(const Polyline& p) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, p.xy[0], p.xy[1]);
    for (std::size_t i = 2; i < p.xy.size(); i += 2) cairo_line_to(cr_, p.xy[i], p.xy[i + 1]);
    Stroke(p.width, p.c);
  }

  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The reported time is that of Ours alone; cairo's shows up only in the counters. A ratio above 1
// means cairo took longer: 0.2 ms against 0.5 ms gives 2.5.
void Compare(benchmark::State& state, Kind kind, int width, int height, double scale) {
  const Scene scene(scale);
  Ours ours(width, height);
  Cairo cairo(width, height);
  // Both draw a full frame first so that neither pays for first-use growth inside the timing.
  ours.Draw(scene, Kind::kFrame);
  cairo.Draw(scene, Kind::kFrame);
  double ours_seconds = 0, cairo_seconds = 0;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    ours.Draw(scene, kind);
    // One clock reading ends the first interval and starts the second, so both engines are timed
    // within the same iteration.
    const double t1 = bench::ThreadSeconds();
    cairo.Draw(scene, kind);
    const double t2 = bench::ThreadSeconds();
    ours_seconds += t1 - t0;
    cairo_seconds += t2 - t1;
    state.SetIterationTime(t1 - t0);
  }
  const double n = double(state.iterations());
  state.counters["ours_ms"] = 1e3 * ours_seconds / n;
  state.counters["cairo_ms"] = 1e3 * cairo_seconds / n;
  state.counters["ratio"] = ours_seconds > 0 ? cairo_seconds / ours_seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  struct Size {
    int w, h;
    double scale;
  };
  // Each size is 768 × 512 times its scale, so the scene fills the image both times.
  for (const Size size : {Size{768, 512, 1.0}, Size{1536, 1024, 2.0}}) {
    for (Kind k : {Kind::kRounded, Kind::kCircles, Kind::kLinesW2, Kind::kLinesW4, Kind::kArcs,
                   Kind::kFrame}) {
      const std::string name = std::string("raster_vs_cairo/") + KindName(k) + "/" +
                               std::to_string(size.w) + "x" + std::to_string(size.h);
      // The arguments after Compare are passed to it behind the state. UseManualTime makes the
      // library use the time Compare sets in each iteration.
      benchmark::RegisterBenchmark(name.c_str(), Compare, k, size.w, size.h, size.scale)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return bench::RunRegistered(argc, argv);
}
