// Closed polygons of the filled shapes, appended to a path.
#pragma once

#include "raster/internal/path.h"

namespace raster::internal {

// Counter-clockwise (in y-up terms) ellipse polygon; nothing for non-finite input.
void AppendEllipse(PathStorage& path, double cx, double cy, double rx, double ry, double scale);

// Rectangle between two corners (taken in either order) with radius r at every corner; radii that
// do not fit shrink to fit, negative ones become 0.
void AppendRoundedRect(PathStorage& path, double x1, double y1, double x2, double y2, double r);

}  // namespace raster::internal
