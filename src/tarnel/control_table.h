// The amplifier's eight controls as plain data: their host parameter IDs, names, units, ranges,
// defaults and option names. Nothing here needs the framework or the editor, so build-time
// generators can read it as it is.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarnel {

// A control, by its host parameter ID.
enum class Control : std::uint32_t {
  kModel = 0,
  kDrive = 1,
  kBias = 2,
  kOutput = 3,
  kProcess = 4,
  kHpfFrequency = 5,
  kHpfResonance = 6,
  kNoise = 7,
};

inline constexpr int kControlCount = 8;
// The framework's program selector follows the controls.
inline constexpr std::uint32_t kProgramParameterId = 8;

// What the processor shows its editor that no control carries, as output parameters: the trim
// history (the flag bits), which decides the D.I. silence, and the sample rate the screen's
// curves need.
inline constexpr std::uint32_t kTrimFlagsId = 9;
inline constexpr std::uint32_t kSampleRateId = 10;
// The highest rate the amplifier runs at.
inline constexpr double kMaxSampleRate = 768000;

constexpr std::uint32_t Id(Control c) {
  return static_cast<std::uint32_t>(c);
}

// A control as the host sees it. The short name is the name; every control is continuous and
// automatable.
struct ControlDefinition {
  Control control;
  std::string_view name;
  std::string_view unit;  // empty when the control has none
  double min, max, default_plain;
  double log_factor;  // 0 for a linear mapping, else the curvature of a logarithmic one
};

inline constexpr std::array<ControlDefinition, kControlCount> kControlDefinitions = {{
    {Control::kModel, "Model", "", 0, 6, 0, 0},
    {Control::kDrive, "Drive", "S <> H", -100, 100, 0, 0},
    {Control::kBias, "Bias", "%", -100, 100, 0, 0},
    {Control::kOutput, "Output", "dB", -20, 20, 0, 0},
    {Control::kProcess, "Process", "", 0, 1, 0, 0},
    {Control::kHpfFrequency, "HPF Frequency", "Hz", 2, 20000, 100, 1000},
    {Control::kHpfResonance, "HPF Resonance", "%", 0, 100, 0, 0},
    {Control::kNoise, "Noise", "dB", -120, -20, -75, 0},
}};

constexpr const ControlDefinition& Definition(Control c) {
  return kControlDefinitions[Id(c)];
}

// Each row sits at its own ID.
static_assert([] {
  for (std::uint32_t id = 0; id < kControlDefinitions.size(); ++id)
    if (Id(kControlDefinitions[id].control) != id) return false;
  return true;
}());

// The options the Model and Process controls name, in value order. The two MB models end in an
// inch sign.
inline constexpr std::array<std::string_view, 7> kModelNames = {
    "D.I.", "Spkr Sim", "Radio", "MB 1\"", "MB 8\"", "4x12 ^", "4x12 >"};
inline constexpr std::array<std::string_view, 2> kProcessNames = {"MONO", "STEREO"};

}  // namespace tarnel
