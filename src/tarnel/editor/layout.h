// The amp head's controls: six knobs, the model keys and the stereo switch, bound to the
// processor's eight parameters and painted by the AmpHead skin.
#pragma once

#include <array>
#include <string_view>

#include "panel/panelkit/panel.h"
#include "tarnel/control_table.h"
#include "tarnel/editor/amp_head_geometry.h"

namespace tarnel {
class AmpReadout;
}

namespace tarnel::editor {

struct Knob {
  Control control;
  std::string_view name;
};

// In panel order; knob i sits at KnobX(i).
inline constexpr std::array<Knob, kKnobCount> kKnobs = {{{Control::kDrive, "Drive"},
                                                         {Control::kBias, "Bias"},
                                                         {Control::kOutput, "Output"},
                                                         {Control::kHpfFrequency, "Frequency"},
                                                         {Control::kHpfResonance, "Resonance"},
                                                         {Control::kNoise, "Noise"}}};

// The displayed value of the model keys: the model number over 6.
double ModelValue(const AmpReadout& p, double normalized);
// The displayed value of the stereo switch: 1 for stereo, else 0.
double ProcessValue(const AmpReadout& p, double normalized);

// Title, size and the eight controls in order, with the amp head as skin. The readout
// must outlive the layout and everything built from it.
panel::panelkit::Layout Layout(const AmpReadout& p);

}  // namespace tarnel::editor
