// The value texts printed under the amp head's knobs and on its keys.
#pragma once

#include <string>

#include "tarnel/control_table.h"

namespace tarnel::editor {

// plain rounded half away from zero to the given decimals, in the shortest fixed-point form;
// a negative zero prints as 0.
std::string Rounded(double plain, int decimals);

// The editor's text for control c at a plain value.
std::string ValueText(Control c, double plain);

}  // namespace tarnel::editor
