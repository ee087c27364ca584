// The value texts printed under the amp head's knobs and on its keys.
#pragma once

#include <cstdint>
#include <string>

namespace tarnel::editor {

// plain rounded half away from zero to the given decimals, in the shortest fixed-point form;
// a negative zero prints as 0.
std::string Rounded(double plain, int decimals);

// The editor's text for control id at a plain value.
std::string ValueText(uint32_t id, double plain);

}  // namespace tarnel::editor
