// Fixed-point units and the vocabulary shared by every stage.
#pragma once

#include "pixels/geometry.h"
#include "pixels/image.h"

namespace raster::internal {

using pixels::Color;
using pixels::PointF;

// Edges are stepped in 1/256 pixel.
inline constexpr int kSubpixelShift = 8;
inline constexpr int kSubpixelScale = 1 << kSubpixelShift;
inline constexpr int kSubpixelMask = kSubpixelScale - 1;

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace raster::internal
