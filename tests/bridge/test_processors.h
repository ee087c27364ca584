// Small processors that the interface tests drive through the C tables.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "heddle/bus/configuration.h"
#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/info.h"
#include "heddle/process/context.h"

namespace bridgetest {

// What the processor saw in one ProcessAudio call.
struct Call {
  int numSamples = 0;
  size_t inputs = 0, outputs = 0;
  // Addresses of the channel data, not copies: they let a test compare buffers, but may be read
  // through only while those buffers live. Null when there is no channel.
  const float* firstInput = nullptr;
  const float* firstOutput = nullptr;
  double a = 0, b = 0;  // normalized values of parameters 0 and 1
  int64_t projectTimeSamples = 0;
  double projectTimeMusic = 0;
  int coalesced = 0, dropped = 0;
};

// Terminations of every recording processor, also of those already destroyed.
inline std::atomic<int> totalTerminations{0};

// Stereo pass-through with two parameters; records every call into preallocated room.
class RecordingProcessor : public heddle::Processor,
                           public heddle::TerminatingProcessor,
                           public heddle::AutomationParameterProcessor,
                           public heddle::HostCallObserver {
 public:
  RecordingProcessor() : buses(heddle::bus::Stereo()) {
    // The recorders below add an entry only while size is under capacity. Once the room is used
    // up, further entries are dropped, so recording never allocates on the audio path.
    calls.reserve(100000);
    hostCalls.reserve(100000);
    automation.reserve(100000);
    (void)registry.Add({heddle::param::New(0, "A").Build(), heddle::param::New(1, "B").Build()});
  }
  heddle::Error Initialize(double rate, int32_t maxBlock) override {
    // Stored before the refusal, so a test can see the arguments of a failed call too. At 48000
    // the error reads "refused 48000".
    lastRate = rate;
    lastMaxBlock = maxBlock;
    if (failInitialize) return heddle::errorf("refused %g", rate);
    return {};
  }
  void ProcessAudio(heddle::process::Context& ctx) override {
    // Thrown before anything is recorded or copied, so a failed block leaves no entry in calls.
    if (throwInProcess) throw std::runtime_error("boom");
    Call c;
    c.numSamples = ctx.NumSamples();
    c.inputs = ctx.Input.size();
    c.outputs = ctx.Output.size();
    c.firstInput = ctx.Input.empty() ? nullptr : ctx.Input[0].data();
    c.firstOutput = ctx.Output.empty() ? nullptr : ctx.Output[0].data();
    // Find is not checked for null here; this relies on the constructor having registered IDs 0
    // and 1.
    c.a = registry.Find(0)->GetNormalized();
    c.b = registry.Find(1)->GetNormalized();
    c.projectTimeSamples = ctx.Transport.ProjectTimeSamples;
    c.projectTimeMusic = ctx.Transport.ProjectTimeMusic;
    c.coalesced = ctx.CoalescedParameterChanges();
    c.dropped = ctx.DroppedParameterChanges();
    if (calls.size() < calls.capacity()) calls.push_back(c);
    // Copies only channels present on both sides: with one input and two outputs, the second
    // output is left untouched. The inner loop runs to the output's length, so an input channel
    // must be at least as long.
    for (size_t ch = 0; ch < ctx.Output.size() && ch < ctx.Input.size(); ++ch)
      for (size_t i = 0; i < ctx.Output[ch].size(); ++i) ctx.Output[ch][i] = ctx.Input[ch][i];
  }
  heddle::Error SetActive(bool) override { return {}; }
  heddle::bus::Configuration* GetBuses() override { return &buses; }
  heddle::param::Registry* GetParameters() override { return &registry; }
  int32_t GetLatencySamples() override { return 0; }
  int32_t GetTailSamples() override { return 0; }
  heddle::Error Terminate() override {
    // The member counts for this object and disappears with it; the global one can still be read
    // after the final release.
    ++terminations;
    ++totalTerminations;
    return {};
  }
  void AutomationParameterChanged(uint32_t id, double v) override {
    if (automation.size() < automation.capacity()) automation.push_back({id, v});
  }

  void ObserveHostCall(const heddle::HostCall& call) override {
    if (hostCalls.size() < hostCalls.capacity()) hostCalls.push_back(call);
  }

  heddle::bus::Configuration buses;
  std::vector<heddle::HostCall> hostCalls;
  heddle::param::Registry registry;
  std::vector<Call> calls;
  std::vector<std::pair<uint32_t, double>> automation;
  double lastRate = 0;
  int32_t lastMaxBlock = 0;
  // Tests flip these two flags to make the next Initialize return an error or the next
  // ProcessAudio throw; they stay set until cleared.
  bool failInitialize = false;
  bool throwInProcess = false;
  int terminations = 0;
};

// The processor most recently created by the plug-in class below.
inline RecordingProcessor* lastCreated = nullptr;

// Each processor it creates belongs to the caller; the tests reach it through lastCreated.
class RecordingPlugin : public heddle::Plugin {
 public:
  std::unique_ptr<heddle::Processor> CreateProcessor() override {
    auto p = std::make_unique<RecordingProcessor>();
    // Taken before ownership passes to the caller. It does not keep the processor alive: it
    // dangles once that is destroyed, and the next creation overwrites it.
    lastCreated = p.get();
    return p;
  }
  heddle::Info GetInfo() override { return {"test.recording", "Recorder", "1", "Test", "Fx"}; }
};

}  // namespace bridgetest
