// The amp head's controls: six knobs, the model keys and the stereo switch, bound to the
// processor's eight parameters and painted by the AmpHead skin.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "panel/panelkit/panel.h"

namespace tarnel {
class Processor;
}

namespace tarnel::editor {

inline constexpr int kEditorWidth = 768;
inline constexpr int kEditorHeight = 512;

struct Knob {
  uint32_t id;
  std::string_view name;
};

// In panel order; dial i sits at x = 93 + 116·i.
inline constexpr std::array<Knob, 6> kKnobs = {
    {{1, "Drive"}, {2, "Bias"}, {3, "Output"}, {5, "Frequency"}, {6, "Resonance"}, {7, "Noise"}}};

inline constexpr double KnobX(int i) {
  return 93 + 116.0 * i;
}

// The displayed value of the model keys: the model number over 6.
double ModelValue(const Processor& p, double normalized);
// The displayed value of the stereo switch: 1 for stereo, else 0.
double ProcessValue(const Processor& p, double normalized);

// Title, size and the eight controls in order, with the amp head as skin. The processor
// must outlive the layout and everything built from it.
panel::panelkit::Layout Layout(const Processor& p);

}  // namespace tarnel::editor
