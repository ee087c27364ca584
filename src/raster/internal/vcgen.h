// Stroke generator: the outline of a polyline with round caps, round joins and inner miters.
#pragma once

#include <span>
#include <vector>

#include "raster/internal/basics.h"

namespace raster::internal {

class ScanlineRasterizer;

class StrokeGenerator {
 public:
  static constexpr double kInnerMiterLimit = 1.01;

  void setWidth(double width);
  void setApproximationScale(double scale) { scale_ = scale; }
  double halfWidth() const { return halfWidth_; }

  // Feeds the outline of one sub-path into the rasterizer as closed polygons: one around an open
  // polyline, an outer and an inner one around a closed path.
  void stroke(std::span<const Point> points, bool closed, ScanlineRasterizer& out);

 private:
  void emit(double x, double y);
  void cap(Point v0, Point v1, double len);
  void join(Point v0, Point v1, Point v2, double len1, double len2);
  void arc(Point centre, Point from, double startAngle, double sweep, Point to);

  double halfWidth_ = 0.5;
  double epsilon_ = 0.5 / 1024;
  double scale_ = 1;
  std::vector<Point> points_;
  std::vector<double> lengths_;
  ScanlineRasterizer* out_ = nullptr;
  bool first_ = true;
};

}  // namespace raster::internal
