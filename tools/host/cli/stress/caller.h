// The random host calls of `tarnel-host stress`, each followed by the checks of what the
// plug-in may answer to it. The calls live by family in factory_calls.cpp,
// component_calls.cpp, state_calls.cpp, controller_calls.cpp, unit_calls.cpp and
// process_call.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/stress/blob_pool.h"
#include "cli/stress/dice.h"
#include "cli/stress/random_block.h"
#include "cli/stress/violation.h"
#include "hostkit/module.h"
#include "hostkit/plugin.h"

namespace cli::stress {

// One plug-in instance and what the host knows about it from the answers it got.
struct Instance {
  std::unique_ptr<hostkit::Plugin> plugin;
  std::atomic<bool> processing{false};   // the last accepted setProcessing was true
  std::atomic<int32_t> max_block{8192};  // of the last accepted setupProcessing
  std::atomic<double> rate{48000};       // likewise
  // Frames processed since anything but audio reached the instance. Right after a change
  // the output may ring far above its steady-state bound, as when filter coefficients step
  // while the filter states stay.
  std::atomic<int64_t> settled_frames{0};
};

struct Tally {
  std::atomic<uint64_t> calls{0}, process_calls{0}, processed_frames{0}, round_trips{0},
      instances{0};
};

// What the checks may count on besides the interface's own rules.
struct Rules {
  // Other callers use the same instances at the same time, so that no answer may be
  // checked against the one before.
  bool concurrent = false;
  // The largest |output| of an instance settled at an ordinary rate; without it any finite
  // output passes.
  std::optional<double> output_bound;
};

// Makes random calls on instances and checks each answer. One caller per thread; the
// instance, module, pool and tally may be shared.
class Caller {
 public:
  Caller(uint64_t seed, std::shared_ptr<hostkit::Module> module, BlobPool& pool, Tally& tally,
         Rules rules);

  Dice& dice() { return dice_; }

  std::unique_ptr<Instance> Create();
  // Plugin::Close, whose reference checks become violations.
  void Close(std::unique_ptr<Instance> instance);

  void FactoryCall();
  // Any call a host may make from its main thread, lifecycle and setup included.
  void AnyCall(Instance& in);
  // The calls a host makes from its UI thread while audio runs: controller and state.
  void ControllerCall(Instance& in);
  void Process(Instance& in);

  // The usual opening: initialize, handler, stereo buses, setup, active and processing.
  void BringUp(Instance& in, double rate, int32_t max_block);
  void BringDown(Instance& in);

 private:
  void Begin(std::string name);
  void Expect(bool ok, const std::string& what) const;
  void ExpectResult(int32_t result, std::initializer_list<int32_t> allowed) const;

  // The factory.
  void FactoryInfoCall(vst3::IPluginFactory* f);
  void ClassInfoCall(vst3::IPluginFactory* f);
  void FactoryQueryCall(vst3::IPluginFactory* f);
  void CreateInstanceCall(vst3::IPluginFactory* f);

  // The component and the processor.
  void Initialize(Instance& in);
  void Terminate(Instance& in);
  void ReferenceCalls(Instance& in);
  void BusCalls(Instance& in);
  void Arrangements(Instance& in);
  void SetupProcessing(Instance& in, double rate, int32_t block);
  void SetActive(Instance& in, bool state);
  void SetProcessing(Instance& in, bool state);
  void ProcessorQueries(Instance& in);

  // State.
  void GetState(Instance& in, bool controller_side);
  void SetState(Instance& in, int side);
  std::vector<uint8_t> BlobToLoad();
  void RoundTrip(const std::vector<uint8_t>& blob);

  // The controller and its units.
  void ParameterCalls(Instance& in);
  void ParameterInfoCall(vst3::IEditController* e, int32_t count);
  void SetNormalizedCall(vst3::IEditController* e, uint32_t id, bool known);
  void TextCalls(Instance& in);
  void StringByValueCall(vst3::IEditController* e, uint32_t id, bool known,
                         std::span<char16_t> units);
  void ValueByStringCall(vst3::IEditController* e, uint32_t id, bool known,
                         std::span<char16_t> units);
  void UnitCalls(Instance& in);
  void UnitInfoCall(vst3::IUnitInfo* u, bool null_out);
  void ProgramListInfoCall(vst3::IUnitInfo* u, bool null_out);
  void ProgramNameCall(vst3::IUnitInfo* u, bool null_out, std::span<char16_t> units);
  void ProgramExtrasCall(vst3::IUnitInfo* u, std::span<char16_t> units);
  void ViewCalls(Instance& in);
  void HandlerCall(Instance& in);

  // Audio.
  void CheckOutput(Instance& in, bool on, bool settled);

  Dice dice_;
  std::shared_ptr<hostkit::Module> module_;
  BlobPool& pool_;
  Tally& tally_;
  Rules rules_;
  std::string name_;
  RandomBlock block_;
};

}  // namespace cli::stress
