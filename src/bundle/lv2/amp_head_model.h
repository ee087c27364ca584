// The amp head as the LV2 edition's editor shows it: its own copies of the eight controls,
// whose values follow the host's port events, and the trim flags and sample rate from the
// plug-in's monitors, read as the processor would answer them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "bundle/lv2/edition.h"
#include "formats/lv2/ui/ui_class.h"
#include "heddle/param/registry.h"
#include "tarnel/plain_values.h"
#include "tarnel/readout.h"

namespace tarnel::lv2edition {

class AmpHeadModel final : public lv2::wrapper::EditorModel, public AmpReadout {
 public:
  AmpHeadModel();

  heddle::param::Registry& Parameters() override { return parameters_; }
  void OtherPort(uint32_t index, float value) override;
  std::unique_ptr<heddle::editor::EditorView> CreateEditor(
      const heddle::editor::EditorContext& ctx) override;

  double PlainAt(Control c, double normalized) const override { return plain_.At(c, normalized); }
  // Until the monitors report, what every fresh instance holds: the model latch, and no
  // rate, which reads as 44100 Hz.
  response::Sounding Heard() const override;

 private:
  heddle::param::Registry parameters_;
  std::array<const heddle::param::Parameter*, kControlCount> controls_{};
  PlainValues plain_;
  std::array<uint32_t, kMonitors.size()> monitor_ports_{};
  uint32_t flags_;
  double rate_ = 0;
};

}  // namespace tarnel::lv2edition
