// Small pieces the call files share to describe calls and check answers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <type_traits>

#include "formats/vst3/abi.h"

namespace cli::stress {

// The units of a String128 field.
inline constexpr size_t kTextUnits = std::extent_v<vst3::String128>;

// Every digit, so that a report names the exact value.
inline std::string Str(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// The field holds its terminator.
inline bool Terminated(std::span<const char16_t> units) {
  for (char16_t u : units)
    if (u == 0) return true;
  return false;
}

// Equal, NaN included.
inline bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

inline vst3::FUnknown* Unknown(void* iface) {
  return static_cast<vst3::FUnknown*>(iface);
}

}  // namespace cli::stress
