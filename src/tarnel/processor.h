// One amplifier instance as the framework drives it.
#pragma once

#include <array>
#include <atomic>
#include <memory>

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

inline constexpr int programCount = 2;
// Plain values of the factory programs in control order.
extern const std::array<std::array<double, controlCount>, programCount> programs;
extern const std::array<const char*, programCount> programNames;

class processor : public heddle::Processor,
                  public heddle::AutomationParameterProcessor,
                  public heddle::ControllerParameterProcessor,
                  public heddle::FactoryProgramProvider,
                  public heddle::StatefulProcessor,
                  public heddle::EditorProvider {
 public:
  processor();
  ~processor() override;

  heddle::Error Initialize(double sampleRate, int32_t maxBlockSize) override;
  void ProcessAudio(heddle::process::Context& ctx) override;
  heddle::Error SetActive(bool active) override;
  heddle::bus::Configuration* GetBuses() override { return buses.get(); }
  heddle::param::Registry* GetParameters() override { return &parameters; }
  int32_t GetLatencySamples() override { return 0; }
  int32_t GetTailSamples() override { return 0; }

  void AutomationParameterChanged(uint32_t id, double normalized) override;
  void ControllerParameterChanged(uint32_t id, double normalized) override;
  heddle::programs::FactoryProgramList FactoryPrograms() override;
  void ApplyFactoryProgram(int32_t index) override;
  heddle::Error SaveCustomState(heddle::state::Writer& w) override;
  heddle::Error LoadCustomState(heddle::state::Reader& r) override;
  // The amp head over this instance's parameters; null when the panel cannot be built.
  std::unique_ptr<heddle::editor::EditorView> CreateEditor(
      const heddle::editor::EditorContext& ctx) override;

  // Plain value of control id for a normalized value, exactly as the engine sees it.
  double plainAt(uint32_t id, double normalized) const;
  dsp::Values settings() const;
  uint32_t flags() const { return core.flags.load(); }
  double sampleRate() const { return core.sampleRate(); }
  // The snapshot the editor's screen compares and draws; reads only atomics.
  response::sounding heard() const;

 private:
  void updateTrim(uint32_t id, bool stereo, double plain);

  heddle::param::Registry parameters;
  std::unique_ptr<heddle::bus::Configuration> buses;
  std::array<heddle::param::Parameter*, controlCount> controls{};
  std::unique_ptr<programbank::Bank> bank;
  std::array<std::array<double, controlCount>, programCount> preset{};
  dsp::ampCore core;
};

}  // namespace tarnel
