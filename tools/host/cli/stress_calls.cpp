/*
 * Makes randomly drawn VST 3 calls, with ordinary and odd arguments, and throws Violation when an
 * answer is not one the code allows. A step names itself with Begin, makes the call and checks the
 * answer with Expect or ExpectResult. The setup calls record rate, block size and processing state
 * in the Instance, and Process reads them to choose block lengths and to decide what the output
 * must look like. Blobs saved by GetState go into the shared pool, from which SetState loads them
 * whole or damaged. BringUp puts an instance into the processing state, and BringDown undoes its
 * steps in reverse.
 */
#include "cli/stress_calls.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "heddle/core/utf.h"
#include "hostkit/host_error.h"
#include "hostkit/memory_stream.h"

namespace cli::stress {
namespace {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kNotImplemented;
using vst3::kResultFalse;
using vst3::kResultOk;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// The longest block sent, beyond-the-maximum blocks included, and the channels per bus.
constexpr int32_t kMaxFrames = 1 << 17;
// One more than stereo, so Process can offer a three-channel bus; the sample buffer is sized for
// this many inputs and as many outputs.
constexpr int kMaxChannels = 3;
// Output samples are preset to this; a call that must not touch the output leaves it.
constexpr float kUntouched = 0.3125f;
// The engine's steady-state worst case: clipper 3.7 times the loudest cabinet (trim 1.1,
// comb 1 + 1.7 + 0.82), Output +20 dB, the soft-drive boost of up to 150.55, 2 for the
// stereo trim, and a final high-pass whose impulse response sums to at most 2: about 86000.
constexpr float kOutputBound = 1e5f;
// When the bound applies: settled this long, at an ordinary sample rate.
constexpr int64_t kSettleFrames = 1 << 16;
// A NaN fails both comparisons and counts as not ordinary. A rate of 384000 can be set up and run,
// but the output bound is then not applied.
bool OrdinaryRate(double rate) {
  return rate >= 8000 && rate <= 192000;
}

// Seventeen significant digits are enough to read the same double back, so a value in a report can
// be replayed exactly. The longest such text has 24 characters and fits the buffer.
std::string Str(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// Looks at no more than n units, so a field without a terminator is reported instead of being read
// past its end.
bool Terminated(const char16_t* units, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (units[i] == 0) return true;
  return false;
}

// NaN compares unequal to itself, so two NaNs need their own test. Zero and minus zero count as
// the same.
bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Holds for interface pointers because the method table of each VST 3 interface begins with the
// three FUnknown methods.
vst3::FUnknown* Unknown(void* iface) {
  return static_cast<vst3::FUnknown*>(iface);
}

// "id=value ..." of every parameter, for a report that can be understood without a replay.
std::string ParameterValues(Instance& in) {
  // Indexes serve as ids here, which holds for this plug-in. The values are read when the report
  // is made, after the failing call, so with other threads running they may no longer be the ones
  // that call used.
  vst3::IEditController* e = in.plugin->Controller();
  std::string text;
  for (int32_t id = 0; id < e->vtbl->getParameterCount(e); ++id)
    text += (text.empty() ? "" : " ") + std::to_string(id) + "=" +
            Str(e->vtbl->getParamNormalized(e, uint32_t(id)));
  return text;
}

}  // namespace

// Seven draws in ten come from Unit(). The rest come from the table, which holds the ends of the
// range, values outside it, NaN, both infinities, the smallest positive double and the last double
// below 1.
double Dice::OddNormalized() {
  static const double kOdd[] = {0.0,  1.0,   0.5,   -0.25,   1.5,      kNaN,
                                kInf, -kInf, 1e300, -1e-300, 4.9e-324, 0.9999999999999999};
  return Chance(0.7) ? Unit() : Pick(kOdd);
}

// About 85 draws in 100 are an id below count; the rest are split between the table and raw random
// bits. Either of those can still hit a real id, for example 9 once count exceeds 9, so callers
// compare the result with count instead of assuming it unknown.
uint32_t Dice::ParameterId(int32_t count) {
  static const uint32_t kUnknownIds[] = {9, 42, 0xFFFFFFFFu, 0x7FFFFFFFu, 1000};
  if (Chance(0.85)) return uint32_t(Below(count));
  return Chance(0.5) ? Pick(kUnknownIds) : uint32_t(Bits());
}

// Three draws in four are below count, one in eight is count itself, the first index past the end,
// and one in eight is far outside. Callers work out validity from the index they get.
int32_t Dice::Index(int32_t count) {
  static const int32_t kOdd[] = {-1, kIntMin, kIntMax, 1 << 20};
  if (Chance(0.75)) return Below(count);
  if (Chance(0.5)) return count;
  return Pick(kOdd);
}

// Memory stays bounded: after 64 blobs each new one replaces slot 64 / 2 = 32. The other 63 slots
// keep their early blobs, and the newest is always at slot 32. The lock lets callers on several
// threads share the pool.
void BlobPool::Add(std::vector<uint8_t> blob) {
  std::lock_guard lock(mu_);
  if (blobs_.size() < 64)
    blobs_.push_back(std::move(blob));
  else
    blobs_[blobs_.size() / 2] = std::move(blob);
}

// Returns a copy, so the caller can damage it without changing the pool or holding the lock. An
// empty pool gives an empty blob, which SetState does not treat as a saved one.
std::vector<uint8_t> BlobPool::Any(Dice& dice) const {
  std::lock_guard lock(mu_);
  if (blobs_.empty()) return {};
  return blobs_[size_t(dice.Below(int32_t(blobs_.size())))];
}

// The sample buffer holds 131072 * 3 * 2 = 786432 floats, inputs in the first half and outputs in
// the second. It and the host lists are made once and reused by every block.
Caller::Caller(uint64_t seed, std::shared_ptr<hostkit::Module> module, BlobPool& pool, Tally& tally,
               bool concurrent)
    : dice_(seed),
      module_(std::move(module)),
      pool_(pool),
      tally_(tally),
      concurrent_(concurrent),
      audio_(size_t(kMaxFrames) * kMaxChannels * 2),
      changes_(16, 48, hostkit::PointOrder::kAsAdded),
      events_(512),
      out_events_(256) {}

// Has to run before the call it names: the checks prefix their message with name_, so a stale name
// would blame the previous call. Relaxed order is enough because the tally is a plain count that
// guards no other data.
void Caller::Begin(std::string name) {
  name_ = std::move(name);
  tally_.calls.fetch_add(1, std::memory_order_relaxed);
}

// The message is composed by the caller even when ok holds. Process therefore tests a sample first
// and builds its long message only for one that failed.
void Caller::Expect(bool ok, const std::string& what) const {
  if (!ok) throw Violation(name_ + ": " + what);
}

// The first match returns; otherwise the message lists every allowed result, joined by "or".
void Caller::ExpectResult(int32_t result, std::initializer_list<int32_t> allowed) const {
  for (int32_t a : allowed)
    if (result == a) return;
  std::string list;
  for (int32_t a : allowed) list += (list.empty() ? "" : " or ") + hostkit::ResultText(a);
  throw Violation(name_ + ": returned " + hostkit::ResultText(result) + ", expected " + list);
}

// Of these, 0, -1, NaN and infinity have to be refused by setupProcessing, while 1e-3 and 384000
// have to be accepted.
double Caller::OddRate() {
  static const double kRates[] = {22050, 44100, 48000, 96000, 192000, 1e-3,
                                  kNaN,  0,     -1,    8000,  384000, kInf};
  return dice_.Pick(kRates);
}

// A block of 0 or -5 does not make the setup fail; SetupProcessing just does not record it as the
// maximum.
int32_t Caller::OddBlock() {
  static const int32_t kBlocks[] = {0, 1, 7, 64, 512, 4096, 8192, 100000, -5};
  return dice_.Pick(kBlocks);
}

// ---- instances -------------------------------------------------------------------------

std::unique_ptr<Instance> Caller::Create() {
  Begin("IPluginFactory.createInstance");
  auto in = std::make_unique<Instance>();
  try {
    in->plugin = hostkit::Plugin::Create(module_);
  } catch (const hostkit::HostError& e) {
    throw Violation(name_ + ": " + e.what());
  }
  // Later calls use these two pointers without a test, so a missing one has to stop here. The unit
  // interface is not demanded, and its users check for null.
  Expect(in->plugin->Processor() && in->plugin->Controller(),
         "the component serves no IAudioProcessor or IEditController");
  tally_.instances.fetch_add(1, std::memory_order_relaxed);
  return in;
}

// Takes ownership, so the Instance is destroyed when this returns or throws. Closing the plug-in
// by name first lets a HostError be reported as a Violation.
void Caller::Close(std::unique_ptr<Instance> in) {
  Begin("final release");
  try {
    in->plugin->Close();
  } catch (const hostkit::HostError& e) {
    throw Violation(name_ + ": " + e.what());
  }
}

// The order matters: the bus layout and processing setup are fixed while the component is
// inactive, then it is activated, then processing starts. The steps keep some chance in them:
// Initialize may pass a null context, and about 3 setups in 100 pass null, which leaves the rate
// and maximum block recorded earlier.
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

void Caller::BringDown(Instance& in) {
  in.settled_frames.store(0);
  // Processing stops before the component is deactivated, and the handler is taken away before
  // terminate so that the plug-in no longer refers to the host's object.
  SetProcessing(in, false);
  SetActive(in, false);
  vst3::IEditController* c = in.plugin->Controller();
  Begin("IEditController.setComponentHandler(null)");
  ExpectResult(c->vtbl->setComponentHandler(c, nullptr), {kResultOk});
  Terminate(in);
}

void Caller::Initialize(Instance& in) {
  vst3::IComponent* c = in.plugin->Component();
  const bool with_context = dice_.Chance(0.9);
  Begin(with_context ? "IComponent.initialize" : "IComponent.initialize(null)");
  // kResultFalse is allowed because AnyCall can initialize an instance that is already
  // initialized.
  ExpectResult(c->vtbl->initialize(c, with_context ? in.plugin->host_context().Unknown() : nullptr),
               {kResultOk, kResultFalse});
}

void Caller::Terminate(Instance& in) {
  vst3::IComponent* c = in.plugin->Component();
  Begin("IComponent.terminate");
  // kResultFalse is allowed because the random sequence can terminate an instance twice or before
  // it was initialized.
  ExpectResult(c->vtbl->terminate(c), {kResultOk, kResultFalse});
}

// ---- the factory ------------------------------------------------------------------------

void Caller::FactoryCall() {
  // Needs no Instance, only the module. The five cases are drawn evenly, and the default case is
  // the one that creates objects.
  vst3::IPluginFactory* f = module_->Factory();
  switch (dice_.Below(5)) {
    case 0: {
      Begin("IPluginFactory.getFactoryInfo");
      vst3::PFactoryInfo info{};
      ExpectResult(f->vtbl->getFactoryInfo(f, &info), {kResultOk});
      // memchr stops at the field's size, so a missing terminator is found without reading into
      // the next field.
      Expect(memchr(info.vendor, 0, sizeof info.vendor) && memchr(info.url, 0, sizeof info.url) &&
                 memchr(info.email, 0, sizeof info.email),
             "a text field lacks its terminator");
      break;
    }
    case 1: {
      const int32_t count = f->vtbl->countClasses(f);
      const int32_t index = dice_.Index(count);
      Begin("IPluginFactory.getClassInfo(" + std::to_string(index) + ")");
      vst3::PClassInfo info{};
      const auto r = f->vtbl->getClassInfo(f, index, &info);
      const bool valid = index >= 0 && index < count;
      // With one class, index 0 must succeed, and 1, -1 or any other index must give kResultFalse.
      ExpectResult(r, {valid ? kResultOk : kResultFalse});
      if (valid)
        Expect(std::strcmp(info.category, hostkit::kAudioModuleClass) == 0 &&
                   memchr(info.name, 0, sizeof info.name),
               "bad category or unterminated name");
      break;
    }
    case 2: {
      static const vst3::IID* iids[] = {&vst3::FUnknown_iid, &vst3::IPluginFactory_iid,
                                        &vst3::IPluginFactory2_iid, &vst3::IPluginFactory3_iid,
                                        &vst3::IComponent_iid};
      const vst3::IID* iid = dice_.Pick(iids);
      Begin("IPluginFactory.queryInterface");
      // Starts as a non-null dummy, so a null found after a refusal proves that the factory
      // cleared the pointer itself.
      void* obj = reinterpret_cast<void*>(1);
      const auto r = f->vtbl->queryInterface(f, iid->bytes, &obj);
      // The factory is expected to serve just these two; the newer factory interfaces and
      // IComponent have to be refused with a null pointer.
      const bool ours = iid == &vst3::FUnknown_iid || iid == &vst3::IPluginFactory_iid;
      ExpectResult(r, {ours ? kResultOk : kNoInterface});
      Expect(ours ? obj == f : obj == nullptr, "wrong object handed out");
      if (ours) {
        // The successful query added a reference that must be given back. The module still holds
        // the factory, so at least one reference has to remain.
        const uint32_t left = f->vtbl->release(f);
        Expect(left >= 1, "the factory's count fell to " + std::to_string(left));
      }
      break;
    }
    default: {
      const auto classes = module_->Classes();
      hostkit::ClassID cid = classes.at(0).cid;
      const bool wrong_class = dice_.Chance(0.3);
      // The mask is between 1 and 255, never 0, so the XOR always changes the chosen byte and the
      // id no longer equals the first class's id.
      if (wrong_class) cid[size_t(dice_.Below(16))] ^= uint8_t(1 + dice_.Below(255));
      static const vst3::IID* iids[] = {
          &vst3::IComponent_iid,   &vst3::IAudioProcessor_iid,  &vst3::IEditController_iid,
          &vst3::FUnknown_iid,     &vst3::IPluginBase_iid,      &vst3::IUnitInfo_iid,
          &vst3::IMidiMapping_iid, &vst3::IEditController2_iid, &vst3::IConnectionPoint_iid};
      const vst3::IID* iid = dice_.Pick(iids);
      // Both parts must fit: an unknown class is refused even for an interface that the real class
      // serves.
      const bool served = !wrong_class && iid != &vst3::IMidiMapping_iid &&
                          iid != &vst3::IEditController2_iid && iid != &vst3::IConnectionPoint_iid;
      Begin(std::string("IPluginFactory.createInstance(") +
            (wrong_class ? "unknown class" : "Tarnel") + ")");
      void* obj = reinterpret_cast<void*>(1);
      const bool null_obj = dice_.Chance(0.05);
      const auto r = f->vtbl->createInstance(f, reinterpret_cast<const char*>(cid.data()),
                                             reinterpret_cast<const char*>(iid->bytes),
                                             null_obj ? nullptr : &obj);
      // A null destination has to give kInvalidArgument whatever the class and interface, so it is
      // checked before served is considered.
      if (null_obj) {
        ExpectResult(r, {kInvalidArgument});
        break;
      }
      ExpectResult(r, {served ? kResultOk : kNoInterface});
      Expect(served ? obj != nullptr : obj == nullptr, "wrong object handed out");
      // A new object starts with the single reference handed to the caller, so one release has to
      // bring the count to 0. The object is released without ever being initialized.
      if (served) {
        const uint32_t left = Unknown(obj)->vtbl->release(Unknown(obj));
        Expect(left == 0, "a fresh instance still counts " + std::to_string(left) +
                              " references after its only release");
      }
      break;
    }
  }
}

// ---- calls on one instance ----------------------------------------------------------

void Caller::AnyCall(Instance& in) {
  // Any of these calls may disturb the sound, so the count of settled frames starts over and
  // Process drops its level bound until enough undisturbed frames have passed.
  in.settled_frames.store(0);
  // Cases 0 to 9 take half of the 20 draws and ControllerCall takes the other half. Terminate also
  // needs its own 0.3, so it runs in about 1.5 calls of 100, which leaves instances initialized
  // for longer stretches.
  switch (dice_.Below(20)) {
    case 0:
      Initialize(in);
      break;
    case 1:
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
      SetupProcessing(in, dice_.Chance(0.7) ? dice_.Pick({44100.0, 48000.0, 96000.0}) : OddRate(),
                      dice_.Chance(0.6) ? dice_.Pick({64, 512, 1024, 4096}) : OddBlock());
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
      // The draw picks the entry point: 0 is the component's setState, 1 the controller's
      // setComponentState, 2 the controller's setState.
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

void Caller::ReferenceCalls(Instance& in) {
  hostkit::Plugin& pl = *in.plugin;
  void* facets[] = {pl.Component(), pl.Processor(), pl.Controller(), pl.UnitInfo()};
  // The unit interface stands last in the array, so drawing from the first three leaves it out
  // when it is null.
  void* facet = facets[dice_.Below(pl.UnitInfo() ? 4 : 3)];
  vst3::FUnknown* self = Unknown(facet);
  if (dice_.Chance(0.3)) {
    Begin("addRef/release");
    const uint32_t up = self->vtbl->addRef(self);
    const uint32_t down = self->vtbl->release(self);
    // The host already holds a reference, so addRef must give at least 2. From a count of 1 the
    // pair gives 2 and then 1.
    Expect(up >= 2 && down == up - 1,
           "addRef gave " + std::to_string(up) + ", release then " + std::to_string(down));
    return;
  }
  struct Answer {
    const vst3::IID* iid;
    void* object;
    const char* name;
  };
  // The same answers hold whichever facet is asked, so a query for FUnknown through the processor
  // or the controller must also give the component's pointer. A null object marks an interface
  // that has to be refused.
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
  void* obj = reinterpret_cast<void*>(1);
  const auto r = self->vtbl->queryInterface(self, a.iid->bytes, &obj);
  ExpectResult(r, {a.object ? kResultOk : kNoInterface});
  // For a refused interface this also requires that the dummy value 1 was replaced by null.
  Expect(obj == a.object, "handed out the wrong interface pointer");
  // The query added a reference; giving it back keeps the instance from outliving its final
  // release. The host's own reference means that the count cannot reach 0 here.
  if (obj) {
    const uint32_t left = Unknown(obj)->vtbl->release(Unknown(obj));
    Expect(left >= 1, "the count fell to " + std::to_string(left) + " while the host holds it");
  }
}

void Caller::BusCalls(Instance& in) {
  vst3::IComponent* c = in.plugin->Component();
  static const int32_t kTypes[] = {vst3::kAudio, vst3::kAudio, vst3::kEvent, 2, -1, kIntMax};
  static const int32_t kDirs[] = {vst3::kInput, vst3::kOutput, vst3::kOutput, 2, -1};
  const int32_t type = dice_.Pick(kTypes), dir = dice_.Pick(kDirs);
  const std::string where = std::to_string(type) + ", " + std::to_string(dir);
  Begin("IComponent.getBusCount(" + where + ")");
  const int32_t count = c->vtbl->getBusCount(c, type, dir);
  // The count is checked before it is used to draw an index. Media types and directions that do
  // not exist must also stay within 0 to 64.
  Expect(count >= 0 && count <= 64, "bus count " + std::to_string(count));
  const int32_t index = dice_.Index(count);
  switch (dice_.Below(3)) {
    case 0: {
      Begin("IComponent.getBusInfo(" + where + ", " + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::BusInfo>();
      const auto r = c->vtbl->getBusInfo(c, type, dir, index, info.get());
      const bool valid = index >= 0 && index < count;
      ExpectResult(r, {valid ? kResultOk : kResultFalse});
      // The record has to repeat the type and direction that were asked for. After a refusal its
      // content is not looked at.
      if (valid)
        Expect(info->mediaType == type && info->direction == dir && info->channelCount >= 0 &&
                   info->channelCount <= 64 && Terminated(info->name, 128),
               "inconsistent bus record");
      break;
    }
    case 1: {
      const uint8_t state =
          dice_.Pick({uint8_t(0), uint8_t(1), uint8_t(1), uint8_t(2), uint8_t(255)});
      Begin("IComponent.activateBus(" + where + ", " + std::to_string(index) + ", " +
            std::to_string(state) + ")");
      const auto r = c->vtbl->activateBus(c, type, dir, index, state);
      // An existing bus may be accepted or refused, because odd state bytes such as 2 and 255 are
      // sent too. A bus that does not exist may only be refused.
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
    // Repeated entries raise the odds: two of the six are stereo. The last two are a three-bit
    // mask and one with every bit set.
    static const vst3::SpeakerArrangement kKinds[] = {vst3::kStereo, vst3::kStereo, vst3::kMono,
                                                      vst3::kEmpty,  0x7,           ~uint64_t(0)};
    vst3::SpeakerArrangement ins[3], outs[3];
    // Half of the draws give one bus. With 0 buses the call gets a null array, and 3 is the size
    // of the local arrays.
    const int32_t n_ins = dice_.Pick({0, 1, 1, 1, 2, 3}), n_outs = dice_.Pick({0, 1, 1, 1, 2, 3});
    for (auto& a : ins) a = dice_.Chance(0.9) ? dice_.Pick(kKinds) : dice_.Bits();
    for (auto& a : outs) a = dice_.Chance(0.9) ? dice_.Pick(kKinds) : dice_.Bits();
    Begin("IAudioProcessor.setBusArrangements(" + std::to_string(n_ins) + ", " +
          std::to_string(n_outs) + ")");
    ExpectResult(p->vtbl->setBusArrangements(p, n_ins ? ins : nullptr, n_ins,
                                             n_outs ? outs : nullptr, n_outs),
                 {kResultOk, kResultFalse});
  } else {
    const int32_t dir = dice_.Pick({0, 1, 2, -1}), index = dice_.Index(1);
    Begin("IAudioProcessor.getBusArrangement(" + std::to_string(dir) + ", " +
          std::to_string(index) + ")");
    vst3::SpeakerArrangement arr = 0;
    // Only the result is checked, since the layout that was accepted last is not tracked here.
    ExpectResult(p->vtbl->getBusArrangement(p, dir, index, &arr), {kResultOk, kResultFalse});
  }
}

void Caller::SetupProcessing(Instance& in, double rate, int32_t block) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  if (dice_.Chance(0.03)) {
    Begin("IAudioProcessor.setupProcessing(null)");
    ExpectResult(p->vtbl->setupProcessing(p, nullptr), {kResultFalse});
    return;
  }
  // Process mode, sample size and block length vary, but they do not change the expected result:
  // mode 5, 64-bit samples or a negative block still have to be accepted when the rate is valid.
  vst3::ProcessSetup setup{dice_.Pick({0, 0, 1, 2, 5}), dice_.Chance(0.9) ? vst3::kSample32 : 1,
                           block, rate};
  Begin("IAudioProcessor.setupProcessing(rate " + Str(rate) + ", block " + std::to_string(block) +
        ")");
  const auto r = p->vtbl->setupProcessing(p, &setup);
  // The processor takes every rate that is positive and finite as float32.
  const float as_float = float(rate);
  // NaN and 0 fail the first comparison and infinity fails the second. The test uses the float
  // value, so a positive double that rounds to 0 as float counts as invalid too.
  const bool rate_ok = as_float > 0 && std::isfinite(as_float);
  ExpectResult(r, {rate_ok ? kResultOk : kResultFalse});
  // A refused setup leaves the recorded values alone. Process draws its block lengths from
  // max_block and uses rate to decide whether the level bound applies, so both must describe the
  // last accepted setup.
  if (r != kResultOk) return;
  if (block > 0) in.max_block.store(block);
  in.rate.store(rate);
}

void Caller::SetActive(Instance& in, bool state) {
  vst3::IComponent* c = in.plugin->Component();
  // True is sent as 1 in half of the draws and otherwise as 2 or 0x81, because any nonzero byte
  // means true.
  const uint8_t arg = state ? dice_.Pick({uint8_t(1), uint8_t(1), uint8_t(2), uint8_t(0x81)}) : 0;
  Begin("IComponent.setActive(" + std::to_string(arg) + ")");
  ExpectResult(c->vtbl->setActive(c, arg), {kResultOk});
}

void Caller::SetProcessing(Instance& in, bool state) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  Begin(std::string("IAudioProcessor.setProcessing(") + (state ? "true" : "false") + ")");
  const auto r = p->vtbl->setProcessing(p, state ? 1 : 0);
  ExpectResult(r, {kResultOk, kResultFalse});
  // A refusal keeps the old flag. Process reads it to decide whether the output must stay
  // untouched or be rendered.
  if (r == kResultOk) in.processing.store(state);
}

void Caller::ProcessorQueries(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  vst3::IComponent* c = in.plugin->Component();
  switch (dice_.Below(5)) {
    case 0: {
      const int32_t size = dice_.Pick({0, 1, 2, -1});
      Begin("IAudioProcessor.canProcessSampleSize(" + std::to_string(size) + ")");
      // Only size 0, 32-bit samples, may be accepted. This agrees with Process, which expects a
      // 64-bit block to be refused.
      ExpectResult(p->vtbl->canProcessSampleSize(p, size), {size == 0 ? kResultOk : kResultFalse});
      break;
    }
    case 1:
      Begin("IAudioProcessor.getLatencySamples/getTailSamples");
      // Neither value is checked; the calls only have to return.
      p->vtbl->getLatencySamples(p);
      p->vtbl->getTailSamples(p);
      break;
    case 2: {
      const int32_t mode = dice_.Pick({0, 1, 2, -7, kIntMax});
      Begin("IComponent.setIoMode(" + std::to_string(mode) + ")");
      ExpectResult(c->vtbl->setIoMode(c, mode), {kResultOk});
      break;
    }
    case 3: {
      Begin("IComponent.getControllerClassId");
      uint8_t cid[16] = {};
      ExpectResult(c->vtbl->getControllerClassId(c, cid), {kNotImplemented});
      break;
    }
    default: {
      vst3::IEditController* e = in.plugin->Controller();
      Begin("IEditController.initialize/terminate");
      // Both calls must give kResultOk in whatever state the instance is, unlike the component's
      // own pair, which may also give kResultFalse.
      ExpectResult(dice_.Chance(0.5) ? e->vtbl->initialize(e, in.plugin->host_context().Unknown())
                                     : e->vtbl->terminate(e),
                   {kResultOk});
      break;
    }
  }
}

// ---- state ------------------------------------------------------------------------------

void Caller::GetState(Instance& in, bool controller_side) {
  hostkit::MemoryStream s;
  // One stream in five misbehaves. The plug-in may then report failure or success, but it must
  // still give back its references, and the bytes are thrown away.
  const bool faulty = dice_.Chance(0.2);
  if (faulty) {
    switch (dice_.Below(3)) {
      case 0:
        s.Faults().max_write_chunk = 1 + dice_.Below(16);
        break;
      case 1:
        s.Faults().fail_writes_after = dice_.Below(300);
        break;
      default:
        s.Faults().reported_count = dice_.Below(8);
        break;
    }
  }
  const bool null_stream = dice_.Chance(0.03);
  Begin(std::string(controller_side ? "IEditController" : "IComponent") + ".getState" +
        (null_stream ? "(null)"
         : faulty    ? "(faulty stream)"
                     : ""));
  vst3::IBStream* stream = null_stream ? nullptr : s.Iface();
  const auto r = controller_side
                     ? in.plugin->Controller()->vtbl->getState(in.plugin->Controller(), stream)
                     : in.plugin->Component()->vtbl->getState(in.plugin->Component(), stream);
  // The null case comes first because s was never handed out, so its faults and references say
  // nothing about the call.
  if (null_stream) return ExpectResult(r, {kResultFalse});
  ExpectResult(r, faulty ? std::initializer_list<int32_t>{kResultOk, kResultFalse}
                         : std::initializer_list<int32_t>{kResultOk});
  Expect(s.Refs().Balanced(), "the stream was left with references");
  if (faulty) return;
  // Only complete saves to a well-behaved stream reach the pool, which is what lets SetState
  // insist that an unchanged blob loads.
  pool_.Add(s.Bytes());
  RoundTrip(s.Bytes());
}

// A blob saved by one instance loads into a fresh one, which then saves the same bytes.
void Caller::RoundTrip(const std::vector<uint8_t>& blob) {
  // Works on an instance of its own, so the one that was saved is not disturbed. This is its first
  // initialize, with a real context, so kResultFalse is not allowed here. If a check throws, the
  // unique_ptr still releases the instance.
  auto fresh = Create();
  vst3::IComponent* c = fresh->plugin->Component();
  Begin("round trip: IComponent.initialize");
  ExpectResult(c->vtbl->initialize(c, fresh->plugin->host_context().Unknown()), {kResultOk});
  hostkit::MemoryStream in(blob);
  Begin("round trip: IComponent.setState of a saved blob");
  ExpectResult(c->vtbl->setState(c, in.Iface()), {kResultOk});
  hostkit::MemoryStream out;
  Begin("round trip: IComponent.getState");
  ExpectResult(c->vtbl->getState(c, out.Iface()), {kResultOk});
  // Compares the bytes themselves, not the parameter values. When the message shows two equal
  // sizes, the contents differ.
  Expect(out.Bytes() == blob, "a fresh instance loaded a " + std::to_string(blob.size()) +
                                  "-byte blob and saved " + std::to_string(out.Bytes().size()) +
                                  " different bytes");
  Close(std::move(fresh));
  tally_.round_trips.fetch_add(1, std::memory_order_relaxed);
}

std::vector<uint8_t> Caller::BlobToLoad() {
  std::vector<uint8_t> blob = pool_.Any(dice_);
  // Cases 0 to 3 cut, flip, extend or replace the blob, case 4 edits header fields, and draws 5
  // and 6 return it unchanged. SetState does not demand success for any result of this method, not
  // even an unchanged one.
  switch (dice_.Below(7)) {
    case 0:
      // The new size is below the old one, so at least one byte is lost. An empty blob is left
      // alone, since there is nothing to draw from.
      if (!blob.empty()) blob.resize(size_t(dice_.Below(int32_t(blob.size()))));
      break;
    case 1:
      // Flips one bit in each of 1 to 4 rounds. Two rounds may hit the same bit and cancel out, so
      // the blob is not certain to differ.
      for (int flips = 1 + dice_.Below(4); flips > 0 && !blob.empty(); --flips)
        blob[size_t(dice_.Below(int32_t(blob.size())))] ^= uint8_t(1 << dice_.Below(8));
      break;
    case 2:
      for (int extra = dice_.Below(40); extra > 0; --extra) blob.push_back(uint8_t(dice_.Bits()));
      break;
    case 3: {
      blob.resize(size_t(dice_.Below(400)));
      for (auto& b : blob) b = uint8_t(dice_.Bits());
      // Half of the random blobs that are long enough get the six-byte tag in front, so that
      // garbage is also tried behind a proper beginning.
      if (blob.size() >= 6 && dice_.Chance(0.5)) std::memcpy(blob.data(), "HEDDLE", 6);
      break;
    }
    case 4:  // believable header, lying counts and lengths
      // 26 bytes is the smallest blob with all the fields edited here: 18 bytes before the
      // entries, no entries, and an 8-byte length. The fields are copied with memcpy because their
      // offsets are not aligned.
      if (blob.size() >= 26) {
        const uint32_t version = dice_.Pick({0u, 1u, 1u, 2u, 3u, 0xFFFFFFFFu});
        std::memcpy(blob.data() + 6, &version, 4);
        if (dice_.Chance(0.5)) {
          const int32_t count = dice_.Pick({-1, 0, 8, 10, 1 << 20, kIntMax, kIntMin});
          std::memcpy(blob.data() + 10, &count, 4);
        }
        int32_t n = 0;
        // Reads the count back from the blob, so the length is located by whichever count is there
        // now, the saved one or the false one.
        std::memcpy(&n, blob.data() + 10, 4);
        // Entries take 12 bytes each after the first 18. A count of 9 puts the length at 18 + 108
        // = 126, so the blob needs 134 bytes. A count of 1 << 20 points far past a short blob, and
        // the length is then left alone. The max keeps a negative count from turning into a huge
        // size_t.
        const size_t length_at = 18 + 12 * size_t(std::max(n, 0));
        if (n >= 0 && length_at + 8 <= blob.size()) {
          const uint64_t length =
              dice_.Pick({uint64_t(0), uint64_t(1), uint64_t(67108864), uint64_t(67108865),
                          ~uint64_t(0), uint64_t(blob.size()), uint64_t(1) << 63});
          std::memcpy(blob.data() + length_at, &length, 8);
        }
      }
      break;
    default:  // as saved
      break;
  }
  return blob;
}

void Caller::SetState(Instance& in, int side) {
  const std::vector<uint8_t> saved = pool_.Any(dice_);
  // Marks a blob that is known to be a complete save. BlobToLoad may also return one unchanged,
  // but that is not tracked, so its load is allowed to fail.
  const bool as_saved = !saved.empty() && dice_.Chance(0.4);
  const std::vector<uint8_t> blob = as_saved ? saved : BlobToLoad();
  hostkit::MemoryStream s(blob);
  const bool faulty = dice_.Chance(0.15);
  if (faulty) {
    switch (dice_.Below(4)) {
      case 0:
        s.Faults().max_read_chunk = 1 + dice_.Below(16);
        break;
      case 1:
        s.Faults().fail_reads_after = dice_.Below(300);
        break;
      case 2:
        s.Faults().fail_seek = true;
        break;
      default:
        s.Faults().reported_count = dice_.Below(8);
        break;
    }
  }
  const bool null_stream = dice_.Chance(0.03);
  static const char* names[] = {"IComponent.setState", "IEditController.setComponentState",
                                "IEditController.setState"};
  // side indexes this table and chooses the call below, so it must be 0, 1 or 2.
  Begin(std::string(names[side]) + "(" + std::to_string(blob.size()) + " bytes" +
        (null_stream ? ", null stream"
         : faulty    ? ", faulty stream"
         : as_saved  ? ", as saved"
                     : "") +
        ")");
  vst3::IBStream* stream = null_stream ? nullptr : s.Iface();
  vst3::IComponent* c = in.plugin->Component();
  vst3::IEditController* e = in.plugin->Controller();
  const auto r = side == 0   ? c->vtbl->setState(c, stream)
                 : side == 1 ? e->vtbl->setComponentState(e, stream)
                             : e->vtbl->setState(e, stream);
  if (null_stream) return ExpectResult(r, {kResultFalse});
  // Success is demanded only when both the bytes and the stream are good; in the other cases a
  // refusal is fine too.
  const bool must_load = as_saved && !faulty;
  ExpectResult(r, must_load ? std::initializer_list<int32_t>{kResultOk}
                            : std::initializer_list<int32_t>{kResultOk, kResultFalse});
  Expect(s.Refs().Balanced(), "the stream was left with references");
  // With concurrent_ set, another thread may change the state between the load and the save, so
  // the bytes could differ for good reason.
  if (!must_load || concurrent_) return;
  // Nothing else runs, so saving gives back exactly what was loaded.
  hostkit::MemoryStream again;
  Begin(std::string(names[side]) + " then IComponent.getState");
  // The component is asked whichever side took the blob, so a load through the controller has to
  // reach the same state that the component saves.
  ExpectResult(c->vtbl->getState(c, again.Iface()), {kResultOk});
  Expect(again.Bytes() == blob, "saved different bytes than the blob just loaded");
}

// ---- parameters ------------------------------------------------------------------------

void Caller::ParameterCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  Begin("IEditController.getParameterCount");
  const int32_t count = e->vtbl->getParameterCount(e);
  Expect(count >= 0 && count <= 4096, "parameter count " + std::to_string(count));
  // IDs of this plug-in equal their indexes; learn the program parameter from its flags.
  auto is_known = [&](uint32_t id) { return id < uint32_t(count); };
  const uint32_t id = dice_.ParameterId(count);
  const std::string ids = std::to_string(id);
  switch (dice_.Below(5)) {
    case 0: {
      const int32_t index = dice_.Index(count);
      Begin("IEditController.getParameterInfo(" + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::ParameterInfo>();
      const auto r = e->vtbl->getParameterInfo(e, index, info.get());
      const bool valid = index >= 0 && index < count;
      ExpectResult(r, {valid ? kResultOk : kResultFalse});
      // The comparisons on the default value also reject NaN, which fails both of them.
      if (valid)
        Expect(Terminated(info->title, 128) && Terminated(info->shortTitle, 128) &&
                   Terminated(info->units, 128) && info->stepCount >= 0 &&
                   info->defaultNormalizedValue >= 0 && info->defaultNormalizedValue <= 1,
               "inconsistent parameter record");
      break;
    }
    case 1: {
      Begin("IEditController.getParamNormalized(" + ids + ")");
      const double v = e->vtbl->getParamNormalized(e, id);
      // An unknown id has to read as exactly 0. For a known id NaN fails the range test.
      Expect(is_known(id) ? (v >= 0 && v <= 1) : v == 0, "value " + Str(v));
      break;
    }
    case 2: {
      const double v = dice_.OddNormalized();
      Begin("IEditController.setParamNormalized(" + ids + ", " + Str(v) + ")");
      const auto r = e->vtbl->setParamNormalized(e, id, v);
      auto info = std::make_unique<vst3::ParameterInfo>();
      bool program = false;
      // The flag is looked up for the drawn id, because the program parameter follows its own rule
      // for values that are not finite.
      if (is_known(id) && e->vtbl->getParameterInfo(e, int32_t(id), info.get()) == kResultOk)
        program = (info->flags & vst3::kIsProgramChange) != 0;
      // An ordinary parameter has to accept every value, even NaN or 1e300, while the program
      // parameter must refuse NaN and the infinities. Unknown ids are always refused.
      const bool accepted = is_known(id) && (!program || std::isfinite(v));
      ExpectResult(r, {accepted ? kResultOk : kResultFalse});
      if (is_known(id)) {
        const double now = e->vtbl->getParamNormalized(e, id);
        // Checks the range and not equality: a set of 1.5 is accepted, yet the value read back
        // must lie between 0 and 1.
        Expect(now >= 0 && now <= 1, "value " + Str(now) + " after the set");
      }
      break;
    }
    case 3: {
      // Half of the inputs are plain values between -20000 and 20000, so they cover more than the
      // normalized range.
      const double v = dice_.Chance(0.5) ? dice_.OddNormalized() : dice_.Unit() * 40000 - 20000;
      Begin("IEditController.plainParamToNormalized(" + ids + ", " + Str(v) + ")");
      const double n = e->vtbl->plainParamToNormalized(e, id, v);
      // For an unknown id the conversion has to hand the input back unchanged, NaN included, which
      // is why SameValue is used.
      Expect(is_known(id) ? (n >= 0 && n <= 1) : SameValue(n, v), "gave " + Str(n));
      break;
    }
    default: {
      const double v = dice_.OddNormalized();
      Begin("IEditController.normalizedParamToPlain(" + ids + ", " + Str(v) + ")");
      const double plain = e->vtbl->normalizedParamToPlain(e, id, v);
      // A known parameter must give a finite plain value even when the input is NaN or infinite.
      Expect(is_known(id) ? std::isfinite(plain) : SameValue(plain, v), "gave " + Str(plain));
      break;
    }
  }
}

void Caller::TextCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  const int32_t count = e->vtbl->getParameterCount(e);
  const uint32_t id = dice_.ParameterId(count);
  const bool known = id < uint32_t(count);
  const std::string ids = std::to_string(id);
  // Exactly 128 units on the heap, so a write past the field is caught by the allocator.
  auto units = std::make_unique<char16_t[]>(128);
  if (dice_.Chance(0.5)) {
    const double v = dice_.OddNormalized();
    // No unit starts as 0, so a terminator found after the call must have been written by the
    // plug-in.
    for (int i = 0; i < 128; ++i) units[size_t(i)] = char16_t(0xFFFF);
    const bool null_text = dice_.Chance(0.03);
    Begin("IEditController.getParamStringByValue(" + ids + ", " + Str(v) + ")");
    const auto r = e->vtbl->getParamStringByValue(e, id, v, null_text ? nullptr : units.get());
    if (!known) return ExpectResult(r, {kResultFalse});
    // A finite value must succeed even when the text pointer is null; the terminator test below is
    // skipped in that case. NaN and the infinities may be refused.
    ExpectResult(r, std::isfinite(v) ? std::initializer_list<int32_t>{kResultOk}
                                     : std::initializer_list<int32_t>{kResultOk, kResultFalse});
    if (r == kResultOk && !null_text) Expect(Terminated(units.get(), 128), "unterminated text");
    return;
  }
  static const char* texts[] = {"6",
                                " 6",
                                "-3.5",
                                "1e308",
                                "nan",
                                "inf",
                                "",
                                "0x10",
                                "100%",
                                "MB 1\"",
                                "Tarnel",
                                "Mesa-Boogie",
                                "20000",
                                "2e+04",
                                "-0",
                                "1e-320",
                                "9999999999999999999999"};
  bool null_text = false;
  switch (dice_.Below(4)) {
    case 0:
      heddle::utf::PutUtf16({units.get(), 128}, dice_.Pick(texts));
      break;
    case 1: {  // what the plug-in itself wrote for some value
      const double v = dice_.Unit();
      // When the plug-in wrote no text, because the id is unknown or the call failed, the parser
      // gets an empty string.
      if (!known || e->vtbl->getParamStringByValue(e, id, v, units.get()) != kResultOk)
        units[0] = 0;
      break;
    }
    case 2:  // random units, surrogate halves included, not always terminated
      for (int i = 0; i < 128; ++i) units[size_t(i)] = char16_t(dice_.Bits());
      if (dice_.Chance(0.5)) units[size_t(dice_.Below(128))] = 0;
      break;
    default:
      // These 128 digits have no terminator, so the parser has to stop at the end of the field by
      // itself. In three of ten such draws a null pointer is sent instead.
      null_text = dice_.Chance(0.3);
      for (int i = 0; i < 128; ++i) units[size_t(i)] = char16_t('0' + dice_.Below(10));
      break;
  }
  Begin("IEditController.getParamValueByString(" + ids + ", \"" +
        (null_text ? std::string("(null)") : heddle::utf::TakeUtf16({units.get(), 128})) + "\")");
  // Lies outside 0 to 1, so a call that reports success without storing a value is caught by the
  // range test.
  double value = -7;
  const auto r = e->vtbl->getParamValueByString(e, id, null_text ? nullptr : units.get(), &value);
  // An unknown id has to be refused whatever the text is, null included.
  if (!known) return ExpectResult(r, {kResultFalse});
  ExpectResult(r, {kResultOk, kResultFalse});
  if (r == kResultOk) Expect(value >= 0 && value <= 1, "parsed to " + Str(value));
}

void Caller::UnitCalls(Instance& in) {
  vst3::IUnitInfo* u = in.plugin->UnitInfo();
  // The interface is optional, and without it there is nothing to check.
  if (!u) return;
  auto units = std::make_unique<char16_t[]>(128);
  const bool null_out = dice_.Chance(0.05);
  switch (dice_.Below(8)) {
    case 0: {
      Begin("IUnitInfo.getUnitCount/getSelectedUnit");
      Expect(u->vtbl->getUnitCount(u) == 1 && u->vtbl->getSelectedUnit(u) == 0,
             "not the one root unit");
      break;
    }
    case 1: {
      const int32_t index = dice_.Index(1);
      Begin("IUnitInfo.getUnitInfo(" + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::UnitInfo>();
      const auto r = u->vtbl->getUnitInfo(u, index, null_out ? nullptr : info.get());
      // Here a bad index and a null record both give kInvalidArgument, unlike the bus, class and
      // parameter queries, where a bad index gives kResultFalse.
      ExpectResult(r, {index != 0 || null_out ? kInvalidArgument : kResultOk});
      if (r == kResultOk) Expect(Terminated(info->name, 128), "unterminated name");
      break;
    }
    case 2: {
      const int32_t index = dice_.Index(u->vtbl->getProgramListCount(u));
      Begin("IUnitInfo.getProgramListInfo(" + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::ProgramListInfo>();
      const auto r = u->vtbl->getProgramListInfo(u, index, null_out ? nullptr : info.get());
      ExpectResult(r, {index != 0 || null_out ? kInvalidArgument : kResultOk});
      if (r == kResultOk)
        Expect(Terminated(info->name, 128) && info->programCount > 0, "inconsistent list record");
      break;
    }
    case 3: {
      vst3::ProgramListInfo list{};
      u->vtbl->getProgramListInfo(u, 0, &list);
      // One draw in five ignores the real list id. Index(3) may still hit it by chance, so
      // validity is worked out below from the values and not from the branch taken.
      const int32_t list_id = dice_.Chance(0.8) ? list.id : dice_.Index(3);
      const int32_t program = dice_.Index(list.programCount);
      Begin("IUnitInfo.getProgramName(" + std::to_string(list_id) + ", " + std::to_string(program) +
            ")");
      const auto r = u->vtbl->getProgramName(u, list_id, program, null_out ? nullptr : units.get());
      const bool valid = list_id == list.id && program >= 0 && program < list.programCount;
      // Null output is judged first: a valid program with a null pointer gives kInvalidArgument, a
      // bad program with a proper pointer gives kResultFalse.
      ExpectResult(r, {null_out ? kInvalidArgument : valid ? kResultOk : kResultFalse});
      if (r == kResultOk) Expect(Terminated(units.get(), 128), "unterminated name");
      break;
    }
    case 4: {
      Begin("IUnitInfo.getProgramInfo/hasProgramPitchNames/getProgramPitchName/getUnitByBus");
      int32_t unit = 0;
      // These four have to be refused for any arguments, so fixed zeros and a few random values
      // are enough.
      ExpectResult(u->vtbl->getProgramInfo(u, 0, 0, "name", units.get()), {kResultFalse});
      ExpectResult(u->vtbl->hasProgramPitchNames(u, 0, dice_.Index(2)), {kResultFalse});
      ExpectResult(u->vtbl->getProgramPitchName(u, 0, 0, int16_t(dice_.Bits()), units.get()),
                   {kResultFalse});
      ExpectResult(u->vtbl->getUnitByBus(u, 0, 0, 0, 0, &unit), {kResultFalse});
      break;
    }
    case 5: {
      const int32_t unit = dice_.Index(1);
      Begin("IUnitInfo.selectUnit(" + std::to_string(unit) + ")");
      ExpectResult(u->vtbl->selectUnit(u, unit), {unit == 0 ? kResultOk : kInvalidArgument});
      break;
    }
    case 6: {
      Begin("IUnitInfo.setUnitProgramData");
      // The data comes from real saves, but the call must answer kNotImplemented whatever the
      // stream holds.
      hostkit::MemoryStream s(pool_.Any(dice_));
      ExpectResult(u->vtbl->setUnitProgramData(u, 0, 0, s.Iface()), {kNotImplemented});
      break;
    }
    default: {
      Begin("IUnitInfo.getProgramListCount");
      Expect(u->vtbl->getProgramListCount(u) == 1, "not one program list");
      break;
    }
  }
}

void Caller::ViewCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  static const char* names[] = {"editor", "Editor", "", nullptr, "editor2"};
  const char* name = dice_.Pick(names);
  Begin(std::string("IEditController.createView(") + (name ? name : "null") + ")");
  vst3::IPlugView* view = e->vtbl->createView(e, name);
  // The name must match exactly, including case: "Editor", the empty string and null must not give
  // a view.
  const bool editor = name && std::strcmp(name, "editor") == 0;
  Expect(editor || !view, "a view for a name other than \"editor\"");
  // Null is also accepted for "editor", so a plug-in that offers no view passes.
  if (!view) return;
  vst3::ViewRect rect{};
  // The answers of these two calls are ignored; they only have to work on a view that was never
  // attached.
  view->vtbl->getSize(view, &rect);
  view->vtbl->isPlatformTypeSupported(view, "X11EmbedWindowID");
  // Nothing was attached, so the reference from createView is the only one and its release must
  // give 0.
  const uint32_t left = view->vtbl->release(view);
  Expect(left == 0, "an unattached view still counts " + std::to_string(left) +
                        " references after its only release");
}

void Caller::HandlerCall(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  const bool install = dice_.Chance(0.7);
  Begin(std::string("IEditController.setComponentHandler(") + (install ? "handler" : "null") + ")");
  ExpectResult(e->vtbl->setComponentHandler(e, install ? in.plugin->Handler().Iface() : nullptr),
               {kResultOk});
  // The handler keeps a record of the calls made to it, so it is emptied past 4096 entries to keep
  // a long run from using ever more memory.
  if (in.plugin->Handler().Calls().size() > 4096) in.plugin->Handler().ClearCalls();
}

// ---- process ----------------------------------------------------------------------------

void Caller::FillAutomation(int32_t frames) {
  // Cleared before the early return, so a block without automation does not resend the points of
  // the block before.
  changes_.clear();
  if (dice_.Chance(0.4)) return;
  static const int32_t kOdd[] = {-1, -100, kIntMin, kIntMax};
  // One list in ten draws up to 799 points, more than the 16 * 48 = 768 the list was made for. The
  // result of Add is ignored, so a point that does not fit is simply left out.
  for (int n = dice_.Below(dice_.Chance(0.1) ? 800 : 12); n > 0; --n) {
    // The range includes frames itself, one past the last sample. A tenth of the offsets then move
    // to the end or up to 99 past it, and a twentieth become negative or huge.
    int32_t offset = dice_.Below(frames + 1);
    if (dice_.Chance(0.1)) offset = frames + dice_.Below(100);
    if (dice_.Chance(0.05)) offset = dice_.Pick(kOdd);
    changes_.Add(dice_.ParameterId(9), offset, dice_.OddNormalized());
  }
}

void Caller::FillEvents(int32_t frames) {
  events_.clear();
  if (dice_.Chance(0.6)) return;
  // Static because an event stores only a pointer to these bytes, which is read during process,
  // after this method has returned.
  static const uint8_t kSysex[16] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  // One list in twenty draws up to 699 events, beyond the 512 the list was made with; the usual
  // list has at most 23.
  for (int n = dice_.Below(dice_.Chance(0.05) ? 700 : 24); n > 0; --n) {
    vst3::Event e{};
    e.busIndex = dice_.Chance(0.9) ? 0 : dice_.Pick({1, -1, 7});
    e.sampleOffset =
        dice_.Chance(0.9) ? dice_.Below(frames + 1) : dice_.Pick({-1, kIntMax, frames});
    e.flags = uint16_t(dice_.Bits());
    e.ppqPosition = dice_.Unit() * 100;
    e.type = dice_.Chance(0.85)
                 ? dice_.Pick({vst3::kNoteOnEvent, vst3::kNoteOffEvent})
                 : dice_.Pick({uint16_t(2), uint16_t(3), uint16_t(9), uint16_t(65535)});
    const int16_t channel = int16_t(dice_.Chance(0.9) ? dice_.Below(16) : int32_t(dice_.Bits()));
    const int16_t pitch = int16_t(dice_.Chance(0.9) ? dice_.Below(128) : int32_t(dice_.Bits()));
    const float velocity = float(dice_.OddNormalized());
    // The payload has to match the type. Type 2 gets a size from 0 to 16, never more than the
    // array holds, and other unusual types get random bytes, which the plug-in must not rely on.
    if (e.type == vst3::kNoteOnEvent)
      e.noteOn = {channel, pitch, 0.0f, velocity, dice_.Below(1000), dice_.Pick({-1, 3, kIntMax})};
    else if (e.type == vst3::kNoteOffEvent)
      e.noteOff = {channel, pitch, velocity, -1, 0.0f};
    else if (e.type == 2)
      e.data = {uint32_t(dice_.Below(17)), 0, kSysex};
    else
      for (auto& b : e.body) b = uint8_t(dice_.Bits());
    events_.AddEvent(&e);
  }
}

void Caller::Process(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  // Read once, so every length below is drawn from the same maximum even if another thread sets up
  // the instance meanwhile.
  const int32_t max = in.max_block.load();
  int32_t frames = 0;
  switch (dice_.Below(10)) {
    case 0:
    case 1:
    case 2:
      frames = dice_.Below(std::min(max, 512) + 1);
      break;
    case 3:
    case 4:
      frames = dice_.Below(max + 1);
      break;
    case 5:
      frames = max;
      break;
    case 6:
      frames = 0;
      break;
    case 7:
      frames = 1 + dice_.Below(7);
      break;
    case 8:  // past the maximum the host set up, as some hosts do
      // Gives max + 1 to 2 * max frames: a maximum of 512 gives 513 to 1024.
      frames = max + 1 + dice_.Below(max);
      break;
    default:
      frames = dice_.Pick({1, 64, 128, 256, 1024});
      break;
  }
  // Keeps the block inside one channel's share of the sample buffer. A maximum of 100000 could
  // otherwise lead to 200000 frames where 131072 fit.
  frames = std::min(frames, kMaxFrames);
  const bool negative = dice_.Chance(0.01);  // taken as an empty block

  // Channel layout of the one input and one output bus a host passes.
  float* in_ptrs[kMaxChannels];
  float* out_ptrs[kMaxChannels];
  float* base = audio_.data();
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    // Each channel owns 131072 floats. Input channel 2 starts at 262144 and output channel 0 at 3
    // * 131072 = 393216, so inputs and outputs never overlap.
    in_ptrs[ch] = base + size_t(ch) * kMaxFrames;
    out_ptrs[ch] = base + size_t(kMaxChannels + ch) * kMaxFrames;
  }
  vst3::AudioBusBuffers in_bus[2]{}, out_bus[2]{};
  in_bus[0].numChannels = out_bus[0].numChannels = 2;
  in_bus[0].channelBuffers32 = in_ptrs;
  out_bus[0].channelBuffers32 = out_ptrs;
  // The second buses share the first ones' channel pointers. They are seen only in the two-bus
  // layout, where the counts become 2.
  in_bus[1] = in_bus[0];
  out_bus[1] = out_bus[0];
  vst3::ProcessData data{};
  data.processMode = dice_.Chance(0.9) ? 0 : dice_.Pick({1, 2});
  // The buffers hold floats in either case. A 64-bit block has to be refused before its samples
  // are used, as checked after the call.
  data.symbolicSampleSize = dice_.Chance(0.97) ? vst3::kSample32 : vst3::kSample64;
  // Only the plug-in sees the negative length; frames keeps its value until after the call, so the
  // buffers are filled as usual.
  data.numSamples = negative ? -1 - dice_.Below(1000) : frames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = in_bus;
  data.outputs = out_bus;
  std::string layout = "stereo";
  if (dice_.Chance(0.25)) {
    switch (dice_.Below(7)) {
      case 0:
        in_bus[0].numChannels = out_bus[0].numChannels = 1;
        layout = "mono";
        break;
      case 1:
        in_bus[0].numChannels = out_bus[0].numChannels = 3;
        layout = "three channels";
        break;
      case 2:
        // The fill loops and the check after the call skip null pointers, so one input and the
        // opposite output channel can be missing.
        in_ptrs[1] = nullptr;
        out_ptrs[0] = nullptr;
        layout = "null channel pointers";
        break;
      case 3:
        data.numInputs = 0;
        data.inputs = nullptr;
        layout = "no input bus";
        break;
      case 4:
        data.numInputs = data.numOutputs = 2;
        layout = "two buses";
        break;
      case 5:
        // Leaving out both buses is tried only with no samples to render; a block with frames
        // loses just its output bus.
        if (frames == 0) {  // a parameter flush may come without any buffers
          data.numInputs = data.numOutputs = 0;
          data.inputs = data.outputs = nullptr;
          layout = "flush without buses";
        } else {
          data.numOutputs = 0;
          data.outputs = nullptr;
          layout = "no output bus";
        }
        break;
      default:
        // out_ptrs keeps its addresses here, so the check after the call still covers buffers that
        // the plug-in was not given.
        in_bus[0].numChannels = out_bus[0].numChannels = 0;
        in_bus[0].channelBuffers32 = out_bus[0].channelBuffers32 = nullptr;
        layout = "zero-channel buses";
        break;
    }
  }

  // Input: finite, at most a few times full scale.
  const double amplitude = dice_.Pick({0.0, 1e-6, 0.1, 1.0, 4.0});
  // Shape 0 is noise, 1 a square wave that changes sign every 37 samples, and 2 a constant level.
  // An amplitude of 0 makes each of them silent.
  const int shape = dice_.Below(3);
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    if (in_ptrs[ch])
      for (int32_t i = 0; i < frames; ++i)
        in_ptrs[ch][i] = float(shape == 0   ? amplitude * (2 * dice_.Unit() - 1)
                               : shape == 1 ? amplitude * ((i / 37) % 2 ? 1 : -1)
                                            : amplitude);
    // Preset on every block, since the buffer still holds what the previous one rendered.
    if (out_ptrs[ch]) std::fill(out_ptrs[ch], out_ptrs[ch] + frames, kUntouched);
  }

  FillAutomation(frames);
  FillEvents(frames);
  // The lists are filled every time but attached in half of the blocks, so the plug-in also meets
  // null lists. Points in a list that is not attached do not count as automation below.
  if (dice_.Chance(0.5)) data.inputParameterChanges = changes_.Iface();
  if (dice_.Chance(0.5)) data.inputEvents = events_.Iface();
  out_events_.clear();
  if (dice_.Chance(0.3)) data.outputEvents = out_events_.Iface();
  if (dice_.Chance(0.8)) {
    static const double kTempos[] = {120, 0, -60, kNaN, 1e300, 1e-300, 90.5};
    // Seven of ten contexts claim to be playing with a valid tempo, even when the tempo drawn is
    // 0, negative or NaN. The rest set any of the lowest 18 flag bits.
    transport_.state =
        uint32_t(dice_.Chance(0.7) ? (vst3::kPlaying | vst3::kTempoValid) : dice_.Bits() & 0x3FFFF);
    transport_.tempo = dice_.Pick(kTempos);
    transport_.sampleRate = 48000;
    // Normally moves on by the block's length, as a running transport would; one block in ten
    // jumps to a random position.
    transport_.projectTimeSamples =
        dice_.Chance(0.9) ? transport_.projectTimeSamples + frames : int64_t(dice_.Bits());
    transport_.projectTimeMusic = dice_.Chance(0.9) ? dice_.Unit() * 1000 : kNaN;
    // The shift clears the top bit, so this position is never negative.
    transport_.continousTimeSamples = int64_t(dice_.Bits() >> 1);
    transport_.timeSigNumerator = dice_.Pick({4, 0, -3});
    transport_.timeSigDenominator = dice_.Pick({4, 0, 8});
    transport_.samplesToNextClock = dice_.Pick({0, -1, kIntMax});
    data.processContext = &transport_;
  }

  const bool null_data = dice_.Chance(0.02);
  const bool on = in.processing.load();
  // Both parts matter: an attached empty list does not disturb the sound, and a filled list that
  // is not attached never reaches the plug-in.
  const bool automated = data.inputParameterChanges && changes_.ParameterCount() > 0;
  // Uses the count from before this block. With blocks of 4096 frames, 16 undisturbed ones reach
  // 65536 and the 17th is the first to be held to the bound. Concurrent runs never are, because
  // another thread may change a parameter at any moment.
  const bool settled = !concurrent_ && !automated && in.settled_frames.load() >= kSettleFrames &&
                       OrdinaryRate(in.rate.load());
  // Comes after settled is worked out. The automated block itself is not added to the count below,
  // so settling starts with the next block.
  if (automated) in.settled_frames.store(0);
  Begin("IAudioProcessor.process(" + std::to_string(data.numSamples) + " frames, " + layout +
        (data.symbolicSampleSize ? ", 64-bit" : "") + (null_data ? ", null data" : "") +
        (on ? "" : ", not processing") + ")");
  const auto r = p->vtbl->process(p, null_data ? nullptr : &data);
  tally_.process_calls.fetch_add(1, std::memory_order_relaxed);
  // A negative length stands for an empty block: no frames are tallied and no samples are checked.
  if (negative) frames = 0;
  if (null_data) return ExpectResult(r, {kResultFalse});
  // Applies to refused and idle blocks as well, since the lists are cleared and refilled for the
  // next one.
  Expect(changes_.Balanced() && events_.Refs().Balanced() && out_events_.Refs().Balanced(),
         "a host list was left with references");
  // The order sets the priority: while not processing, even a 64-bit block must give kResultOk.
  // Once processing, it must give kResultFalse, and its output is not examined.
  if (!on) {
    ExpectResult(r, {kResultOk});
  } else if (data.symbolicSampleSize != vst3::kSample32) {
    return ExpectResult(r, {kResultFalse});
  } else {
    ExpectResult(r, {kResultOk});
    tally_.processed_frames.fetch_add(uint64_t(frames), std::memory_order_relaxed);
    if (!automated) in.settled_frames.fetch_add(frames);
  }
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    if (!out_ptrs[ch]) continue;
    for (int32_t i = 0; i < frames; ++i) {
      // While not processing, each sample must equal the preset exactly, which works because
      // 0.3125 is 5/16 and has an exact float value. While processing, every sample must be
      // finite, but the level counts only once settled. Channels outside the bus are checked too
      // and pass if they keep the preset.
      const float x = out_ptrs[ch][i];
      if (!on)
        Expect(x == kUntouched, "wrote output while not processing");
      else if (!std::isfinite(x) || (settled && std::fabs(x) > kOutputBound))
        Expect(false, "output channel " + std::to_string(ch) + " sample " + std::to_string(i) +
                          " is " + Str(x) + " for input of amplitude " + Str(amplitude) +
                          "; parameters now " + ParameterValues(in));
    }
  }
}

}  // namespace cli::stress
