// A pixel buffer with guard bytes around it, helpers to read coverage back, and white shapes
// drawn on black into one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pixels/image.h"
#include "raster/raster2d.h"

namespace raster_test {

inline constexpr std::uint8_t kGuard = 0xA5;
inline constexpr int kGuardBytes = 64;

class TestImage {
 public:
  TestImage(int width, int height)
      : width_(width),
        height_(height),
        bytes_(std::size_t(width > 0 && height > 0 ? width * height * 4 : 0) + 2 * kGuardBytes,
               kGuard) {}

  std::span<std::uint8_t> Pixels() {
    return {bytes_.data() + kGuardBytes, bytes_.size() - 2 * kGuardBytes};
  }
  pixels::RgbaView View() { return pixels::RgbaView(Pixels(), width_, height_, width_ * 4); }
  const std::uint8_t* at(int x, int y) const {
    return bytes_.data() + kGuardBytes + (std::size_t(y) * width_ + x) * 4;
  }
  bool GuardsIntact() const {
    for (int i = 0; i < kGuardBytes; ++i) {
      if (bytes_[std::size_t(i)] != kGuard || bytes_[bytes_.size() - 1 - std::size_t(i)] != kGuard)
        return false;
    }
    return true;
  }
  // Sum of the red channel over 255: the covered area when white was drawn over black.
  double CoveredArea() const {
    double sum = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) sum += at(x, y)[0];
    return sum / 255.0;
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bytes_;
};

inline constexpr pixels::Color kBlack{0, 0, 0, 255};
inline constexpr pixels::Color kWhite{255, 255, 255, 255};

// What draw paints on a guarded image cleared to black, with fill and line colours white.
template <class Draw>
TestImage WhiteOnBlack(int width, int height, Draw&& draw) {
  TestImage t(width, height);
  raster::Context ctx(t.View());
  ctx.ClearAll(kBlack);
  ctx.SetFillColor(kWhite);
  ctx.SetLineColor(kWhite);
  draw(ctx);
  return t;
}

}  // namespace raster_test
