// The amp head's controls: six knobs, the model keys and the stereo switch, bound to the
// processor's eight parameters and painted by the ampHead skin.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "panel/panelkit/panel.h"

namespace tarnel {
class processor;
}

namespace tarnel::editor {

inline constexpr int editorWidth = 768;
inline constexpr int editorHeight = 512;

struct knob {
  uint32_t id;
  std::string_view name;
};

// In panel order; dial i sits at x = 93 + 116·i.
inline constexpr std::array<knob, 6> knobs = {
    {{1, "Drive"}, {2, "Bias"}, {3, "Output"}, {5, "Frequency"}, {6, "Resonance"}, {7, "Noise"}}};

inline constexpr double knobX(int i) {
  return 93 + 116.0 * i;
}

// The displayed value of the model keys: the model number over 6.
double modelValue(const processor& p, double normalized);
// The displayed value of the stereo switch: 1 for stereo, else 0.
double processValue(const processor& p, double normalized);

// Title, size and the eight controls in order, with the amp head as skin. The processor
// must outlive the layout and everything built from it.
panel::panelkit::Layout layout(const processor& p);

}  // namespace tarnel::editor
