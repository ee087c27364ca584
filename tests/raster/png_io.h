// Reading and writing 8-bit RGBA PNG files for the picture test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace raster_test {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of R, G, B, A, no padding
};

// False when the file is missing or not a PNG.
bool ReadPng(const std::string& path, RgbaPicture& out);
bool WritePng(const std::string& path, const RgbaPicture& picture);

}  // namespace raster_test
