// PNG and JPEG decoding into premultiplied RGBA pictures at 0,0.
#pragma once

#include <cstdint>
#include <span>

#include "heddle/core/error.h"
#include "panel/gfx/image.h"

namespace panel::gfx {

// The decoder is chosen by the data's signature.
heddle::Result<RGBA> Decode(std::span<const std::uint8_t> data);

}  // namespace panel::gfx
