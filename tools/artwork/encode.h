// The finished pictures as PNG and JPEG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "heddle/core/error.h"
#include "picture.h"

namespace artwork {

// 8-bit straight RGBA; fully transparent pixels are stored as zero.
heddle::Result<std::vector<std::uint8_t>> EncodePng(const Picture& p);
// Baseline JPEG of the colour; alpha is ignored.
heddle::Result<std::vector<std::uint8_t>> EncodeJpeg(const Picture& p, int quality);

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artwork
