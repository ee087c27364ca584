#include "raster/internal/pixfmt.h"

#include <algorithm>
#include <cstring>

namespace raster::internal {

namespace {

// Long rows are filled by doubling copies of their own start, which lets the C library's
// memcpy pick the widest stores the processor has.
void FillRow(std::uint8_t* p, int len, Color c) {
  constexpr int kBlock = 16;
  std::uint8_t block[4 * kBlock];
  for (int i = 0; i < kBlock; ++i) std::memcpy(block + 4 * i, &c, 4);
  if (len < 4 * kBlock) {
    for (; len >= kBlock; len -= kBlock, p += 4 * kBlock) std::memcpy(p, block, sizeof block);
    for (; len > 0; --len, p += 4) std::memcpy(p, block, 4);
    return;
  }
  const std::size_t total = std::size_t(len) * 4;
  std::memcpy(p, block, sizeof block);
  for (std::size_t done = sizeof block; done < total;) {
    const std::size_t n = std::min(done, total - done);
    std::memcpy(p + done, p, n);
    done += n;
  }
}

// An opaque colour over an opaque pixel: the plain blend is a lerp per channel.
inline void BlendOpaque(std::uint8_t* p, Color c, int alpha) {
  p[0] = std::uint8_t(Lerp(p[0], c.r, alpha));
  p[1] = std::uint8_t(Lerp(p[1], c.g, alpha));
  p[2] = std::uint8_t(Lerp(p[2], c.b, alpha));
}

}  // namespace

void PixfmtRgba8::clear(Color c) {
  for (int y = 0; y < buffer_.Height(); ++y) FillRow(buffer_.Row(y), buffer_.Width(), c);
}

void PixfmtRgba8::BlendHline(int x, int y, int len, Color c, std::uint8_t cover) {
  if (c.a == 0) return;
  std::uint8_t* p = buffer_.Row(y) + 4 * x;
  if (cover == 255 && c.a == 255) {
    FillRow(p, len, c);
    return;
  }
  const int alpha = Multiply(c.a, cover);
  for (int i = 0; i < len; ++i, p += 4) {
    if (p[3] == 255 && c.a == 255) {
      BlendOpaque(p, c, alpha);
    } else {
      BlendPlain(p, c, cover);
    }
  }
}

void PixfmtRgba8::BlendSolidHspan(int x, int y, int len, Color c, const std::uint8_t* covers) {
  if (c.a == 0) return;
  std::uint8_t* p = buffer_.Row(y) + 4 * x;
  if (c.a != 255) {
    for (int i = 0; i < len; ++i, p += 4) BlendPlain(p, c, covers[i]);
    return;
  }
  for (int i = 0; i < len; ++i, p += 4) {
    const unsigned cover = covers[i];
    if (cover == 255) {
      std::memcpy(p, &c, 4);
    } else if (p[3] == 255) {
      BlendOpaque(p, c, int(cover));  // multiply(255, cover) is cover
    } else {
      BlendPlain(p, c, cover);
    }
  }
}

}  // namespace raster::internal
