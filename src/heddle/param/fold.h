// Case-insensitive comparison and blank trimming of UTF-8 option texts.
#pragma once

#include <string_view>

namespace heddle::param {

// Equal under simple case folding: Latin (ASCII, Latin-1, Extended-A), Greek, Cyrillic,
// Armenian and full-width Latin letters, with the usual odd members (Kelvin and Angstrom
// signs, long s, final sigma, sharp s, micro). Other characters and bytes that are not
// valid UTF-8 must match exactly.
bool EqualFold(std::string_view a, std::string_view b);

// Equal after lower-casing a: like EqualFold, except that a capital I with dot above in a
// also matches a plain i.
bool LowerEqualFold(std::string_view a, std::string_view b);

// The text without leading and trailing Unicode white space.
std::string_view TrimSpace(std::string_view text);

}  // namespace heddle::param
