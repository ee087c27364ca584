// 8-bit RGBA colour, not premultiplied.
#pragma once

#include <cstdint>

namespace raster::internal {

struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};
// Pixels are copied as whole colours.
static_assert(sizeof(Rgba8) == 4);

}  // namespace raster::internal
