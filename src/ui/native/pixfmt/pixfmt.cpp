/*
 * Turns a rectangle of an RGBA picture into the bytes of an X image. Convert checks its arguments,
 * then takes one of three routes for each row: four-pixel SSE2 reordering, a plain reordering when
 * the fast layout is also scaled, or Pixel, which fits each channel to its mask. Everything
 * depends on the Visual's fields, so these must be filled in first.
 */
#include "ui/native/pixfmt/pixfmt.h"

#include <emmintrin.h>

#include <cstring>
#include <vector>

namespace ui::native::pixfmt {

// The lowest set bit is the unit, and mask / unit is the largest value the run holds. For mask
// 0xF800 and value 128 these are 0x800 and 31, so (31 * 128 + 127) / 255 = 16 lands as 0x8000. The
// 64-bit arithmetic keeps wide masks from overflowing.
uint32_t Channel(uint32_t mask, uint8_t value) {
  if (mask == 0) return 0;
  const uint64_t unit = mask & (~mask + 1);
  const uint64_t max = mask / unit;
  return static_cast<uint32_t>(((max * value + 127) / 255) * unit);
}

// Rounds the row up to whole pad units: 3 pixels of 24 bits are 72 bits, which a 32-bit pad makes
// 96, or 12 bytes.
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
                              int height, pixels::Rect area) const {
  if (bits_per_pixel != 8 && bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32) {
    return kErrFormat;
  }
  // The corners are checked before the size product, so a negative extent never reaches the cast.
  if (width < 0 || height < 0 || area.min.x < 0 || area.min.y < 0 || area.max.x > width ||
      area.max.y > height || area.min.x > area.max.x || area.min.y > area.max.y ||
      dst.size() < static_cast<size_t>(area.Height()) * Stride(area.Width())) {
    return heddle::Error::Message("pixfmt: destination too small");
  }
  const size_t stride = static_cast<size_t>(Stride(area.Width()));
  if (area.Empty()) return {};
  const pixels::Rect bounds = src.Bounds();
  const int64_t src_w = bounds.Width();
  const int64_t src_h = bounds.Height();
  // Nearest sampling of an empty picture would read outside it.
  if (src.Empty()) {
    return heddle::Error::Message("pixfmt: empty source image");
  }

  // Byte offsets of each area column's source pixel; the column map is needed only when scaling.
  const bool same_width = src_w == width;
  std::vector<size_t> column;
  if (!same_width) {
    column.resize(static_cast<size_t>(area.Width()));
    for (int x = area.min.x; x < area.max.x; ++x) {
      // x counts from the whole picture's left edge, not the area's, so a partial update picks the
      // same source pixels as a full one: 2 source columns over a width of 4 give 0, 0, 1, 1.
      column[static_cast<size_t>(x - area.min.x)] = 4 * static_cast<size_t>(x * src_w / width);
    }
  }
  const uint32_t opaque = Opaque();
  const uint32_t opaque_top = (opaque >> 24) << 24;
  const bool fast = Fast();
  const int n = bits_per_pixel / 8;

  for (int64_t y = area.min.y; y < area.max.y; ++y) {
    const int64_t sy = src_h == height ? y : y * src_h / height;
    const uint8_t* in = src.At(bounds.min.x, bounds.min.y + int(sy));
    uint8_t* out = dst.data() + static_cast<size_t>(y - area.min.y) * stride;
    if (fast && same_width) {
      // B, G, R and the opaque byte: one word per pixel, four at a time.
      int x = area.min.x;
      const __m128i low = _mm_set1_epi32(0xFF), middle = _mm_set1_epi32(0xFF00);
      const __m128i top = _mm_set1_epi32(static_cast<int>(opaque_top));
      for (; x + 4 <= area.max.x; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        // Read as a little-endian word, R is the low byte: bytes 11 22 33 44 load as 0x44332211
        // and leave as 0x112233 plus the opaque byte. Source alpha is dropped.
        const __m128i q = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16), _mm_and_si128(p, middle)),
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low), top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * (x - area.min.x)), q);
      }
      for (; x < area.max.x; ++x) {
        uint32_t p;
        std::memcpy(&p, in + 4 * x, 4);
        const uint32_t q = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) | opaque_top;
        std::memcpy(out + 4 * (x - area.min.x), &q, 4);
      }
      continue;
    }
    for (int x = area.min.x; x < area.max.x; ++x) {
      const uint8_t* p = in + (same_width ? 4 * static_cast<size_t>(x)
                                          : column[static_cast<size_t>(x - area.min.x)]);
      const uint32_t pixel = fast ? uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2] | opaque_top
                                  : Pixel(p[0], p[1], p[2]);
      uint8_t* o = out + static_cast<size_t>(n) * (x - area.min.x);
      for (int i = 0; i < n; ++i) {
        // With two bytes per pixel the shifts are 8 then 0 for msb_first, otherwise 0 then 8.
        const int shift = 8 * (msb_first ? n - 1 - i : i);
        o[i] = static_cast<uint8_t>(pixel >> shift);
      }
    }
  }
  return {};
}

}  // namespace ui::native::pixfmt
