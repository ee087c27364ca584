/*
 * Makes randomly chosen VST3 calls on a plug-in's component and processor, with valid and invalid
 * arguments, and checks each answer against what this plug-in is expected to give. The dice choose
 * the arguments, Begin names the call before it is made, and Expect or ExpectResult judges the
 * outcome. The setup and processing calls also record accepted settings in the Instance, and a
 * refused call leaves that record as it was.
 */
#include <cmath>
#include <memory>

#include "cli/stress/answer_checks.h"
#include "cli/stress/caller.h"

namespace cli::stress {

using vst3::kNoInterface;
using vst3::kNotImplemented;
using vst3::kResultFalse;
using vst3::kResultOk;

// Checks COM identity and reference counting from a randomly chosen interface pointer: whichever
// one is asked, the plug-in has to hand out the same pointer for a given interface.
void Caller::ReferenceCalls(Instance& in) {
  hostkit::Plugin& pl = *in.plugin;
  void* facets[] = {pl.Component(), pl.Processor(), pl.Controller(), pl.UnitInfo()};
  // UnitInfo may be null and stands last, so drawing from the first three entries leaves it out.
  void* facet = facets[dice_.Below(pl.UnitInfo() ? 4 : 3)];
  vst3::FUnknown* self = Unknown(facet);
  if (dice_.Chance(0.3)) {
    Begin("addRef/release");
    const uint32_t up = self->vtbl->addRef(self);
    const uint32_t down = self->vtbl->release(self);
    // The host already holds one reference, so addRef must give at least 2. The exact step down,
    // say 3 and then 2, holds only while nothing else changes the count between the two calls.
    Expect(up >= 2 && down == up - 1,
           "addRef gave " + std::to_string(up) + ", release then " + std::to_string(down));
    return;
  }
  struct Answer {
    const vst3::IID* iid;
    void* object;
    const char* name;
  };
  // A null object marks an interface the plug-in must not offer. The UnitInfo row becomes such a
  // row by itself when the plug-in has none.
  const Answer answers[] = {
      {&vst3::FUnknown_iid, pl.Component(), "FUnknown"},
      {&vst3::IPluginBase_iid, pl.Component(), "IPluginBase"},
      {&vst3::IComponent_iid, pl.Component(), "IComponent"},
      {&vst3::IAudioProcessor_iid, pl.Processor(), "IAudioProcessor"},
      {&vst3::IEditController_iid, pl.Controller(), "IEditController"},
      {&vst3::IUnitInfo_iid, pl.UnitInfo(), "IUnitInfo"},
      {&vst3::IMidiMapping_iid, nullptr, "IMidiMapping"},
      {&vst3::IEditController2_iid, nullptr, "IEditController2"},
      {&vst3::IConnectionPoint_iid, nullptr, "IConnectionPoint"},
      {&vst3::IPlugView_iid, nullptr, "IPlugView"},
      {&vst3::IBStream_iid, nullptr, "IBStream"},
  };
  const Answer& a = dice_.Pick(answers);
  Begin(std::string("queryInterface(") + a.name + ")");
  // Starts as a non-null dummy, so a refused query passes only if the plug-in itself wrote null to
  // the pointer.
  void* obj = reinterpret_cast<void*>(1);
  const auto r = self->vtbl->queryInterface(self, a.iid->bytes, &obj);
  ExpectResult(r, {a.object ? kResultOk : kNoInterface});
  Expect(obj == a.object, "handed out the wrong interface pointer");
  if (obj) {
    // A successful query adds a reference, which is given back here; the host's own must still
    // remain afterwards.
    const uint32_t left = Unknown(obj)->vtbl->release(Unknown(obj));
    Expect(left >= 1, "the count fell to " + std::to_string(left) + " while the host holds it");
  }
}

void Caller::BusCalls(Instance& in) {
  vst3::IComponent* c = in.plugin->Component();
  // Repeated entries make real buses likelier; 2, -1 and the largest integer are media types that
  // do not exist.
  static const int32_t kTypes[] = {vst3::kAudio, vst3::kAudio, vst3::kEvent, 2, -1, kIntMax};
  static const int32_t kDirs[] = {vst3::kInput, vst3::kOutput, vst3::kOutput, 2, -1};
  const int32_t type = dice_.Pick(kTypes), dir = dice_.Pick(kDirs);
  const std::string where = std::to_string(type) + ", " + std::to_string(dir);
  Begin("IComponent.getBusCount(" + where + ")");
  const int32_t count = c->vtbl->getBusCount(c, type, dir);
  Expect(count >= 0 && count <= 64, "bus count " + std::to_string(count));
  // The index may lie outside the range. With a count of 0, even a drawn index of 0 is invalid,
  // and getBusInfo then has to refuse it.
  const int32_t index = dice_.Index(count);
  switch (dice_.Below(3)) {
    case 0: {
      Begin("IComponent.getBusInfo(" + where + ", " + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::BusInfo>();
      const auto r = c->vtbl->getBusInfo(c, type, dir, index, info.get());
      const bool valid = index >= 0 && index < count;
      ExpectResult(r, {valid ? kResultOk : kResultFalse});
      // The record is judged only for a valid index, as a refused call promises nothing about its
      // contents.
      if (valid)
        Expect(info->mediaType == type && info->direction == dir && info->channelCount >= 0 &&
                   info->channelCount <= 64 && Terminated(info->name),
               "inconsistent bus record");
      break;
    }
    case 1: {
      // Activation is a byte, so values other than 0 and 1 are sent too.
      const uint8_t state =
          dice_.Pick({uint8_t(0), uint8_t(1), uint8_t(1), uint8_t(2), uint8_t(255)});
      Begin("IComponent.activateBus(" + where + ", " + std::to_string(index) + ", " +
            std::to_string(state) + ")");
      const auto r = c->vtbl->activateBus(c, type, dir, index, state);
      // The plug-in may refuse even an existing bus, but it may not accept one outside the count
      // it reported.
      ExpectResult(r, {kResultOk, kResultFalse});
      Expect(r != kResultOk || (index >= 0 && index < count), "accepted a bus that does not exist");
      break;
    }
    default: {
      Begin("IComponent.getRoutingInfo");
      vst3::RoutingInfo a{}, b{};
      ExpectResult(c->vtbl->getRoutingInfo(c, &a, &b), {kNotImplemented});
      break;
    }
  }
}

void Caller::Arrangements(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  if (dice_.Chance(0.5)) {
    static const vst3::SpeakerArrangement kKinds[] = {
        vst3::kStereo,
        vst3::kStereo,
        vst3::kMono,
        vst3::kEmpty,
        vst3::kSpeakerL | vst3::kSpeakerR | vst3::kSpeakerC,
        ~uint64_t(0)};
    vst3::SpeakerArrangement ins[3], outs[3];
    // Counts go up to the three entries each array holds. A count of 0 is sent with a null
    // pointer, so the plug-in must look at the count before it reads the array.
    const int32_t n_ins = dice_.Pick({0, 1, 1, 1, 2, 3}), n_outs = dice_.Pick({0, 1, 1, 1, 2, 3});
    // One entry in ten is random bits, a speaker set that need not match any known layout.
    for (auto& a : ins) a = dice_.Chance(0.9) ? dice_.Pick(kKinds) : dice_.Bits();
    for (auto& a : outs) a = dice_.Chance(0.9) ? dice_.Pick(kKinds) : dice_.Bits();
    Begin("IAudioProcessor.setBusArrangements(" + std::to_string(n_ins) + ", " +
          std::to_string(n_outs) + ")");
    // Either answer will do, since the plug-in may turn down a layout; any other result code is an
    // error.
    ExpectResult(p->vtbl->setBusArrangements(p, n_ins ? ins : nullptr, n_ins,
                                             n_outs ? outs : nullptr, n_outs),
                 {kResultOk, kResultFalse});
  } else {
    const int32_t dir = dice_.Pick({vst3::kInput, vst3::kOutput, 2, -1}), index = dice_.Index(1);
    Begin("IAudioProcessor.getBusArrangement(" + std::to_string(dir) + ", " +
          std::to_string(index) + ")");
    vst3::SpeakerArrangement arr = 0;
    ExpectResult(p->vtbl->getBusArrangement(p, dir, index, &arr), {kResultOk, kResultFalse});
  }
}

// Sends one setup and works out the expected answer from the rate alone: an odd block size, an
// unknown mode or 64-bit samples must not cause a refusal.
void Caller::SetupProcessing(Instance& in, double rate, int32_t block) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  if (dice_.Chance(0.03)) {
    Begin("IAudioProcessor.setupProcessing(null)");
    ExpectResult(p->vtbl->setupProcessing(p, nullptr), {kResultFalse});
    return;
  }
  // Process modes realtime (twice as often), prefetch, offline and one that does not exist.
  vst3::ProcessSetup setup{dice_.Pick({0, 0, 1, 2, 5}),
                           dice_.Chance(0.9) ? vst3::kSample32 : vst3::kSample64, block, rate};
  Begin("IAudioProcessor.setupProcessing(rate " + Str(rate) + ", block " + std::to_string(block) +
        ")");
  const auto r = p->vtbl->setupProcessing(p, &setup);
  // The processor takes every rate that is positive and finite as float32.
  const float as_float = float(rate);
  // NaN fails the first comparison and infinity the second. A rate such as 1e-50 is positive as a
  // double but becomes 0 as a float, so it has to be refused, whereas 1e-3 has to be taken.
  const bool rate_ok = as_float > 0 && std::isfinite(as_float);
  ExpectResult(r, {rate_ok ? kResultOk : kResultFalse});
  if (r != kResultOk) return;
  // A block of 0 or -5 is accepted with a good rate, but max_block then keeps its last positive
  // value while the rate is still updated.
  if (block > 0) in.max_block.store(block);
  in.rate.store(rate);
}

void Caller::SetActive(Instance& in, bool state) {
  vst3::IComponent* c = in.plugin->Component();
  // Any nonzero byte means true, so 2 and 0x81 must activate just as 1 does.
  const uint8_t arg = state ? dice_.Pick({uint8_t(1), uint8_t(1), uint8_t(2), uint8_t(0x81)}) : 0;
  Begin("IComponent.setActive(" + std::to_string(arg) + ")");
  ExpectResult(c->vtbl->setActive(c, arg), {kResultOk});
}

void Caller::SetProcessing(Instance& in, bool state) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  Begin(std::string("IAudioProcessor.setProcessing(") + (state ? "true" : "false") + ")");
  const auto r = p->vtbl->setProcessing(p, state ? 1 : 0);
  ExpectResult(r, {kResultOk, kResultFalse});
  // The flag follows only a change the plug-in accepted, so it does not claim a state that was
  // refused.
  if (r == kResultOk) in.processing.store(state);
}

void Caller::ProcessorQueries(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  vst3::IComponent* c = in.plugin->Component();
  switch (dice_.Below(5)) {
    case 0: {
      const int32_t size = dice_.Pick({vst3::kSample32, vst3::kSample64, 2, -1});
      Begin("IAudioProcessor.canProcessSampleSize(" + std::to_string(size) + ")");
      // Only 32-bit samples are supported: 64-bit gets the same refusal as the sizes that do not
      // exist.
      ExpectResult(p->vtbl->canProcessSampleSize(p, size),
                   {size == vst3::kSample32 ? kResultOk : kResultFalse});
      break;
    }
    case 1:
      Begin("IAudioProcessor.getLatencySamples/getTailSamples");
      // The two results are not judged; the calls only have to return.
      p->vtbl->getLatencySamples(p);
      p->vtbl->getTailSamples(p);
      break;
    case 2: {
      // I/O modes simple, advanced, offline processing, and two that do not exist.
      const int32_t mode = dice_.Pick({0, 1, 2, -7, kIntMax});
      Begin("IComponent.setIoMode(" + std::to_string(mode) + ")");
      ExpectResult(c->vtbl->setIoMode(c, mode), {kResultOk});
      break;
    }
    case 3: {
      Begin("IComponent.getControllerClassId");
      uint8_t cid[16] = {};
      // Component and controller are one object, as the queries in ReferenceCalls expect, so there
      // is no separate controller class to name.
      ExpectResult(c->vtbl->getControllerClassId(c, cid), {kNotImplemented});
      break;
    }
    default: {
      vst3::IEditController* e = in.plugin->Controller();
      Begin("IEditController.initialize/terminate");
      // These reach the shared object through its controller side while the instance stays in use,
      // and either call must still succeed.
      ExpectResult(dice_.Chance(0.5) ? e->vtbl->initialize(e, in.plugin->host_context().Unknown())
                                     : e->vtbl->terminate(e),
                   {kResultOk});
      break;
    }
  }
}

}  // namespace cli::stress
