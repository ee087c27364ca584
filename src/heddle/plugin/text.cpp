/*
 * Converts text between UTF-8 and the fixed-size fields exchanged with a host. Both UTF-16
 * directions work on single code points: DecodeUtF8 feeds PutUtF16, and TakeUtF16 feeds
 * AppendUtF8. Malformed input turns into U+FFFD instead of failing, and text too long for its
 * field is cut at a character boundary.
 */
#include "heddle/plugin/text.h"

#include <cstring>

namespace heddle {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i], advancing i; invalid bytes give U+FFFD one at a time.
char32_t DecodeUtF8(std::string_view s, size_t& i) {
  unsigned char c = s[i];
  if (c < 0x80) {
    ++i;
    return c;
  }
  size_t len;
  char32_t cp;
  // Smallest code point that needs this length; the bytes C0 80 decode to 0, below 0x80, and are
  // refused as overlong.
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + len > s.size()) {
    // Only the lead byte is skipped, so the text resumes at once: E2 41 at the end gives U+FFFD,
    // then A.
    ++i;
    return kReplacement;
  }
  for (size_t k = 1; k < len; ++k) {
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return cp;
}

void AppendUtF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

void CopyStringToChar8(char* dst, size_t n, std::string_view s) {
  if (!dst || n == 0) return;
  size_t k = s.size();
  if (k > n - 1) {
    // Byte k is the first one dropped. While it is a continuation byte the cut lies inside a
    // character and moves back: the bytes 61 C3 A9 with n = 3 start at k = 2 and end at k = 1.
    k = n - 1;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
  }
  std::memcpy(dst, s.data(), k);
  std::memset(dst + k, 0, n - k);
}

void PutUtF16(char16_t* dst, std::string_view s, size_t n) {
  if (!dst || n == 0) return;
  std::u16string units;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = DecodeUtF8(s, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  size_t keep = units.size();
  if (keep > n - 1) {
    keep = n - 1;
    // A high surrogate in the last kept slot has lost its partner, so it goes too.
    if (keep >= 1 && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
  }
  std::memcpy(dst, units.data(), keep * sizeof(char16_t));
  dst[keep] = 0;
}

std::string TakeUtF16(const char16_t* src, size_t n) {
  std::string out;
  if (!src) return out;
  size_t len = 0;
  while (len < n && src[len] != 0) ++len;
  for (size_t i = 0; i < len; ++i) {
    char32_t u = src[i];
    // A pair counts only when both halves lie before len; a lone half becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < len && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
      AppendUtF8(out, 0x10000 + ((u - 0xD800) << 10) + (src[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtF8(out, kReplacement);
    } else {
      AppendUtF8(out, u);
    }
  }
  return out;
}

}  // namespace heddle
