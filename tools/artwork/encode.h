// File encoders for the finished pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

namespace artwork {

// 8-bit RGBA PNG, best compression; fully transparent pixels are stored as zero.
std::vector<std::uint8_t> EncodePng(const Picture& p);
// Baseline JPEG of the colour; alpha is ignored.
std::vector<std::uint8_t> EncodeJpeg(const Picture& p, int quality);

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artwork
