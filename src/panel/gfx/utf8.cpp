/*
 * Decodes one sequence by its lead byte, then checks the result; i must be below s.size() on
 * entry, since the lead byte is read unchecked.
 */
#include "panel/gfx/utf8.h"

namespace panel::gfx {

char32_t NextRune(std::string_view s, std::size_t& i) {
  constexpr char32_t kInvalid = 0xFFFD;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t rune = 0, least = 0;
  // C0, C1 and F5 upwards can start no valid sequence and fall through to the error branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, rune = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, rune = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, rune = lead & 0x07, least = 0x10000;
  } else {
    ++i;
    return kInvalid;
  }
  if (i + length > s.size()) {
    ++i;
    return kInvalid;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kInvalid;
    }
    // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
    rune = rune << 6 | (next & 0x3F);
  }
  // This rejects overlong forms such as E0 80 80, and surrogates.
  if (rune < least || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += length;
  return rune;
}

}  // namespace panel::gfx
