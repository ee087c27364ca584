#include "raster/internal/buffer.h"

#include <cstdlib>

namespace raster::internal {

RenderingBuffer::RenderingBuffer(std::span<std::uint8_t> data, int width, int height, int stride)
    : width_(width), height_(height), stride_(stride) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  const std::int64_t pitch = std::llabs(std::int64_t(stride));
  const std::int64_t row_bytes = std::int64_t(width) * kBytesPerPixel;
  if (pitch < row_bytes) return;
  const std::int64_t needed = (height - 1) * pitch + row_bytes;
  if (data.data() == nullptr || std::int64_t(data.size()) < needed) return;
  start_ = data.data();
  if (stride < 0) start_ += (height - 1) * pitch;
}

}  // namespace raster::internal
