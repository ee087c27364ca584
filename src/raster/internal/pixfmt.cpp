#include "raster/internal/pixfmt.h"

#include <cstring>
#include <cwchar>

namespace raster::internal {

namespace {

static_assert(sizeof(wchar_t) == sizeof(Color), "wmemset fills whole pixels");

// wmemset is the C library's 32-bit fill: it picks the widest stores the processor has.
void FillRow(std::uint8_t* p, int len, Color c) {
  if (reinterpret_cast<std::uintptr_t>(p) % alignof(wchar_t) == 0) {
    wchar_t w;
    std::memcpy(&w, &c, sizeof w);
    std::wmemset(reinterpret_cast<wchar_t*>(p), w, std::size_t(len));
    return;
  }
  for (int i = 0; i < len; ++i, p += 4) std::memcpy(p, &c, 4);
}

#if defined(__SSE2__)

// Four pixels at once, if all four are opaque (else nothing is written and the answer is false).
bool BlendOpaque4(std::uint8_t* p, __m128i colour, __m128i alpha) {
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i opaque = _mm_cmpeq_epi8(d, _mm_set1_epi8(-1));
  if ((_mm_movemask_epi8(opaque) & 0x8888) != 0x8888) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), LerpBytes(d, colour, alpha));
  return true;
}

#endif

}  // namespace

void PixfmtRgba8::clear(Color c) {
  for (int y = 0; y < buffer_.Height(); ++y) FillRow(buffer_.Row(y), buffer_.Width(), c);
}

void PixfmtRgba8::BlendHline(int x, int y, int len, Color c, std::uint8_t cover) {
  if (c.a == 0) return;
  std::uint8_t* p = buffer_.Row(y) + 4 * x;
  if (cover == 255 && c.a == 255) {
    FillRow(p, len, c);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  if (len >= 4) {
    const __m128i colour = OpaqueColour(c);
    const __m128i alpha = _mm_set1_epi16(std::int16_t(Multiply(c.a, cover)));
    for (; i + 4 <= len; i += 4) {
      if (BlendOpaque4(p + 4 * i, colour, alpha)) continue;
      for (int k = i; k < i + 4; ++k) BlendPixel(p + 4 * k, c, cover);
    }
  }
#endif
  for (; i < len; ++i) BlendPixel(p + 4 * i, c, cover);
}

}  // namespace raster::internal
