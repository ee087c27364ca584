// RGBA8 pixel format over a rendering buffer, blending whole spans.
#pragma once

#include <cstdint>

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
  void BlendSolidHspan(int x, int y, int len, Color c, const std::uint8_t* covers);

 private:
  RenderingBuffer buffer_;
};

}  // namespace raster::internal
