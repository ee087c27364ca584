// One amplifier instance as the framework drives it.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>

#include "heddle/param/registry.h"
#include "heddle/plugin/processor.h"
#include "heddle/programs/program_list.h"
#include "tarnel/controls.h"
#include "tarnel/dsp/amp_core.h"
#include "tarnel/plain_values.h"
#include "tarnel/program_table.h"
#include "tarnel/programbank/bank.h"

namespace heddle::bus {
class Configuration;
}

namespace tarnel {

class AmpProcessor : public heddle::Processor {
 public:
  AmpProcessor();
  ~AmpProcessor() override;

  heddle::Error Initialize(double sample_rate, int32_t max_block_size) override;
  void ProcessAudio(heddle::process::Context& ctx) override;
  heddle::Error SetActive(bool active) override;
  heddle::bus::Configuration* GetBuses() override { return buses_.get(); }
  heddle::param::Registry* GetParameters() override { return &parameters_; }

  void AutomationParameterChanged(uint32_t id, double normalized) override;
  void ControllerParameterChanged(uint32_t id, double normalized) override;
  std::optional<heddle::programs::FactoryProgramList> FactoryPrograms() override;
  void ApplyFactoryProgram(int32_t index) override;
  bool HasCustomState() const override { return true; }
  heddle::Error SaveCustomState(heddle::state::Writer& w) override;
  heddle::Error LoadCustomState(heddle::state::Reader& r) override;

  dsp::Values Settings() const;
  uint32_t Flags() const { return core_.flags.load(); }
  double SampleRate() const { return core_.SampleRate(); }

 private:
  // Plain value of control c at its current normalized value.
  double Plain(Control c) const;
  void UpdateTrim(Control c, bool stereo, double plain);
  // The trim flags into their output parameter. Writers on two threads may race; whoever
  // writes last has read the flags after every change before it.
  void PublishFlags();

  heddle::param::Registry parameters_;
  std::unique_ptr<heddle::bus::Configuration> buses_;
  std::array<heddle::param::Parameter*, kControlCount> controls_{};
  heddle::param::Parameter* trim_flags_ = nullptr;
  heddle::param::Parameter* sample_rate_ = nullptr;
  PlainValues plain_;
  std::unique_ptr<programbank::Bank> bank_;
  dsp::AmpCore core_;
};

}  // namespace tarnel
