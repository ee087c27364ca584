#include "raster/internal/pixfmt.h"

#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Multiply per 16-bit lane, for a and b in 0..255.
__m128i Multiply16(__m128i a, __m128i b) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels at once, if all four are opaque (else nothing is written and the answer is false).
// Lerp(p, q, a) equals p + Multiply(q − p, a) for q ≥ p and p − Multiply(p − q, a) otherwise,
// which stays within unsigned 16 bits. The colour's alpha byte is 255, so alpha stays 255.
bool BlendOpaque4(std::uint8_t* p, __m128i colour, __m128i alpha) {
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i opaque = _mm_cmpeq_epi8(d, _mm_set1_epi8(-1));
  if ((_mm_movemask_epi8(opaque) & 0x8888) != 0x8888) return false;
  const __m128i up = _mm_subs_epu8(colour, d);
  const __m128i down = _mm_subs_epu8(d, colour);
  const __m128i diff = _mm_or_si128(up, down);
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_packus_epi16(Multiply16(_mm_unpacklo_epi8(diff, zero), alpha),
                                     Multiply16(_mm_unpackhi_epi8(diff, zero), alpha));
  const __m128i rising = _mm_cmpeq_epi8(down, zero);
  const __m128i out =
      _mm_sub_epi8(_mm_add_epi8(d, _mm_and_si128(rising, m)), _mm_andnot_si128(rising, m));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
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
    const __m128i colour = _mm_set1_epi32(
        int(std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | 0xFF000000u));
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
