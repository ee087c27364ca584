// Text conversions for the STRING (Latin-1) clipboard target.
#pragma once

#include <string>
#include <string_view>

namespace ui::native {

// Each character below 256 becomes that byte; every other character and every invalid
// byte becomes '?'.
std::string Latin1FromUtF8(std::string_view utf8);
std::string Utf8FromLatin1(std::string_view latin1);

}  // namespace ui::native
