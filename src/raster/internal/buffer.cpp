/*
 * Reduces a view to its top-row pointer, size and stride.
 */
#include "raster/internal/buffer.h"

namespace raster::internal {

RenderingBuffer::RenderingBuffer(pixels::RgbaView image) {
  const pixels::Rect bounds = image.Bounds();
  // Returning here leaves start_ null, so Valid() is false.
  if (image.Empty() || bounds.Width() > kMaxSide || bounds.Height() > kMaxSide) return;
  start_ = image.At(bounds.min.x, bounds.min.y);
  width_ = bounds.Width();
  height_ = bounds.Height();
  stride_ = image.Stride();
}

}  // namespace raster::internal
