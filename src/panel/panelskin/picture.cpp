#include <stdexcept>

#include "panel/gfx/decode.h"
#include "panel/panelskin/brush.h"

namespace panel::panelskin {

RGBA Picture(std::span<const std::uint8_t> encoded) {
  auto img = gfx::Decode(encoded);
  if (!img) throw std::runtime_error(heddle::Format("panelskin: picture: %v", img.error()));
  return std::move(*img);
}

}  // namespace panel::panelskin
