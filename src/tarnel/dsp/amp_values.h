// What the engine consumes from its processor: eight plain control values and flag bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnel::dsp {

// Plain control values in control-ID order (the processor's settings).
inline constexpr std::size_t kValueCount = 8;
using Values = std::array<double, kValueCount>;

// Positions in Values; they equal the control IDs.
inline constexpr std::size_t kModelValue = 0;         // 0..6
inline constexpr std::size_t kDriveValue = 1;         // -100..100
inline constexpr std::size_t kBiasValue = 2;          // -100..100
inline constexpr std::size_t kOutputValue = 3;        // dB, -20..20
inline constexpr std::size_t kProcessValue = 4;       // 0 mono .. 1 stereo
inline constexpr std::size_t kHpfFrequencyValue = 5;  // Hz, 2..20000
inline constexpr std::size_t kHpfResonanceValue = 6;  // %, 0..100
inline constexpr std::size_t kNoiseValue = 7;         // dB, -120..-20

// Processor flag bits. They record the order of past edits, so the engine's trim
// depends on them and not only on the current values.
inline constexpr uint32_t kDriveSoft = 1;
inline constexpr uint32_t kDriveWasSoft = 2;
inline constexpr uint32_t kStereoTrim = 4;
inline constexpr uint32_t kModelLatch = 8;

}  // namespace tarnel::dsp
