/*
 * Builds the editor's controls and notes which port index each monitor has, so that OtherPort can
 * sort later port values into trim flags and sample rate, which Heard returns with the current
 * control settings.
 */
#include "bundle/lv2/amp_head_model.h"

#include <algorithm>
#include <cmath>

#include "bundle/lv2/edition.h"
#include "formats/lv2/ports.h"
#include "panel/panelkit/view.h"
#include "tarnel/controls.h"
#include "tarnel/dsp/amp_values.h"
#include "tarnel/editor/layout.h"

namespace tarnel::lv2edition {

AmpHeadModel::AmpHeadModel() : flags_(dsp::kModelLatch) {
  for (const ControlDefinition& d : kControlDefinitions) {
    auto control = MakeControl(d.control);
    // The raw pointer outlives this loop's local, so it relies on the registry keeping the
    // control.
    controls_[Id(d.control)] = control.get();
    (void)parameters_.Add({control});
  }
  for (const lv2::wrapper::Port& p : lv2::wrapper::Ports(parameters_, nullptr, kMonitors))
    if (p.kind == lv2::wrapper::PortKind::kMonitor) monitor_ports_[p.monitor] = p.index;
}

void AmpHeadModel::OtherPort(uint32_t index, float value) {
  if (!std::isfinite(value)) return;
  // Clamping comes before the cast because converting a negative float to unsigned is undefined;
  // 20 becomes 15 and 3.7 becomes 3.
  if (index == monitor_ports_[kTrimFlagsMonitor])
    flags_ = static_cast<uint32_t>(std::clamp(value, 0.0f, 15.0f));
  else if (index == monitor_ports_[kSampleRateMonitor] && value >= 0)
    rate_ = value;
}

std::unique_ptr<heddle::editor::EditorView> AmpHeadModel::CreateEditor(
    const heddle::editor::EditorContext& ctx) {
  return panel::panelkit::PanelEditor(ctx, panel::panelkit::RegistrySource(parameters_),
                                      editor::Layout(*this));
}

response::Sounding AmpHeadModel::Heard() const {
  return {plain_.Settings(controls_), flags_, rate_ == 0 ? 44100 : rate_};
}

}  // namespace tarnel::lv2edition
