// Rows of a caller-owned pixel buffer; a negative stride stores the first row last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace raster::internal {

class RenderingBuffer {
 public:
  // Widths and heights beyond this would overflow the rasterizer's 1/256-pixel integers.
  static constexpr int kMaxSide = 1 << 22;
  static constexpr int kBytesPerPixel = 4;

  RenderingBuffer() = default;
  RenderingBuffer(std::span<std::uint8_t> data, int width, int height, int stride);

  // False for an empty size or a buffer too small for the rows it claims.
  bool Valid() const { return start_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  std::uint8_t* Row(int y) const { return start_ + std::ptrdiff_t(y) * stride_; }

 private:
  std::uint8_t* start_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

}  // namespace raster::internal
