// Conversion between the UTF-16 fields of VST 3 records and UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hostkit {

// Reads up to `max_units` units or the first zero unit; unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(const char16_t* units, std::size_t max_units);

// Writes `text` zero-terminated into `capacity` units, cut so that no surrogate pair is
// split; invalid UTF-8 bytes become U+FFFD.
void Utf16FromUtf8(std::string_view text, char16_t* dst, std::size_t capacity);

}  // namespace hostkit
