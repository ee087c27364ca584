/*
 * Converts one code point at a time and replaces malformed input instead of failing. Towards
 * UTF-8, surrogate pairs are joined before AppendUtf8 encodes them; towards UTF-16, DecodeUtf8
 * moves the caller's index and its result is written as one or two units.
 */
#include "hostkit/utf16.h"

#include <cstdint>

namespace hostkit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHigh(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Decodes one code point starting at text[i], advancing i; malformed input gives U+FFFD
// and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  int extra = 0;
  char32_t c = 0;
  // The smallest code point that needs this length; it rejects overlong forms such as C0 80, which
  // would decode to 0.
  char32_t min = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // Here the sequence runs past the end. Only its lead byte is consumed, so a final E2 82 gives
  // two replacements.
  if (i + extra >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return c;
}

}  // namespace

std::string Utf8FromUtf16(const char16_t* units, std::size_t max_units) {
  std::string out;
  if (!units) return out;
  for (std::size_t i = 0; i < max_units && units[i] != 0; ++i) {
    const char16_t u = units[i];
    // The bound comes before the look-ahead, so a high surrogate in the last permitted unit is
    // replaced, not paired.
    if (IsHigh(u) && i + 1 < max_units && IsLow(units[i + 1])) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

void Utf16FromUtf8(std::string_view text, char16_t* dst, std::size_t capacity) {
  if (!dst || capacity == 0) return;
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    const std::size_t need = c >= 0x10000 ? 2 : 1;
    // One unit stays reserved for the terminator. With capacity 3, two letters fit but a surrogate
    // pair after them does not, and the loop ends there so that no later, shorter character is
    // stored out of place.
    if (n + need > capacity - 1) break;
    if (need == 2) {
      dst[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      dst[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      dst[n++] = static_cast<char16_t>(c);
    }
  }
  dst[n] = 0;
}

}  // namespace hostkit
