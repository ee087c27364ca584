// The amplifier's eight controls: ranges, defaults, host texts and parsers.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "heddle/param/parameter.h"

namespace tarnel {

inline constexpr int kControlCount = 8;
inline constexpr uint32_t kProgramParameterId = 8;

inline constexpr std::array<std::string_view, 7> kModelNames = {
    "D.I.", "Spkr Sim", "Radio", "MB 1\"", "MB 8\"", "4x12 ^", "4x12 >"};
inline constexpr std::array<std::string_view, 2> kProcessNames = {"MONO", "STEREO"};

// A plain value as the host reads it: float32, at most four significant digits.
std::string FormatPlain(double plain);

// Builds control `id` (0..7) at its default value.
std::shared_ptr<heddle::param::Parameter> MakeControl(uint32_t id);

}  // namespace tarnel
