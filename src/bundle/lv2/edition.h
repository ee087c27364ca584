// The amplifier's LV2 edition as plain data: the monitors through which its editor learns what
// no control carries (the trim history that decides the D.I. silence, and the sample rate the
// screen's curves need). The plug-in, its editor and the Turtle generator share it.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>

#include "formats/lv2/ports.h"

namespace tarnel::lv2edition {

inline constexpr size_t kTrimFlagsMonitor = 0;
inline constexpr size_t kSampleRateMonitor = 1;
inline constexpr std::array<lv2::wrapper::Monitor, 2> kMonitors = {{
    {"Trim Flags", 0, 15, true},
    {"Sample Rate", 0, FLT_MAX, false},
}};

}  // namespace tarnel::lv2edition
