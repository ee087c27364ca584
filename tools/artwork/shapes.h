// Outlines in logical units, turned into anti-aliased coverage masks by the drawing engine.
#pragma once

#include <vector>

#include "picture.h"
#include "pixels/geometry.h"

namespace artwork {

using pixels::PointF;
using Outline = std::vector<PointF>;

// Device pixels per logical unit, per axis: the sprites are stretched when drawn, so their
// pictures are painted in the proportions they will be shown at.
struct Frame {
  int width = 0, height = 0;
  double sx = 1, sy = 1;
  double X(int px) const { return (px + 0.5) / sx; }
  double Y(int py) const { return (py + 0.5) / sy; }
};

Outline Circle(double cx, double cy, double r);
Outline Ellipse(double cx, double cy, double rx, double ry);
Outline RoundedRect(double x, double y, double w, double h, double r);
// A regular polygon with its first corner at the given angle (radians, clockwise from +x).
Outline Regular(double cx, double cy, double r, int corners, double phase);
Outline Reversed(Outline o);
// The convex hull of the points, wound the same way as Circle().
Outline ConvexHull(Outline points);

// Non-zero fill of all outlines at once; a reversed inner outline cuts a hole.
Mask Fill(const Frame& f, const std::vector<Outline>& outlines);
// Strokes open polylines with round caps and joins; width in logical units.
Mask Stroke(const Frame& f, const std::vector<Outline>& lines, double width);

}  // namespace artwork
