// Maps rasterized coverage to the cover handed to the blender.
#pragma once

#include <array>
#include <cstdint>

namespace raster::internal {

class GammaTable {
 public:
  GammaTable() : GammaTable(1.0, 1.0) {}
  GammaTable(double gamma, double master_alpha);

  std::uint8_t operator[](unsigned coverage) const { return table_[coverage]; }

 private:
  std::array<std::uint8_t, 256> table_{};
};

}  // namespace raster::internal
