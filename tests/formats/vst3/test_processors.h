// Small processors that the wrapper tests drive through the C tables.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/bus/configuration.h"
#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/processor.h"
#include "heddle/process/context.h"
#include "heddle/state/io.h"

namespace vst3test {

// What the processor saw in one ProcessAudio call.
struct Call {
  int num_samples = 0;
  size_t inputs = 0, outputs = 0;
  // Borrowed address of channel 0's samples during the call, null when that side has no channels.
  // It is for comparing addresses; nothing here keeps the samples alive afterwards.
  const float* first_input = nullptr;
  const float* first_output = nullptr;
  double a = 0, b = 0;  // normalized values of parameters 0 and 1
  int64_t project_time_samples = 0;
  double project_time_music = 0;
  int coalesced = 0, dropped = 0;
};

// Terminations of every recording processor, also of those already destroyed.
inline std::atomic<int> total_terminations{0};

// Stereo pass-through with two parameters; records every call into preallocated room.
class RecordingProcessor : public heddle::Processor {
 public:
  RecordingProcessor() : buses(heddle::bus::Stereo()) {
    // The recording methods append only while size is below capacity, so after this no push_back
    // reallocates, and pointers into these vectors stay valid while a test drives the processor.
    calls.reserve(100000);
    host_calls.reserve(100000);
    automation.reserve(100000);
    (void)registry.Add(
        {heddle::param::Continuous(0, "A").Build(), heddle::param::Continuous(1, "B").Build()});
  }
  heddle::Error Initialize(double rate, int32_t max_block) override {
    MaybeThrow("Initialize");
    // Stored before the refusal below, so a test can read the arguments of a refused call too. A
    // throw above leaves the earlier values.
    last_rate = rate;
    last_max_block = max_block;
    if (fail_initialize) return heddle::Errorf("refused %g", rate);
    return {};
  }
  void ProcessAudio(heddle::process::Context& ctx) override {
    // Throwing first means that a failed call leaves no Call behind and does not touch the output.
    MaybeThrow("ProcessAudio");
    Call c;
    c.num_samples = ctx.NumSamples();
    c.inputs = ctx.input.size();
    c.outputs = ctx.output.size();
    c.first_input = ctx.input.empty() ? nullptr : ctx.input[0].data();
    c.first_output = ctx.output.empty() ? nullptr : ctx.output[0].data();
    // Read during the call, so this is the value the registry holds when processing starts. The
    // constructor registers ids 0 and 1, and Find's result is used unchecked.
    c.a = registry.Find(0)->GetNormalized();
    c.b = registry.Find(1)->GetNormalized();
    c.project_time_samples = ctx.transport.project_time_samples;
    c.project_time_music = ctx.transport.project_time_music;
    c.coalesced = ctx.CoalescedParameterChanges();
    c.dropped = ctx.DroppedParameterChanges();
    // Once the reserved room is full, further calls are processed but not recorded.
    if (calls.size() < calls.capacity()) calls.push_back(c);
    // Copies as many channels as both sides have: with one input and two outputs, output 1 keeps
    // what it held. Each input channel must be at least as long as its output. Equal buffers are
    // fine, as each sample is written back to its own index.
    for (size_t ch = 0; ch < ctx.output.size() && ch < ctx.input.size(); ++ch)
      for (size_t i = 0; i < ctx.output[ch].size(); ++i) ctx.output[ch][i] = ctx.input[ch][i];
  }
  heddle::bus::Configuration* GetBuses() override { return &buses; }
  heddle::param::Registry* GetParameters() override { return &registry; }
  bool UsesTransport() const override { return true; }
  heddle::Error Terminate() override {
    ++terminations;
    // The member count goes away with the processor; this one survives it. It is never reset here,
    // so compare it with a value read beforehand.
    ++total_terminations;
    return {};
  }
  void AutomationParameterChanged(uint32_t id, double v) override {
    if (automation.size() < automation.capacity()) automation.push_back({id, v});
  }
  void ControllerParameterChanged(uint32_t, double) override {
    MaybeThrow("ControllerParameterChanged");
  }
  bool HasCustomState() const override { return custom_state; }
  heddle::Error SaveCustomState(heddle::state::Writer& w) override {
    MaybeThrow("SaveCustomState");
    const uint8_t chunk[3] = {1, 2, 3};
    return w.Write(chunk);
  }
  heddle::Error LoadCustomState(heddle::state::Reader& r) override {
    MaybeThrow("LoadCustomState");
    uint8_t chunk[3];
    // Takes as many bytes as SaveCustomState writes, but ignores their values: only the length and
    // read errors matter.
    return heddle::state::ReadExactly(r, chunk);
  }

  void ObserveHostCall(const heddle::HostCall& call) override {
    if (host_calls.size() < host_calls.capacity()) host_calls.push_back(call);
  }

  heddle::bus::Configuration buses;
  std::vector<heddle::HostCall> host_calls;
  heddle::param::Registry registry;
  std::vector<Call> calls;
  std::vector<std::pair<uint32_t, double>> automation;
  double last_rate = 0;
  int32_t last_max_block = 0;
  bool fail_initialize = false;
  bool custom_state = false;
  // A view, so the named text must outlive its use. The match is exact, and the default view
  // matches no hook.
  std::string_view throw_in;  // the hook that throws "boom"
  int terminations = 0;

 private:
  void MaybeThrow(std::string_view hook) const {
    if (hook == throw_in) throw std::runtime_error("boom");
  }
};

}  // namespace vst3test
