// Text crossing the VST 3 boundary: fixed 8-bit fields and 128-unit UTF-16 fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vst3::wrapper {

// Copies UTF-8 into an n-byte field, never cutting a character, zero-filling the rest.
void CopyStringToChar8(char* dst, size_t n, std::string_view s);

// Writes s into a String128 with a terminator, never splitting a surrogate pair; units
// after the terminator are left as they were.
void PutString128(char16_t* dst, std::string_view s);

// UTF-8 of a String128 up to its first zero unit (all 128 without one); null reads as "".
std::string TakeString128(const char16_t* src);

}  // namespace vst3::wrapper
