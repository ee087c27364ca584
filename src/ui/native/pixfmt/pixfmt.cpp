#include "ui/native/pixfmt/pixfmt.h"

#include <vector>

namespace ui::native::pixfmt {

uint32_t Channel(uint32_t mask, uint8_t value) {
  if (mask == 0) return 0;
  const uint64_t unit = mask & (~mask + 1);
  const uint64_t max = mask / unit;
  return static_cast<uint32_t>(((max * value + 127) / 255) * unit);
}

int Visual::Stride(int width) const {
  const int64_t pad = ScanlinePad == 0 ? 32 : ScanlinePad;
  const int64_t bits = static_cast<int64_t>(width) * BitsPerPixel;
  return static_cast<int>(pad * ((bits + pad - 1) / pad) / 8);
}

uint32_t Visual::Opaque() const {
  return Depth == 32 ? ~(Red | Green | Bl) : 0;
}

bool Visual::Fast() const {
  return BitsPerPixel == 32 && !MSBFirst && Red == 0xFF0000 && Green == 0xFF00 && Bl == 0xFF;
}

uint32_t Visual::Pixel(uint8_t r, uint8_t g, uint8_t b) const {
  return Channel(Red, r) | Channel(Green, g) | Channel(Bl, b) | Opaque();
}

heddle::Error Visual::Convert(std::span<uint8_t> dst, const RGBAView& src, int width, int height,
                              int y0, int y1) const {
  if (BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 24 && BitsPerPixel != 32) {
    return ErrFormat;
  }
  const size_t stride = static_cast<size_t>(Stride(width));
  if (width < 0 || height < 0 || dst.size() < static_cast<size_t>(height) * stride || y0 < 0 ||
      y1 > height || y1 < y0) {
    return heddle::Error::message("pixfmt: destination too small");
  }
  if (y0 == y1 || width == 0) return {};
  const int64_t srcW = src.Rect.Dx();
  const int64_t srcH = src.Rect.Dy();
  // Nearest sampling of an empty picture would read outside it.
  if (srcW <= 0 || srcH <= 0 || src.Pix == nullptr) {
    return heddle::Error::message("pixfmt: empty source image");
  }

  std::vector<size_t> column(static_cast<size_t>(width));
  for (int64_t x = 0; x < width; ++x) {
    column[x] = 4 * static_cast<size_t>(srcW == width ? x : x * srcW / width);
  }
  const uint32_t opaque = Opaque();
  const uint8_t opaqueTop = static_cast<uint8_t>(opaque >> 24);
  const bool fast = Fast();
  const int n = BitsPerPixel / 8;

  for (int64_t y = y0; y < y1; ++y) {
    const int64_t sy = srcH == height ? y : y * srcH / height;
    const uint8_t* in = src.Pix + sy * src.Stride;
    uint8_t* out = dst.data() + static_cast<size_t>(y) * stride;
    if (fast) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = in + column[x];
        out[4 * x + 0] = p[2];
        out[4 * x + 1] = p[1];
        out[4 * x + 2] = p[0];
        out[4 * x + 3] = opaqueTop;
      }
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = in + column[x];
      const uint32_t pixel = Pixel(p[0], p[1], p[2]);
      uint8_t* o = out + static_cast<size_t>(n) * x;
      for (int i = 0; i < n; ++i) {
        const int shift = 8 * (MSBFirst ? n - 1 - i : i);
        o[i] = static_cast<uint8_t>(pixel >> shift);
      }
    }
  }
  return {};
}

}  // namespace ui::native::pixfmt
