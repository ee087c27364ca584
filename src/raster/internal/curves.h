// Step sizes of arc approximations: chords stay within 1/8 pixel of the true curve.
#pragma once

#include <algorithm>
#include <cmath>

#include "raster/internal/basics.h"

namespace raster::internal {

// Enormous radii would otherwise ask for unbounded vertex counts.
inline constexpr int kMaxArcSteps = 1 << 16;

// 2·acos(r / (r + 0.125/s)) for radius r and approximation scale s.
inline double ArcAngleStep(double radius, double scale) {
  const double r = std::fabs(radius);
  const double da = 2.0 * std::acos(r / (r + 0.125 / scale));
  return std::max(da, 2.0 * kPi / kMaxArcSteps);
}

// ⌊v⌋ and round(v) as step counts, bounded, and 0 for anything not a number.
inline int FloorSteps(double v) {
  return v >= 0 ? int(std::min(std::floor(v), double(kMaxArcSteps))) : 0;
}
inline int RoundSteps(double v) {
  return v >= 0 ? int(std::min(std::round(v), double(kMaxArcSteps))) : 0;
}

}  // namespace raster::internal
