// Stroke generator: the outline of a polyline with round caps, round joins and inner miters.
#pragma once

#include <span>
#include <vector>

#include "raster/internal/basics.h"
#include "raster/internal/path.h"

namespace raster::internal {

class ScanlineRasterizer;

class StrokeGenerator {
 public:
  static constexpr double kInnerMiterLimit = 1.01;

  void SetWidth(double width);
  void SetApproximationScale(double scale) { scale_ = scale; }
  double HalfWidth() const { return half_width_; }

  // Feeds the outline of one sub-path (the points of its vertices, whatever their commands) into
  // the rasterizer as closed polygons: one around an open polyline, an outer and an inner one
  // around a closed path.
  void Stroke(std::span<const PathVertex> vertices, bool closed, ScanlineRasterizer& out);

 private:
  void Emit(double x, double y);
  // d: unit direction from the cap's end into the line; d1, d2: unit directions of travel into
  // and out of the corner; len1, len2: the lengths of those two segments.
  void Cap(PointF v, PointF d);
  void Join(const PointF& v, const PointF& d1, const PointF& d2, double len1, double len2);
  void Arc(PointF centre, PointF from, double start_angle, double sweep, PointF to);

  // Keeps the points apart and their distances; false when fewer than two remain.
  bool TakePoints(std::span<const PathVertex> vertices, bool closed);

  double half_width_ = 0.5;
  double epsilon_ = 0.5 / 1024;
  double scale_ = 1;
  // Set per stroke from the above: the angle step of round arcs, and the cosine above which an
  // outer corner is drawn as its miter point.
  double arc_step_ = 0;
  double flat_dot_ = 0;
  std::vector<PointF> points_;
  std::vector<double> lengths_;     // segment i runs from point i to point i + 1 (mod n)
  std::vector<PointF> directions_;  // unit vector of segment i
  ScanlineRasterizer* out_ = nullptr;
  bool first_ = true;
};

}  // namespace raster::internal
