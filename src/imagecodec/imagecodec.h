// PNG and JPEG files to and from RGBA images: the one place that speaks libpng and libjpeg.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "heddle/core/error.h"
#include "pixels/image.h"

namespace imagecodec {

// A PNG or JPEG, the decoder chosen by the data's signature, as a premultiplied RGBA image at
// (0, 0). Damaged data fails, also where a library would only warn and decode the rest.
heddle::Result<pixels::RgbaImage> Decode(std::span<const std::uint8_t> data);

// An 8-bit RGBA PNG of the bytes as they are (a premultiplied image stays premultiplied), at the
// best compression.
heddle::Result<std::vector<std::uint8_t>> EncodePng(pixels::ConstRgbaView image);
// A baseline JPEG of the colours with optimised Huffman tables; alpha is left out.
heddle::Result<std::vector<std::uint8_t>> EncodeJpeg(pixels::ConstRgbaView image, int quality);

}  // namespace imagecodec
