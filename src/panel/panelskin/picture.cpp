/*
 * Decodes skin pictures, turning a failed decode into an exception.
 */
#include <stdexcept>

#include "imagecodec/imagecodec.h"
#include "panel/panelskin/brush.h"

namespace panel::panelskin {

pixels::RgbaImage Picture(std::span<const std::uint8_t> encoded) {
  auto img = imagecodec::Decode(encoded);
  if (!img) throw std::runtime_error(heddle::Format("panelskin: picture: %v", img.error()));
  // RgbaImage is move-only, so the result must be moved out.
  return std::move(*img);
}

}  // namespace panel::panelskin
