// Pictures for the editor-side tests: filled and patterned images, single pixels, and PNG files
// read and written through the product's codec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "heddle/core/error.h"
#include "pixels/image.h"

namespace testpixels {

pixels::RgbaImage Filled(pixels::Rect r, pixels::Color c);
// Pixel (x, y) is (x + seed, y, x ^ y, alpha), each cut to 8 bits: every pixel tells where it
// came from.
pixels::RgbaImage Gradient(int width, int height, int seed = 0, std::uint8_t alpha = 255);

pixels::Color PixelAt(pixels::ConstRgbaView img, int x, int y);
// The same bounds and the same bytes.
bool SamePixels(pixels::ConstRgbaView a, pixels::ConstRgbaView b);

// How far two pictures of the same bounds lie apart, channel by channel.
struct Difference {
  int worst = 0;            // the largest difference of one channel
  long long differing = 0;  // channels that differ at all
  long long beyond = 0;     // channels that differ by more than the limit asked for
  long long total = 0;      // all differences added up
};
Difference Compare(pixels::ConstRgbaView a, pixels::ConstRgbaView b, int limit = 255);

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::string& path);
// Decoded as the product decodes its pictures (premultiplied).
heddle::Result<pixels::RgbaImage> ReadPicture(const std::string& path);
// The bytes as they are, as an RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, pixels::ConstRgbaView img);

}  // namespace testpixels
