// PNG and JPEG files written and read by the panel tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/gfx/image.h"

namespace panel_test {

// Straight (not premultiplied) pixels in rows without padding; channels 1 (grey), 3 or 4.
struct Raw {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;
};

std::vector<std::uint8_t> EncodePng(const Raw& raw);
std::vector<std::uint8_t> EncodeJpeg(const Raw& rgb, int quality);

// The picture's bytes as they are (premultiplied), rows without padding.
bool WritePng(const std::string& path, const panel::gfx::RGBA& img);
bool ReadPng(const std::string& path, Raw& out);

std::string SourceRoot();

}  // namespace panel_test
