// Fixed-point units and small records shared by every stage.
#pragma once

#include <cstdint>

namespace raster::internal {

// Edges are stepped in 1/256 pixel.
inline constexpr int kSubpixelShift = 8;
inline constexpr int kSubpixelScale = 1 << kSubpixelShift;
inline constexpr int kSubpixelMask = kSubpixelScale - 1;

inline constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x = 0;
  double y = 0;
};

}  // namespace raster::internal
