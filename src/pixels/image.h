// RGBA pictures: 8-bit colours, views of pixels that someone else owns, and images that own
// theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "pixels/geometry.h"

namespace pixels {

// R, G, B, A, stored in that order. Whether alpha is premultiplied is the user's convention.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend constexpr bool operator==(const Color&, const Color&) = default;
};
// Pixels are copied as whole colours.
static_assert(sizeof(Color) == 4);

inline constexpr int kBytesPerPixel = 4;

// Rows of R, G, B, A bytes: At(x, y) addresses the pixel (x, y) of Bounds(), and rows lie
// Stride() bytes apart. The view owns nothing. Byte is std::uint8_t for a view that is drawn
// into and const std::uint8_t for one that is only read; the first converts to the second.
template <typename Byte>
class BasicRgbaView {
 public:
  constexpr BasicRgbaView() = default;
  // first: the pixel at bounds.min.
  constexpr BasicRgbaView(Byte* first, int stride, Rect bounds)
      : first_(first), stride_(stride), bounds_(bounds) {}
  // height rows of width pixels at (0, 0) in buffer, stride bytes apart; a negative stride stores
  // the first row last. Empty unless the size is positive and the buffer holds every row.
  BasicRgbaView(std::span<Byte> buffer, int width, int height, int stride) {
    if (width <= 0 || height <= 0 || buffer.data() == nullptr) return;
    const std::int64_t pitch = std::llabs(std::int64_t(stride));
    const std::int64_t row = std::int64_t(width) * kBytesPerPixel;
    if (pitch < row || std::int64_t(buffer.size()) < (height - 1) * pitch + row) return;
    first_ = buffer.data() + (stride < 0 ? (height - 1) * pitch : 0);
    stride_ = stride;
    bounds_ = {{0, 0}, {width, height}};
  }
  template <typename Other>
  requires std::is_same_v<Byte, const Other>
  constexpr BasicRgbaView(BasicRgbaView<Other> o)
      : first_(o.first_), stride_(o.stride_), bounds_(o.bounds_) {}

  constexpr Rect Bounds() const { return bounds_; }
  constexpr int Stride() const { return stride_; }
  constexpr bool Empty() const { return first_ == nullptr || bounds_.Empty(); }
  constexpr Byte* At(int x, int y) const {
    return first_ + std::ptrdiff_t(y - bounds_.min.y) * stride_ +
           std::ptrdiff_t(x - bounds_.min.x) * kBytesPerPixel;
  }
  // The same pixels seen the same way.
  friend constexpr bool operator==(const BasicRgbaView&, const BasicRgbaView&) = default;

 private:
  template <typename>
  friend class BasicRgbaView;

  Byte* first_ = nullptr;
  int stride_ = 0;
  Rect bounds_;
};

using RgbaView = BasicRgbaView<std::uint8_t>;
using ConstRgbaView = BasicRgbaView<const std::uint8_t>;

// An RGBA picture that owns its pixels, transparent black when made, rows without padding. Its
// bounds may lie anywhere. Move-only, so that a cache keyed by an image's address never sees a
// silent copy.
class RgbaImage {
 public:
  RgbaImage() = default;
  // An empty rectangle makes an empty image.
  explicit RgbaImage(Rect bounds) {
    if (bounds.Empty()) return;
    bounds_ = bounds;
    stride_ = bounds.Width() * kBytesPerPixel;
    pixels_.assign(std::size_t(stride_) * std::size_t(bounds.Height()), 0);
  }
  // A copy of the view's pixels, with its bounds.
  explicit RgbaImage(ConstRgbaView of) {
    if (of.Empty()) return;
    bounds_ = of.Bounds();
    stride_ = bounds_.Width() * kBytesPerPixel;
    pixels_.reserve(std::size_t(stride_) * std::size_t(bounds_.Height()));
    for (int y = bounds_.min.y; y < bounds_.max.y; ++y) {
      const std::uint8_t* row = of.At(bounds_.min.x, y);
      pixels_.insert(pixels_.end(), row, row + stride_);
    }
  }
  // The vector's buffer moves with it; the source is left empty.
  RgbaImage(RgbaImage&& o) noexcept
      : pixels_(std::move(o.pixels_)),
        stride_(std::exchange(o.stride_, 0)),
        bounds_(std::exchange(o.bounds_, Rect{})) {}
  RgbaImage& operator=(RgbaImage&& o) noexcept {
    pixels_ = std::move(o.pixels_);
    stride_ = std::exchange(o.stride_, 0);
    bounds_ = std::exchange(o.bounds_, Rect{});
    return *this;
  }
  RgbaImage(const RgbaImage&) = delete;
  RgbaImage& operator=(const RgbaImage&) = delete;

  Rect Bounds() const { return bounds_; }
  int Stride() const { return stride_; }
  bool Empty() const { return bounds_.Empty(); }
  std::uint8_t* At(int x, int y) { return View().At(x, y); }
  const std::uint8_t* At(int x, int y) const { return View().At(x, y); }

  RgbaView View() { return {pixels_.data(), stride_, bounds_}; }
  ConstRgbaView View() const { return {pixels_.data(), stride_, bounds_}; }
  operator RgbaView() { return View(); }
  operator ConstRgbaView() const { return View(); }

 private:
  std::vector<std::uint8_t> pixels_;
  int stride_ = 0;
  Rect bounds_;
};

}  // namespace pixels
