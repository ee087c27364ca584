// Reading UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace panel::gfx {

// The code point starting at s[i], advancing i past it. A malformed or truncated sequence yields
// U+FFFD and advances by one byte.
char32_t NextRune(std::string_view s, std::size_t& i);

}  // namespace panel::gfx
