// RGBA8 pixel format over a rendering buffer, blending single pixels and runs.
#pragma once

#include <cstdint>
#include <cstring>

#include "raster/internal/basics.h"
#include "raster/internal/blender.h"
#include "raster/internal/buffer.h"

namespace raster::internal {

class PixfmtRgba8 {
 public:
  PixfmtRgba8() = default;
  explicit PixfmtRgba8(const RenderingBuffer& buffer) : buffer_(buffer) {}

  int Width() const { return buffer_.Width(); }
  int Height() const { return buffer_.Height(); }

  void clear(Color c);
  // Callers clip: x, x + len − 1 and y lie inside the buffer.
  void BlendHline(int x, int y, int len, Color c, std::uint8_t cover);
  void BlendPixel(int x, int y, Color c, std::uint8_t cover) {
    BlendPixel(buffer_.Row(y) + 4 * x, c, cover);
  }

  // A full cover in an opaque colour needs no look at the pixel.
  static void BlendPixel(std::uint8_t* p, Color c, unsigned cover) {
    if (cover == 255 && c.a == 255) {
      std::memcpy(p, &c, 4);
    } else if (p[3] == 255) {
      BlendOpaque(p, c, Multiply(c.a, int(cover)));
    } else {
      BlendPlain(p, c, cover);
    }
  }

 private:
  RenderingBuffer buffer_;
};

}  // namespace raster::internal
