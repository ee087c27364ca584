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
  const int64_t pad = scanline_pad == 0 ? 32 : scanline_pad;
  const int64_t bits = static_cast<int64_t>(width) * bits_per_pixel;
  return static_cast<int>(pad * ((bits + pad - 1) / pad) / 8);
}

uint32_t Visual::Opaque() const {
  return depth == 32 ? ~(red | green | bl) : 0;
}

bool Visual::Fast() const {
  return bits_per_pixel == 32 && !msb_first && red == 0xFF0000 && green == 0xFF00 && bl == 0xFF;
}

uint32_t Visual::Pixel(uint8_t r, uint8_t g, uint8_t b) const {
  return Channel(red, r) | Channel(green, g) | Channel(bl, b) | Opaque();
}

heddle::Error Visual::Convert(std::span<uint8_t> dst, pixels::ConstRgbaView src, int width,
                              int height, int y0, int y1) const {
  if (bits_per_pixel != 8 && bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32) {
    return kErrFormat;
  }
  const size_t stride = static_cast<size_t>(Stride(width));
  if (width < 0 || height < 0 || dst.size() < static_cast<size_t>(height) * stride || y0 < 0 ||
      y1 > height || y1 < y0) {
    return heddle::Error::Message("pixfmt: destination too small");
  }
  if (y0 == y1 || width == 0) return {};
  const pixels::Rect bounds = src.Bounds();
  const int64_t src_w = bounds.Width();
  const int64_t src_h = bounds.Height();
  // Nearest sampling of an empty picture would read outside it.
  if (src.Empty()) {
    return heddle::Error::Message("pixfmt: empty source image");
  }

  std::vector<size_t> column(static_cast<size_t>(width));
  for (int64_t x = 0; x < width; ++x) {
    column[x] = 4 * static_cast<size_t>(src_w == width ? x : x * src_w / width);
  }
  const uint32_t opaque = Opaque();
  const uint8_t opaque_top = static_cast<uint8_t>(opaque >> 24);
  const bool fast = Fast();
  const int n = bits_per_pixel / 8;

  for (int64_t y = y0; y < y1; ++y) {
    const int64_t sy = src_h == height ? y : y * src_h / height;
    const uint8_t* in = src.At(bounds.min.x, bounds.min.y + int(sy));
    uint8_t* out = dst.data() + static_cast<size_t>(y) * stride;
    if (fast) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = in + column[x];
        out[4 * x + 0] = p[2];
        out[4 * x + 1] = p[1];
        out[4 * x + 2] = p[0];
        out[4 * x + 3] = opaque_top;
      }
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = in + column[x];
      const uint32_t pixel = Pixel(p[0], p[1], p[2]);
      uint8_t* o = out + static_cast<size_t>(n) * x;
      for (int i = 0; i < n; ++i) {
        const int shift = 8 * (msb_first ? n - 1 - i : i);
        o[i] = static_cast<uint8_t>(pixel >> shift);
      }
    }
  }
  return {};
}

}  // namespace ui::native::pixfmt
