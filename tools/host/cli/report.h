// Printing what the plug-in serves.
#pragma once

#include <cstdint>
#include <string>

#include "hostkit/plugin.h"

namespace cli {

// "0x8009 automate,list,program"
std::string ParamFlagsText(int32_t flags);
// id, title, short title, units, steps, default, flags, unit, current text.
void PrintParameterTable(hostkit::Plugin& plugin);

}  // namespace cli
