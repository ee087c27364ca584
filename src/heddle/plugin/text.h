// Text crossing the boundary: fixed 8-bit fields and 128-unit UTF-16 fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace heddle {

// Copies UTF-8 into an n-byte field, never cutting a character, zero-filling the rest.
void CopyStringToChar8(char* dst, size_t n, std::string_view s);

// Writes s as UTF-16 into n units with a terminator, never splitting a surrogate pair.
void PutUtF16(char16_t* dst, std::string_view s, size_t n = 128);

// Reads up to the first zero unit (at most n) and returns UTF-8.
std::string TakeUtF16(const char16_t* src, size_t n = 128);

}  // namespace heddle
