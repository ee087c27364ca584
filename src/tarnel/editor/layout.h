// The amp head's controls: six knobs, the model keys and the stereo switch, bound to the
// processor's eight parameters and painted by the AmpHead skin.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "panel/panelkit/panel.h"
#include "tarnel/control_table.h"
#include "tarnel/editor/amp_head_geometry.h"

namespace tarnel {
class Readout;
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
double ModelValue(const Readout& p, double normalized);
// The displayed value of the stereo switch: 1 for stereo, else 0.
double ProcessValue(const Readout& p, double normalized);

// Title, size and the eight controls in order, with the amp head as skin.
panel::panelkit::Layout Layout(std::shared_ptr<const Readout> p, std::string title);

// The amp head over an instance's parameters, or null, after a line on stderr, when they are
// not the amplifier's or the panel cannot be built.
std::unique_ptr<heddle::editor::EditorView> MakeAmpHead(const heddle::editor::EditorContext& ctx,
                                                        const heddle::param::Registry& parameters,
                                                        std::string title);

}  // namespace tarnel::editor
