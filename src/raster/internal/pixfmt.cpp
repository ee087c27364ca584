#include "raster/internal/pixfmt.h"

#include <cstring>

namespace raster::internal {

namespace {

void fillRow(std::uint8_t* p, int len, Rgba8 c) {
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  std::uint32_t word;
  std::memcpy(&word, bytes, 4);
  for (int i = 0; i < len; ++i) std::memcpy(p + 4 * i, &word, 4);
}

}  // namespace

void PixfmtRgba8::clear(Rgba8 c) {
  for (int y = 0; y < buffer_.height(); ++y) fillRow(buffer_.row(y), buffer_.width(), c);
}

void PixfmtRgba8::blendHline(int x, int y, int len, Rgba8 c, std::uint8_t cover) {
  if (c.a == 0) return;
  std::uint8_t* p = buffer_.row(y) + 4 * x;
  if (cover == 255 && c.a == 255) {
    fillRow(p, len, c);
    return;
  }
  for (int i = 0; i < len; ++i, p += 4) blendPlain(p, c, cover);
}

void PixfmtRgba8::blendSolidHspan(int x, int y, int len, Rgba8 c, const std::uint8_t* covers) {
  if (c.a == 0) return;
  std::uint8_t* p = buffer_.row(y) + 4 * x;
  for (int i = 0; i < len; ++i, p += 4) blendPlain(p, c, covers[i]);
}

}  // namespace raster::internal
