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
#include "tarnel/programbank/bank.h"
#include "tarnel/response/sounding.h"

namespace heddle::bus {
class Configuration;
}

namespace tarnel {

inline constexpr int kProgramCount = 2;
// Plain values of the factory programs in control order.
extern const std::array<std::array<double, kControlCount>, kProgramCount> kPrograms;
extern const std::array<const char*, kProgramCount> kProgramNames;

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
  // The amp head over this instance's parameters; null when the panel cannot be built.
  std::unique_ptr<heddle::editor::EditorView> CreateEditor(
      const heddle::editor::EditorContext& ctx) override;

  // Plain value of control c for a normalized value, exactly as the engine sees it.
  double PlainAt(Control c, double normalized) const;
  dsp::Values Settings() const;
  uint32_t Flags() const { return core_.flags.load(); }
  double SampleRate() const { return core_.SampleRate(); }
  // The snapshot the editor's screen compares and draws; reads only atomics.
  response::Sounding Heard() const;

 private:
  // Plain value of control c at its current normalized value.
  double Plain(Control c) const;
  void UpdateTrim(Control c, bool stereo, double plain);

  heddle::param::Registry parameters_;
  std::unique_ptr<heddle::bus::Configuration> buses_;
  std::array<heddle::param::Parameter*, kControlCount> controls_{};
  std::unique_ptr<programbank::Bank> bank_;
  std::array<std::array<double, kControlCount>, kProgramCount> preset_{};
  dsp::AmpCore core_;
};

}  // namespace tarnel
