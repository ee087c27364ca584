// The rows of the image a context draws into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixels/image.h"

namespace raster::internal {

class RenderingBuffer {
 public:
  // Widths and heights beyond this would overflow the rasterizer's 1/256-pixel integers.
  static constexpr int kMaxSide = 1 << 22;

  RenderingBuffer() = default;
  // Row 0 is the view's top row.
  explicit RenderingBuffer(pixels::RgbaView image);

  // False for an empty view or a side beyond kMaxSide.
  bool Valid() const { return start_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t* Row(int y) const { return start_ + std::ptrdiff_t(y) * stride_; }

 private:
  std::uint8_t* start_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

}  // namespace raster::internal
