// What the engine consumes from its processor: eight plain control values and flag bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnel::dsp {

// Plain control values in control-ID order (the processor's settings).
inline constexpr std::size_t valueCount = 8;
using Values = std::array<double, valueCount>;

// Positions in Values; they equal the control IDs.
inline constexpr std::size_t modelValue = 0;         // 0..6
inline constexpr std::size_t driveValue = 1;         // -100..100
inline constexpr std::size_t biasValue = 2;          // -100..100
inline constexpr std::size_t outputValue = 3;        // dB, -20..20
inline constexpr std::size_t processValue = 4;       // 0 mono .. 1 stereo
inline constexpr std::size_t hpfFrequencyValue = 5;  // Hz, 2..20000
inline constexpr std::size_t hpfResonanceValue = 6;  // %, 0..100
inline constexpr std::size_t noiseValue = 7;         // dB, -120..-20

// Processor flag bits. They record the order of past edits, so the engine's trim
// depends on them and not only on the current values.
inline constexpr uint32_t driveSoft = 1;
inline constexpr uint32_t driveWasSoft = 2;
inline constexpr uint32_t stereoTrim = 4;
inline constexpr uint32_t modelLatch = 8;

}  // namespace tarnel::dsp
