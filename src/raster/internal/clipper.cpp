#include "raster/internal/clipper.h"

#include <algorithm>

#include "raster/internal/basics.h"

namespace raster::internal {

namespace {

// Endpoints arrive as whole subpixels; crossings are rounded once so that pieces share them.
double Crossing(double a1, double b1, double a2, double b2, double a) {
  return RoundHalfAway(b1 + (b2 - b1) * ((a - a1) / (a2 - a1)));
}

}  // namespace

void EdgeClipper::Clip(CellRasterizer& cells, double x1, double y1, double x2, double y2) const {
  if ((y1 < 0 && y2 < 0) || (y1 > bottom_ && y2 > bottom_) || y1 == y2) return;
  const double ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
  if (oy1 < 0 || oy1 > bottom_) {
    y1 = oy1 < 0 ? 0 : bottom_;
    x1 = Crossing(oy1, ox1, oy2, ox2, y1);
  }
  if (oy2 < 0 || oy2 > bottom_) {
    y2 = oy2 < 0 ? 0 : bottom_;
    x2 = Crossing(oy1, ox1, oy2, ox2, y2);
  }
  ClipX(cells, x1, y1, x2, y2);
}

void EdgeClipper::ClipX(CellRasterizer& cells, double x1, double y1, double x2, double y2) const {
  auto emit = [&](double ax, double ay, double bx, double by) {
    cells.Line(int(std::clamp(ax, 0.0, right_)), int(ay), int(std::clamp(bx, 0.0, right_)),
               int(by));
  };
  // Cut at each side the edge crosses, in the order met when walking from the first point.
  double cuts[2];
  int n = 0;
  for (double side : {0.0, right_}) {
    if ((x1 < side && x2 > side) || (x1 > side && x2 < side)) cuts[n++] = side;
  }
  if (n == 2 && x1 > x2) std::swap(cuts[0], cuts[1]);
  double ax = x1;
  double ay = y1;
  for (int i = 0; i < n; ++i) {
    const double cy = Crossing(x1, y1, x2, y2, cuts[i]);
    emit(ax, ay, cuts[i], cy);
    ax = cuts[i];
    ay = cy;
  }
  emit(ax, ay, x2, y2);
}

}  // namespace raster::internal
