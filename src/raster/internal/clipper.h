// Clips edges to the clip box before they reach the integer cell stepping.
#pragma once

namespace raster::internal {

class CellRasterizer;

// Box in 1/256 pixel: [0, right] x [0, bottom].
class EdgeClipper {
 public:
  void SetBox(double right, double bottom) {
    right_ = right;
    bottom_ = bottom;
  }
  // Rows outside the box are dropped; parts left or right of it become vertical edges on its
  // sides, which keeps the cover that pixels to their right depend on.
  void Line(CellRasterizer& cells, double x1, double y1, double x2, double y2) const;

 private:
  void ClipX(CellRasterizer& cells, double x1, double y1, double x2, double y2) const;

  double right_ = 0;
  double bottom_ = 0;
};

}  // namespace raster::internal
