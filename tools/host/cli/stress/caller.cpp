/*
 * Drives a plug-in instance through checked host calls. Begin stores the call's name in name_ and
 * counts it, then Expect or ExpectResult judges the answer and throws a Violation starting with
 * that name, so Begin has to come before the call it describes. BringUp and BringDown run a fixed
 * lifecycle, while AnyCall and ControllerCall let dice_ choose. These four zero settled_frames
 * before they call the plug-in.
 */
#include "cli/stress/caller.h"

#include "hostkit/host_error.h"

namespace cli::stress {

using vst3::kResultFalse;
using vst3::kResultOk;

Caller::Caller(uint64_t seed, std::shared_ptr<hostkit::Module> module, BlobPool& pool, Tally& tally,
               Rules rules)
    : dice_(seed), module_(std::move(module)), pool_(pool), tally_(tally), rules_(rules) {}

void Caller::Begin(std::string name) {
  name_ = std::move(name);
  // Relaxed order is enough, as the increment only has to be atomic and publishes no other data.
  tally_.calls.fetch_add(1, std::memory_order_relaxed);
}

void Caller::Expect(bool ok, const std::string& what) const {
  if (!ok) throw Violation(name_ + ": " + what);
}

void Caller::ExpectResult(int32_t result, std::initializer_list<int32_t> allowed) const {
  for (int32_t a : allowed)
    if (result == a) return;
  std::string list;
  for (int32_t a : allowed) list += (list.empty() ? "" : " or ") + hostkit::ResultText(a);
  throw Violation(name_ + ": returned " + hostkit::ResultText(result) + ", expected " + list);
}

std::unique_ptr<Instance> Caller::Create() {
  Begin("IPluginFactory.createInstance");
  auto in = std::make_unique<Instance>();
  try {
    in->plugin = hostkit::Plugin::Create(module_);
  } catch (const hostkit::HostError& e) {
    // Turned into a Violation so that a failed creation is reported under the call's name like
    // other wrong answers.
    throw Violation(name_ + ": " + e.what());
  }
  // BringUp and BringDown use these pointers without a null test, so an instance lacking either
  // one must not get out of here.
  Expect(in->plugin->Processor() && in->plugin->Controller(),
         "the component serves no IAudioProcessor or IEditController");
  tally_.instances.fetch_add(1, std::memory_order_relaxed);
  return in;
}

// Takes ownership, so the Instance is destroyed after this call even when Close throws.
void Caller::Close(std::unique_ptr<Instance> in) {
  Begin("final release");
  try {
    in->plugin->Close();
  } catch (const hostkit::HostError& e) {
    throw Violation(name_ + ": " + e.what());
  }
}

// The order follows the VST 3 lifecycle: buses and setup are settled while the component is
// inactive, and processing starts only after activation. A refused step throws and leaves the
// instance at the stage it had reached.
void Caller::BringUp(Instance& in, double rate, int32_t max_block) {
  in.settled_frames.store(0);
  Initialize(in);
  vst3::IEditController* c = in.plugin->Controller();
  Begin("IEditController.setComponentHandler");
  ExpectResult(c->vtbl->setComponentHandler(c, in.plugin->Handler().Iface()), {kResultOk});
  vst3::IAudioProcessor* p = in.plugin->Processor();
  vst3::SpeakerArrangement stereo[1] = {vst3::kStereo};
  vst3::SpeakerArrangement stereo_out[1] = {vst3::kStereo};
  Begin("IAudioProcessor.setBusArrangements(stereo, stereo)");
  ExpectResult(p->vtbl->setBusArrangements(p, stereo, 1, stereo_out, 1), {kResultOk});
  SetupProcessing(in, rate, max_block);
  SetActive(in, true);
  SetProcessing(in, true);
}

// Undoes BringUp from the end: processing stops before deactivation, and the handler is withdrawn
// before terminate.
void Caller::BringDown(Instance& in) {
  in.settled_frames.store(0);
  SetProcessing(in, false);
  SetActive(in, false);
  vst3::IEditController* c = in.plugin->Controller();
  Begin("IEditController.setComponentHandler(null)");
  ExpectResult(c->vtbl->setComponentHandler(c, nullptr), {kResultOk});
  Terminate(in);
}

void Caller::Initialize(Instance& in) {
  vst3::IComponent* c = in.plugin->Component();
  // About one call in ten passes a null context. kResultFalse is accepted too, since AnyCall may
  // initialize a component that already is.
  const bool with_context = dice_.Chance(0.9);
  Begin(with_context ? "IComponent.initialize" : "IComponent.initialize(null)");
  ExpectResult(c->vtbl->initialize(c, with_context ? in.plugin->host_context().Unknown() : nullptr),
               {kResultOk, kResultFalse});
}

void Caller::Terminate(Instance& in) {
  vst3::IComponent* c = in.plugin->Component();
  Begin("IComponent.terminate");
  ExpectResult(c->vtbl->terminate(c), {kResultOk, kResultFalse});
}

void Caller::AnyCall(Instance& in) {
  in.settled_frames.store(0);
  // The cases set the weights: 10 to 19 fall to the default, so half of the numbers lead to
  // ControllerCall, and setupProcessing has two.
  switch (dice_.Below(20)) {
    case 0:
      Initialize(in);
      break;
    case 1:
      // The extra roll keeps terminate rare, so the other calls mostly meet an instance that was
      // not just shut down.
      if (dice_.Chance(0.3)) Terminate(in);
      break;
    case 2:
      ReferenceCalls(in);
      break;
    case 3:
      BusCalls(in);
      break;
    case 4:
      Arrangements(in);
      break;
    case 5:
    case 6: {
      SetupProcessing(in,
                      dice_.Chance(0.7) ? dice_.Pick({44100.0, 48000.0, 96000.0}) : dice_.OddRate(),
                      dice_.Chance(0.6) ? dice_.Pick({64, 512, 1024, 4096}) : dice_.OddBlock());
      break;
    }
    case 7:
      SetActive(in, dice_.Chance(0.7));
      break;
    case 8:
      SetProcessing(in, dice_.Chance(0.7));
      break;
    case 9:
      ProcessorQueries(in);
      break;
    default:
      ControllerCall(in);
      break;
  }
}

void Caller::ControllerCall(Instance& in) {
  // Needed although AnyCall has already done it, because this method is public and is also an
  // entry point of its own.
  in.settled_frames.store(0);
  switch (dice_.Below(11)) {
    case 0:
      GetState(in, false);
      break;
    case 1:
      GetState(in, true);
      break;
    case 2:
    case 3:
      SetState(in, dice_.Below(3));
      break;
    case 4:
    case 5:
      ParameterCalls(in);
      break;
    case 6:
    case 7:
      TextCalls(in);
      break;
    case 8:
      UnitCalls(in);
      break;
    case 9:
      ViewCalls(in);
      break;
    default:
      HandlerCall(in);
      break;
  }
}

}  // namespace cli::stress
