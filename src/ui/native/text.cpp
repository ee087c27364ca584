/*
 * Converts strings between UTF-8 and Latin-1. Towards Latin-1, DecodeRune reports how many bytes
 * it used and that width drives the loop; an invalid byte counts as one, so decoding resumes at
 * the byte after it. Towards UTF-8 no input can fail.
 */
#include "ui/native/text.h"

#include <cstdint>

namespace ui::native {

namespace {

// The code point of the well-formed sequence at s[i], or -1 with width 1 for any byte
// that does not start one (stray continuations, overlongs, surrogates, beyond U+10FFFF).
int32_t DecodeRune(std::string_view s, size_t i, size_t* width) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t b0 = byte(0);
  *width = 1;
  if (b0 < 0x80) return b0;
  size_t n = 0;
  // Only the second byte's range depends on the lead byte; later ones may be anything from 0x80 to
  // 0xBF.
  uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return -1;
  }
  if (i + n > s.size()) return -1;
  if (byte(1) < lo || byte(1) > hi) return -1;
  // The mask leaves the lead byte's payload bits: for C3 A9, n is 2, 0xC3 & 0x1F is 3, and 3 << 6
  // | 0x29 gives 0xE9.
  int32_t r = b0 & (0x7F >> n);
  r = (r << 6) | (byte(1) & 0x3F);
  for (size_t k = 2; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return -1;
    r = (r << 6) | (byte(k) & 0x3F);
  }
  *width = n;
  return r;
}

}  // namespace

std::string Latin1FromUtF8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t width = 1;
    const int32_t r = DecodeRune(utf8, i, &width);
    out.push_back(r >= 0 && r < 256 ? static_cast<char>(r) : '?');
    i += width;
  }
  return out;
}

std::string Utf8FromLatin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() * 2);
  for (char c : latin1) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

}  // namespace ui::native
