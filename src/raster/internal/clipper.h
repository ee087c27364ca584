// Clips edges to the clip box before they reach the integer cell stepping.
#pragma once

#include "raster/internal/cells.h"

namespace raster::internal {

// Box in 1/256 pixel: [0, right] x [0, bottom].
class EdgeClipper {
 public:
  void SetBox(double right, double bottom) {
    right_ = right;
    bottom_ = bottom;
  }
  // Rows outside the box are dropped; parts left or right of it become vertical edges on its
  // sides, which keeps the cover that pixels to their right depend on.
  void Line(CellRasterizer& cells, double x1, double y1, double x2, double y2) const {
    if (x1 >= 0 && x2 >= 0 && x1 <= right_ && x2 <= right_ && y1 >= 0 && y2 >= 0 && y1 <= bottom_ &&
        y2 <= bottom_) {
      cells.Line(int(x1), int(y1), int(x2), int(y2));
    } else {
      Clip(cells, x1, y1, x2, y2);
    }
  }

 private:
  void Clip(CellRasterizer& cells, double x1, double y1, double x2, double y2) const;
  void ClipX(CellRasterizer& cells, double x1, double y1, double x2, double y2) const;

  double right_ = 0;
  double bottom_ = 0;
};

}  // namespace raster::internal
