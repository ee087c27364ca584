// Fixed-point units and the vocabulary shared by every stage.
#pragma once

#include <cstdint>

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

// std::round (halves away from zero) for |v| < 2^63 without a library call: v minus its
// truncation is exact. Only the sign of a zero result may differ, which no caller sees.
inline double RoundHalfAway(double v) {
  const double t = double(std::int64_t(v));
  const double f = v - t;
  return f >= 0.5 ? t + 1 : f <= -0.5 ? t - 1 : t;
}

}  // namespace raster::internal
