// The two factory programs as plain data: names and plain values in control order. Nothing
// here needs the framework, so build-time generators read it as it is.
#pragma once

#include <array>

#include "tarnel/control_table.h"

namespace tarnel {

inline constexpr int kProgramCount = 2;
inline constexpr std::array<const char*, kProgramCount> kProgramNames = {"Tarnel", "High Gain"};
// Program 1's Output is the float32 nearest to 3.9.
inline constexpr std::array<std::array<double, kControlCount>, kProgramCount> kPrograms = {{
    {0, 0, 0, 0, 0, 100, 0, -75},
    {3, 43.5, 41, static_cast<double>(3.9f), 0, 565, 9, -75},
}};

}  // namespace tarnel
