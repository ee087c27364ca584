// The one UTF-8 / UTF-16 codec of the project. Header-only, so that the host tools can use it
// without linking the framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace heddle::utf {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point of the well-formed UTF-8 sequence at s[i], advancing i past it. A byte that
// does not start one (a stray continuation, an overlong form, a surrogate, a value beyond
// U+10FFFF, a sequence cut short) gives nothing and advances i by that one byte.
inline std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || i + length > s.size()) {
    ++i;
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += length;
  return code;
}

// As DecodeUtf8, with U+FFFD for each byte that starts no well-formed sequence.
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  return DecodeUtf8(s, i).value_or(kReplacement);
}

// Appends a code point below U+110000 that is not a surrogate.
inline void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

inline std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out += NextCodePoint(s, i);
  return out;
}

inline std::string Utf8(std::u32string_view codes) {
  std::string out;
  for (char32_t c : codes) AppendUtf8(out, c);
  return out;
}

inline bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Writes s as UTF-16 into dst with a terminating zero unit, keeping as many whole code points
// as fit (a surrogate pair is never split); units after the terminator are left as they were.
// Invalid bytes become U+FFFD. Returns the number of units written before the terminator.
inline std::size_t PutUtf16(std::span<char16_t> dst, std::string_view s) {
  if (dst.empty()) return 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = NextCodePoint(s, i);
    const std::size_t need = c >= 0x10000 ? 2 : 1;
    if (n + need > dst.size() - 1) break;
    if (need == 2) {
      dst[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      dst[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      dst[n++] = static_cast<char16_t>(c);
    }
  }
  dst[n] = 0;
  return n;
}

// UTF-8 of the units up to the first zero unit (or all of them); an unpaired surrogate
// becomes U+FFFD.
inline std::string TakeUtf16(std::span<const char16_t> src) {
  std::string out;
  std::size_t length = 0;
  while (length < src.size() && src[length] != 0) ++length;
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t u = src[i];
    if (IsHighSurrogate(u) && i + 1 < length && IsLowSurrogate(src[i + 1])) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (src[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace heddle::utf
