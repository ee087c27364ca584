/*
 * Builds polygon outlines in logical units and rasterises them into coverage masks. The outline
 * builders return plain point lists that can be merged, reversed or wrapped in a hull before
 * drawing. Fill() and Stroke() scale those points to pixels through Trace(), inside a callback
 * that Render() runs on a black image. Render() then reads the grey levels back as coverage from 0
 * to 1.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "raster/raster2d.h"

namespace artwork {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Fine enough that no facet shows at the largest radius painted.
int SegmentsFor(double r) {
  // Six segments per unit of radius keep a chord near one logical unit: radius 10 gives 60. Radii
  // up to 4 get the minimum of 24.
  return std::max(24, int(std::ceil(r * 6)));
}

template <typename Draw>
Mask Render(const Frame& f, Draw&& draw) {
  pixels::RgbaImage image(pixels::Rect{{0, 0}, {f.width, f.height}});
  raster::Context ctx(image);
  // White on opaque black makes a partly covered edge pixel grey, so one colour channel is enough
  // to read coverage.
  ctx.ClearAll({0, 0, 0, 255});
  ctx.SetFillColor({255, 255, 255, 255});
  ctx.SetLineColor({255, 255, 255, 255});
  draw(ctx);
  Mask m(f.width, f.height);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) m.at(x, y) = image.At(x, y)[0] / 255.0f;
  return m;
}

void Trace(raster::Context& ctx, const Frame& f, const Outline& o) {
  // An empty outline has no first point to move to. The subpath is left open, which lets Stroke()
  // draw plain polylines.
  if (o.empty()) return;
  ctx.MoveTo(o[0].x * f.sx, o[0].y * f.sy);
  for (size_t i = 1; i < o.size(); ++i) ctx.LineTo(o[i].x * f.sx, o[i].y * f.sy);
}

}  // namespace

Outline Ellipse(double cx, double cy, double rx, double ry) {
  const int n = SegmentsFor(std::max(rx, ry));
  Outline o;
  for (int i = 0; i < n; ++i) {
    // With y pointing down, a growing angle runs clockwise on screen. The last point stops one
    // step short of the first, so none is duplicated.
    const double a = kTau * i / n;
    o.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return o;
}

Outline Circle(double cx, double cy, double r) {
  return Ellipse(cx, cy, r, r);
}

Outline RoundedRect(double x, double y, double w, double h, double r) {
  Outline o;
  const int n = std::max(6, int(std::ceil(r * 3)));
  // Arc centres run from top right clockwise to top left, matching the start angles of -90°, 0°,
  // 90° and 180° below. The straight sides come from joining the end of one arc to the start of
  // the next.
  const PointF corners[4] = {
      {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int c = 0; c < 4; ++c) {
    const double start = -kTau / 4 + c * kTau / 4;
    for (int i = 0; i <= n; ++i) {
      const double a = start + (kTau / 4) * i / n;
      o.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
    }
  }
  return o;
}

Outline Regular(double cx, double cy, double r, int corners, double phase) {
  Outline o;
  for (int i = 0; i < corners; ++i) {
    const double a = phase + kTau * i / corners;
    o.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return o;
}

Outline Reversed(Outline o) {
  std::reverse(o.begin(), o.end());
  return o;
}

// Monotone chain: sort by x, sweep right for one side, then sweep back for the other. Needs at
// least one point; a single point gives an empty hull.
Outline ConvexHull(Outline points) {
  std::sort(points.begin(), points.end(),
            [](PointF a, PointF b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Cross product of o→a and o→b, positive for a clockwise turn on screen. Popping at <= 0 also
  // drops collinear and repeated points.
  auto turn = [](PointF o, PointF a, PointF b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  Outline hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The bound t keeps the return sweep from popping the finished first chain.
  for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The return sweep ends on the starting point again, so that duplicate is cut off.
  hull.resize(k - 1);
  return hull;
}

Mask Fill(const Frame& f, const std::vector<Outline>& outlines) {
  return Render(f, [&](raster::Context& ctx) {
    ctx.ResetPath();
    // The outlines go into one path and are filled together, which lets a reversed inner one cut a
    // hole.
    for (const Outline& o : outlines) Trace(ctx, f, o);
    ctx.DrawPath(raster::DrawPathMode::kFillOnly);
  });
}

Mask Stroke(const Frame& f, const std::vector<Outline>& lines, double width) {
  return Render(f, [&](raster::Context& ctx) {
    // A line has a single width, so the two axis scales are averaged.
    ctx.SetLineWidth(width * (f.sx + f.sy) / 2);
    for (const Outline& o : lines) {
      ctx.ResetPath();
      Trace(ctx, f, o);
      ctx.DrawPath(raster::DrawPathMode::kStrokeOnly);
    }
  });
}

}  // namespace artwork
