#include "raster/internal/gamma.h"

#include <algorithm>
#include <cmath>

namespace raster::internal {

GammaTable::GammaTable(double gamma, double master_alpha) {
  // Out-of-range settings fall back to the nearest meaningful one.
  const double m = master_alpha >= 0 ? std::min(master_alpha, 1.0) : 0.0;
  if (!(gamma > 0) || !std::isfinite(gamma)) gamma = 1.0;
  table_[0] = 0;
  for (int i = 1; i < 255; ++i) {
    table_[i] = std::uint8_t(255.0 * m * std::pow(i / 255.0, 1.0 / gamma));
  }
  table_[255] = std::uint8_t(255.0 * m);
}

}  // namespace raster::internal
