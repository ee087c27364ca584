// The plain RGBA8 blender and its exact 8-bit arithmetic.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/internal/basics.h"

namespace raster::internal {

// a·b/255 rounded, for a, b in 0..255.
inline int Multiply(int a, int b) {
  const int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// p + (q − p)·a/255 rounded; signed, with arithmetic shifts.
inline int Lerp(int p, int q, int a) {
  const int t = (q - p) * a + 128 - (p > q ? 1 : 0);
  return p + (((t >> 8) + t) >> 8);
}

inline int Prelerp(int p, int q, int a) {
  return p + q - Multiply(p, a);
}

#if defined(__SSE2__)

// Multiply per 16-bit lane, for a and b in 0..255.
inline __m128i Multiply16(__m128i a, __m128i b) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Lerp of every byte of p towards the byte of q, alpha in every 16-bit lane. Lerp(p, q, a) equals
// p + Multiply(q − p, a) for q ≥ p and p − Multiply(p − q, a) otherwise, and those stay within
// unsigned 16 bits.
inline __m128i LerpBytes(__m128i p, __m128i q, __m128i alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i up = _mm_subs_epu8(q, p);
  const __m128i down = _mm_subs_epu8(p, q);
  const __m128i diff = _mm_or_si128(up, down);
  const __m128i m = _mm_packus_epi16(Multiply16(_mm_unpacklo_epi8(diff, zero), alpha),
                                     Multiply16(_mm_unpackhi_epi8(diff, zero), alpha));
  const __m128i rising = _mm_cmpeq_epi8(down, zero);
  return _mm_sub_epi8(_mm_add_epi8(p, _mm_and_si128(rising, m)), _mm_andnot_si128(rising, m));
}

// The colour with alpha 255 in every pixel: lerping an opaque pixel towards it keeps alpha 255.
inline __m128i OpaqueColour(Color c) {
  return _mm_set1_epi32(
      int(std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | 0xFF000000u));
}

#endif

// An opaque pixel stays opaque: premultiplying and demultiplying by 255 are exact, and the plain
// blend reduces to a lerp per channel with alpha, the colour's alpha times the cover.
inline void BlendOpaque(std::uint8_t* p, Color c, int alpha) {
#if defined(__SSE2__)
  std::int32_t px;
  std::memcpy(&px, p, 4);
  px = _mm_cvtsi128_si32(
      LerpBytes(_mm_cvtsi32_si128(px), OpaqueColour(c), _mm_set1_epi16(std::int16_t(alpha))));
  std::memcpy(p, &px, 4);
#else
  p[0] = std::uint8_t(Lerp(p[0], c.r, alpha));
  p[1] = std::uint8_t(Lerp(p[1], c.g, alpha));
  p[2] = std::uint8_t(Lerp(p[2], c.b, alpha));
#endif
}

// Blends colour c at the given cover into one pixel (R, G, B, A bytes).
inline void BlendPlain(std::uint8_t* p, Color c, unsigned cover) {
  if (cover == 255 && c.a == 255) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
    return;
  }
  const int alpha = Multiply(c.a, int(cover));
  if (alpha == 0) return;
  const int da = p[3];
  if (da == 255) {
    BlendOpaque(p, c, alpha);
    return;
  }
  const int r = Lerp(Multiply(p[0], da), c.r, alpha);
  const int g = Lerp(Multiply(p[1], da), c.g, alpha);
  const int b = Lerp(Multiply(p[2], da), c.b, alpha);
  const int a = Prelerp(da, alpha, alpha);
  p[3] = std::uint8_t(a);
  if (a == 0) {
    p[0] = p[1] = p[2] = 0;
  } else if (a < 255) {
    p[0] = std::uint8_t(std::min(255, r * 255 / a));
    p[1] = std::uint8_t(std::min(255, g * 255 / a));
    p[2] = std::uint8_t(std::min(255, b * 255 / a));
  } else {
    p[0] = std::uint8_t(r);
    p[1] = std::uint8_t(g);
    p[2] = std::uint8_t(b);
  }
}

}  // namespace raster::internal
