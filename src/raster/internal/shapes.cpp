#include "raster/internal/shapes.h"

#include <algorithm>
#include <cmath>

#include "raster/internal/curves.h"

namespace raster::internal {

namespace {

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Quarter arc from a1 to a2: the start point, one every da while below a2 − da/4, the end point.
void AppendCorner(PathStorage& path, bool& first, double cx, double cy, double r, double a1,
                  double a2) {
  const double da = ArcAngleStep(r, 1.0);
  auto point = [&](double a) {
    const double x = cx + std::cos(a) * r;
    const double y = cy + std::sin(a) * r;
    if (first) {
      path.MoveTo(x, y);
      first = false;
    } else {
      path.LineTo(x, y);
    }
  };
  point(a1);
  double a = a1 + da;
  for (int i = 0; a < a2 - da / 4 && i < kMaxArcSteps; ++i, a += da) point(a);
  point(a2);
}

}  // namespace

void AppendEllipse(PathStorage& path, double cx, double cy, double rx, double ry, double scale) {
  if (!Finite({cx, cy, rx, ry})) return;
  const double ra = (std::fabs(rx) + std::fabs(ry)) / 2;
  const int n = RoundSteps(2 * kPi / ArcAngleStep(ra, scale));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    const double x = cx + std::cos(a) * rx;
    const double y = cy + std::sin(a) * ry;
    if (i == 0) {
      path.MoveTo(x, y);
    } else {
      path.LineTo(x, y);
    }
  }
  path.EndPoly(true);
}

void AppendRoundedRect(PathStorage& path, double x1, double y1, double x2, double y2, double r) {
  if (!Finite({x1, y1, x2, y2, r})) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A negative radius (a border inset past a square corner) means square corners.
  r = std::max(r, 0.0);
  // Radii that do not fit shrink together.
  if (r > 0) r *= std::min({1.0, (y2 - y1) / (2 * r), (x2 - x1) / (2 * r)});
  bool first = true;
  AppendCorner(path, first, x1 + r, y1 + r, r, kPi, kPi * 1.5);
  AppendCorner(path, first, x2 - r, y1 + r, r, kPi * 1.5, kPi * 2);
  AppendCorner(path, first, x2 - r, y2 - r, r, 0, kPi * 0.5);
  AppendCorner(path, first, x1 + r, y2 - r, r, kPi * 0.5, kPi);
  path.EndPoly(true);
}

}  // namespace raster::internal
