// The plain RGBA8 blender and its exact 8-bit arithmetic.
#pragma once

#include <algorithm>
#include <cstdint>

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

// An opaque pixel stays opaque: premultiplying and demultiplying by 255 are exact, and the plain
// blend reduces to a lerp per channel with alpha, the colour's alpha times the cover.
inline void BlendOpaque(std::uint8_t* p, Color c, int alpha) {
  p[0] = std::uint8_t(Lerp(p[0], c.r, alpha));
  p[1] = std::uint8_t(Lerp(p[1], c.g, alpha));
  p[2] = std::uint8_t(Lerp(p[2], c.b, alpha));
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
