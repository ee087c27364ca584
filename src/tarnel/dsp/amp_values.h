// What the engine consumes from its processor: eight plain control values and flag bits.
#pragma once

#include <array>
#include <cstdint>

#include "tarnel/control_table.h"

namespace tarnel::dsp {

// Plain control values in control order (the processor's settings).
struct Values {
  std::array<double, kControlCount> plain{};

  double& operator[](Control c) { return plain[Id(c)]; }
  double operator[](Control c) const { return plain[Id(c)]; }
  bool operator==(const Values&) const = default;
};

// Processor flag bits. They record the order of past edits, so the engine's trim
// depends on them and not only on the current values.
inline constexpr uint32_t kDriveSoft = 1;
inline constexpr uint32_t kDriveWasSoft = 2;
inline constexpr uint32_t kStereoTrim = 4;
inline constexpr uint32_t kModelLatch = 8;

}  // namespace tarnel::dsp
