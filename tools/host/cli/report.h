// Printing what the plug-in serves.
#pragma once

#include <cstdint>
#include <string>

#include "cli/edition.h"

namespace cli {

// At most six significant digits: "100", "0.256926", "2e+06".
std::string NumberText(double v);
// "0x8009 automate,list,program"
std::string ParamFlagsText(int32_t flags);
// id, title, short title, units, steps, minimum, maximum and default in plain units, the
// default normalized, flags, unit, current text.
void PrintParameterTable(Edition& plugin);

}  // namespace cli
