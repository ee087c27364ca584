// The decoders behind Decode, one per format.
#pragma once

#include <cstdint>
#include <span>

#include "heddle/core/error.h"
#include "pixels/image.h"

namespace imagecodec {

// Larger pictures are refused before any pixel memory is taken.
inline constexpr int kMaxSide = 1 << 15;

heddle::Result<pixels::RgbaImage> DecodePng(std::span<const std::uint8_t> data);
heddle::Result<pixels::RgbaImage> DecodeJpeg(std::span<const std::uint8_t> data);

}  // namespace imagecodec
