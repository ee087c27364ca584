// The contract a plug-in implements. The first four functions are required; every other one
// has a default that stands for "this plug-in does not use it", so a processor overrides
// exactly what it offers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "heddle/core/error.h"
#include "heddle/programs/program_list.h"

namespace heddle {

namespace param {
class Registry;
}
namespace bus {
class Configuration;
}
namespace process {
class Context;
}
namespace state {
class Reader;
class Writer;
}  // namespace state

// One host call as a format reports it to the processor; method points at static text.
struct HostCall {
  std::string_view method;
  int64_t int_args[3] = {0, 0, 0};
  double float_arg = 0;
};

class Processor {
 public:
  virtual ~Processor() = default;

  // Prepares for a rate and largest block; called again at every setup.
  virtual Error Initialize(double sample_rate, int32_t max_block_size) = 0;
  // One (sub-)block: read ctx.input, write ctx.output. Runs on the audio thread.
  virtual void ProcessAudio(process::Context& ctx) = 0;
  virtual bus::Configuration* GetBuses() = 0;
  virtual param::Registry* GetParameters() = 0;

  virtual Error SetActive(bool /*active*/) { return {}; }
  // Before the processing flag changes; an error leaves the flag as it was.
  virtual Error SetProcessing(bool /*on*/) { return {}; }
  // Called until it succeeds once.
  virtual Error Terminate() { return {}; }
  virtual int32_t GetLatencySamples() { return 0; }
  virtual int32_t GetTailSamples() { return 0; }
  // Given once, after creation: call it whenever GetLatencySamples changes. A change made by
  // a state load is noticed without it.
  virtual void SetLatencyChangeNotifier(std::function<void()> /*notify*/) {}
  // Room for output events per block; less than 128 gives 128.
  virtual int OutputEventCapacity(int32_t /*max_block_size*/) { return 0; }

  // A host automation change was applied: finite values only, clamped to [0, 1].
  virtual void AutomationParameterChanged(uint32_t /*id*/, double /*normalized*/) {}
  // The host's controller set a value, clamped to [0, 1].
  virtual void ControllerParameterChanged(uint32_t /*id*/, double /*normalized*/) {}

  // Whether ProcessAudio reads the context's transport; without it a host may be told that it
  // need not fill the transport in.
  virtual bool UsesTransport() const { return false; }

  // Hosts are offered MIDI controller mapping only when this answers true.
  virtual bool MapsMidiControllers() const { return false; }
  // The parameter a MIDI controller drives, if any.
  virtual std::optional<uint32_t> MidiControllerAssignment(int32_t /*bus*/, int16_t /*channel*/,
                                                           int16_t /*controller*/) {
    return std::nullopt;
  }

  // The state blob carries a custom chunk only when this answers true.
  virtual bool HasCustomState() const { return false; }
  virtual Error SaveCustomState(state::Writer& /*w*/) { return {}; }
  virtual Error LoadCustomState(state::Reader& /*r*/) { return {}; }

  // A list becomes the program-change parameter, the host's program list and unit.
  virtual std::optional<programs::FactoryProgramList> FactoryPrograms() { return std::nullopt; }
  virtual void ApplyFactoryProgram(int32_t /*index*/) {}

  // Each host call, synchronously on the calling thread and before the call's own work.
  virtual void ObserveHostCall(const HostCall& /*call*/) {}
};

}  // namespace heddle
