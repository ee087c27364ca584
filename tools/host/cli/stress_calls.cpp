#include "cli/stress_calls.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "hostkit/host_error.h"
#include "hostkit/memory_stream.h"
#include "hostkit/utf16.h"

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
constexpr int kMaxChannels = 3;
// Output samples are preset to this; a call that must not touch the output leaves it.
constexpr float kUntouched = 0.3125f;
// The engine's steady-state worst case: clipper 3.7 times the loudest cabinet (trim 1.1,
// comb 1 + 1.7 + 0.82), Output +20 dB, the soft-drive boost of up to 150.55, 2 for the
// stereo trim, and a final high-pass whose impulse response sums to at most 2: about 86000.
constexpr float kOutputBound = 1e5f;
// When the bound applies: settled this long, at an ordinary sample rate.
constexpr int64_t kSettleFrames = 1 << 16;
bool ordinaryRate(double rate) {
  return rate >= 8000 && rate <= 192000;
}

std::string str(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

bool terminated(const char16_t* units, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (units[i] == 0) return true;
  return false;
}

bool sameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

vst3::FUnknown* unknown(void* iface) {
  return static_cast<vst3::FUnknown*>(iface);
}

// "id=value ..." of every parameter, for a report that can be understood without a replay.
std::string parameterValues(Instance& in) {
  vst3::IEditController* e = in.plugin->controller();
  std::string text;
  for (int32_t id = 0; id < e->vtbl->getParameterCount(e); ++id)
    text += (text.empty() ? "" : " ") + std::to_string(id) + "=" +
            str(e->vtbl->getParamNormalized(e, uint32_t(id)));
  return text;
}

}  // namespace

double Dice::oddNormalized() {
  static const double odd[] = {0.0,  1.0,   0.5,   -0.25,   1.5,      kNaN,
                               kInf, -kInf, 1e300, -1e-300, 4.9e-324, 0.9999999999999999};
  return chance(0.7) ? unit() : pick(odd);
}

uint32_t Dice::parameterId(int32_t count) {
  static const uint32_t unknownIds[] = {9, 42, 0xFFFFFFFFu, 0x7FFFFFFFu, 1000};
  if (chance(0.85)) return uint32_t(below(count));
  return chance(0.5) ? pick(unknownIds) : uint32_t(bits());
}

int32_t Dice::index(int32_t count) {
  static const int32_t odd[] = {-1, kIntMin, kIntMax, 1 << 20};
  if (chance(0.75)) return below(count);
  if (chance(0.5)) return count;
  return pick(odd);
}

void BlobPool::add(std::vector<uint8_t> blob) {
  std::lock_guard lock(mu_);
  if (blobs_.size() < 64)
    blobs_.push_back(std::move(blob));
  else
    blobs_[blobs_.size() / 2] = std::move(blob);
}

std::vector<uint8_t> BlobPool::any(Dice& dice) const {
  std::lock_guard lock(mu_);
  if (blobs_.empty()) return {};
  return blobs_[size_t(dice.below(int32_t(blobs_.size())))];
}

Caller::Caller(uint64_t seed, std::shared_ptr<hostkit::Module> module, BlobPool& pool, Tally& tally,
               bool concurrent)
    : dice_(seed),
      module_(std::move(module)),
      pool_(pool),
      tally_(tally),
      concurrent_(concurrent),
      audio_(size_t(kMaxFrames) * kMaxChannels * 2),
      changes_(16, 48, hostkit::PointOrder::AsAdded),
      events_(512),
      outEvents_(256) {}

void Caller::begin(std::string name) {
  name_ = std::move(name);
  tally_.calls.fetch_add(1, std::memory_order_relaxed);
}

void Caller::expect(bool ok, const std::string& what) const {
  if (!ok) throw Violation(name_ + ": " + what);
}

void Caller::expectResult(int32_t result, std::initializer_list<int32_t> allowed) const {
  for (int32_t a : allowed)
    if (result == a) return;
  std::string list;
  for (int32_t a : allowed) list += (list.empty() ? "" : " or ") + hostkit::resultText(a);
  throw Violation(name_ + ": returned " + hostkit::resultText(result) + ", expected " + list);
}

double Caller::oddRate() {
  static const double rates[] = {22050, 44100, 48000, 96000, 192000, 1e-3,
                                 kNaN,  0,     -1,    8000,  384000, kInf};
  return dice_.pick(rates);
}

int32_t Caller::oddBlock() {
  static const int32_t blocks[] = {0, 1, 7, 64, 512, 4096, 8192, 100000, -5};
  return dice_.pick(blocks);
}

// ---- instances -------------------------------------------------------------------------

std::unique_ptr<Instance> Caller::create() {
  begin("IPluginFactory.createInstance");
  auto in = std::make_unique<Instance>();
  try {
    in->plugin = hostkit::Plugin::create(module_);
  } catch (const hostkit::HostError& e) {
    throw Violation(name_ + ": " + e.what());
  }
  expect(in->plugin->processor() && in->plugin->controller(),
         "the component serves no IAudioProcessor or IEditController");
  tally_.instances.fetch_add(1, std::memory_order_relaxed);
  return in;
}

void Caller::close(std::unique_ptr<Instance> in) {
  begin("final release");
  try {
    in->plugin->close();
  } catch (const hostkit::HostError& e) {
    throw Violation(name_ + ": " + e.what());
  }
}

void Caller::bringUp(Instance& in, double rate, int32_t maxBlock) {
  in.settledFrames.store(0);
  initialize(in);
  vst3::IEditController* c = in.plugin->controller();
  begin("IEditController.setComponentHandler");
  expectResult(c->vtbl->setComponentHandler(c, in.plugin->handler().iface()), {kResultOk});
  vst3::IAudioProcessor* p = in.plugin->processor();
  vst3::SpeakerArrangement stereo[1] = {vst3::kStereo};
  vst3::SpeakerArrangement stereoOut[1] = {vst3::kStereo};
  begin("IAudioProcessor.setBusArrangements(stereo, stereo)");
  expectResult(p->vtbl->setBusArrangements(p, stereo, 1, stereoOut, 1), {kResultOk});
  setupProcessing(in, rate, maxBlock);
  setActive(in, true);
  setProcessing(in, true);
}

void Caller::bringDown(Instance& in) {
  in.settledFrames.store(0);
  setProcessing(in, false);
  setActive(in, false);
  vst3::IEditController* c = in.plugin->controller();
  begin("IEditController.setComponentHandler(null)");
  expectResult(c->vtbl->setComponentHandler(c, nullptr), {kResultOk});
  terminate(in);
}

void Caller::initialize(Instance& in) {
  vst3::IComponent* c = in.plugin->component();
  const bool withContext = dice_.chance(0.9);
  begin(withContext ? "IComponent.initialize" : "IComponent.initialize(null)");
  expectResult(c->vtbl->initialize(c, withContext ? in.plugin->hostContext().unknown() : nullptr),
               {kResultOk, kResultFalse});
}

void Caller::terminate(Instance& in) {
  vst3::IComponent* c = in.plugin->component();
  begin("IComponent.terminate");
  expectResult(c->vtbl->terminate(c), {kResultOk, kResultFalse});
}

// ---- the factory ------------------------------------------------------------------------

void Caller::factoryCall() {
  vst3::IPluginFactory* f = module_->factory();
  switch (dice_.below(5)) {
    case 0: {
      begin("IPluginFactory.getFactoryInfo");
      vst3::PFactoryInfo info{};
      expectResult(f->vtbl->getFactoryInfo(f, &info), {kResultOk});
      expect(memchr(info.vendor, 0, sizeof info.vendor) && memchr(info.url, 0, sizeof info.url) &&
                 memchr(info.email, 0, sizeof info.email),
             "a text field lacks its terminator");
      break;
    }
    case 1: {
      const int32_t count = f->vtbl->countClasses(f);
      const int32_t index = dice_.index(count);
      begin("IPluginFactory.getClassInfo(" + std::to_string(index) + ")");
      vst3::PClassInfo info{};
      const auto r = f->vtbl->getClassInfo(f, index, &info);
      const bool valid = index >= 0 && index < count;
      expectResult(r, {valid ? kResultOk : kResultFalse});
      if (valid)
        expect(std::strcmp(info.category, hostkit::kAudioModuleClass) == 0 &&
                   memchr(info.name, 0, sizeof info.name),
               "bad category or unterminated name");
      break;
    }
    case 2: {
      static const vst3::IID* iids[] = {&vst3::FUnknown_iid, &vst3::IPluginFactory_iid,
                                        &vst3::IPluginFactory2_iid, &vst3::IPluginFactory3_iid,
                                        &vst3::IComponent_iid};
      const vst3::IID* iid = dice_.pick(iids);
      begin("IPluginFactory.queryInterface");
      void* obj = reinterpret_cast<void*>(1);
      const auto r = f->vtbl->queryInterface(f, iid->bytes, &obj);
      const bool ours = iid == &vst3::FUnknown_iid || iid == &vst3::IPluginFactory_iid;
      expectResult(r, {ours ? kResultOk : kNoInterface});
      expect(ours ? obj == f : obj == nullptr, "wrong object handed out");
      if (ours) {
        const uint32_t left = f->vtbl->release(f);
        expect(left >= 1, "the factory's count fell to " + std::to_string(left));
      }
      break;
    }
    default: {
      const auto classes = module_->classes();
      hostkit::ClassID cid = classes.at(0).cid;
      const bool wrongClass = dice_.chance(0.3);
      if (wrongClass) cid[size_t(dice_.below(16))] ^= uint8_t(1 + dice_.below(255));
      static const vst3::IID* iids[] = {
          &vst3::IComponent_iid,   &vst3::IAudioProcessor_iid,  &vst3::IEditController_iid,
          &vst3::FUnknown_iid,     &vst3::IPluginBase_iid,      &vst3::IUnitInfo_iid,
          &vst3::IMidiMapping_iid, &vst3::IEditController2_iid, &vst3::IConnectionPoint_iid};
      const vst3::IID* iid = dice_.pick(iids);
      const bool served = !wrongClass && iid != &vst3::IMidiMapping_iid &&
                          iid != &vst3::IEditController2_iid && iid != &vst3::IConnectionPoint_iid;
      begin(std::string("IPluginFactory.createInstance(") +
            (wrongClass ? "unknown class" : "Tarnel") + ")");
      void* obj = reinterpret_cast<void*>(1);
      const bool nullObj = dice_.chance(0.05);
      const auto r = f->vtbl->createInstance(f, reinterpret_cast<const char*>(cid.data()),
                                             reinterpret_cast<const char*>(iid->bytes),
                                             nullObj ? nullptr : &obj);
      if (nullObj) {
        expectResult(r, {kInvalidArgument});
        break;
      }
      expectResult(r, {served ? kResultOk : kNoInterface});
      expect(served ? obj != nullptr : obj == nullptr, "wrong object handed out");
      if (served) {
        const uint32_t left = unknown(obj)->vtbl->release(unknown(obj));
        expect(left == 0, "a fresh instance still counts " + std::to_string(left) +
                              " references after its only release");
      }
      break;
    }
  }
}

// ---- calls on one instance ----------------------------------------------------------

void Caller::anyCall(Instance& in) {
  in.settledFrames.store(0);
  switch (dice_.below(20)) {
    case 0:
      initialize(in);
      break;
    case 1:
      if (dice_.chance(0.3)) terminate(in);
      break;
    case 2:
      referenceCalls(in);
      break;
    case 3:
      busCalls(in);
      break;
    case 4:
      arrangements(in);
      break;
    case 5:
    case 6: {
      setupProcessing(in, dice_.chance(0.7) ? dice_.pick({44100.0, 48000.0, 96000.0}) : oddRate(),
                      dice_.chance(0.6) ? dice_.pick({64, 512, 1024, 4096}) : oddBlock());
      break;
    }
    case 7:
      setActive(in, dice_.chance(0.7));
      break;
    case 8:
      setProcessing(in, dice_.chance(0.7));
      break;
    case 9:
      processorQueries(in);
      break;
    default:
      controllerCall(in);
      break;
  }
}

void Caller::controllerCall(Instance& in) {
  in.settledFrames.store(0);
  switch (dice_.below(11)) {
    case 0:
      getState(in, false);
      break;
    case 1:
      getState(in, true);
      break;
    case 2:
    case 3:
      setState(in, dice_.below(3));
      break;
    case 4:
    case 5:
      parameterCalls(in);
      break;
    case 6:
    case 7:
      textCalls(in);
      break;
    case 8:
      unitCalls(in);
      break;
    case 9:
      viewCalls(in);
      break;
    default:
      handlerCall(in);
      break;
  }
}

void Caller::referenceCalls(Instance& in) {
  hostkit::Plugin& pl = *in.plugin;
  void* facets[] = {pl.component(), pl.processor(), pl.controller(), pl.unitInfo()};
  void* facet = facets[dice_.below(pl.unitInfo() ? 4 : 3)];
  vst3::FUnknown* self = unknown(facet);
  if (dice_.chance(0.3)) {
    begin("addRef/release");
    const uint32_t up = self->vtbl->addRef(self);
    const uint32_t down = self->vtbl->release(self);
    expect(up >= 2 && down == up - 1,
           "addRef gave " + std::to_string(up) + ", release then " + std::to_string(down));
    return;
  }
  struct Answer {
    const vst3::IID* iid;
    void* object;
    const char* name;
  };
  const Answer answers[] = {
      {&vst3::FUnknown_iid, pl.component(), "FUnknown"},
      {&vst3::IPluginBase_iid, pl.component(), "IPluginBase"},
      {&vst3::IComponent_iid, pl.component(), "IComponent"},
      {&vst3::IAudioProcessor_iid, pl.processor(), "IAudioProcessor"},
      {&vst3::IEditController_iid, pl.controller(), "IEditController"},
      {&vst3::IUnitInfo_iid, pl.unitInfo(), "IUnitInfo"},
      {&vst3::IMidiMapping_iid, nullptr, "IMidiMapping"},
      {&vst3::IEditController2_iid, nullptr, "IEditController2"},
      {&vst3::IConnectionPoint_iid, nullptr, "IConnectionPoint"},
      {&vst3::IPlugView_iid, nullptr, "IPlugView"},
      {&vst3::IBStream_iid, nullptr, "IBStream"},
  };
  const Answer& a = dice_.pick(answers);
  begin(std::string("queryInterface(") + a.name + ")");
  void* obj = reinterpret_cast<void*>(1);
  const auto r = self->vtbl->queryInterface(self, a.iid->bytes, &obj);
  expectResult(r, {a.object ? kResultOk : kNoInterface});
  expect(obj == a.object, "handed out the wrong interface pointer");
  if (obj) {
    const uint32_t left = unknown(obj)->vtbl->release(unknown(obj));
    expect(left >= 1, "the count fell to " + std::to_string(left) + " while the host holds it");
  }
}

void Caller::busCalls(Instance& in) {
  vst3::IComponent* c = in.plugin->component();
  static const int32_t types[] = {vst3::kAudio, vst3::kAudio, vst3::kEvent, 2, -1, kIntMax};
  static const int32_t dirs[] = {vst3::kInput, vst3::kOutput, vst3::kOutput, 2, -1};
  const int32_t type = dice_.pick(types), dir = dice_.pick(dirs);
  const std::string where = std::to_string(type) + ", " + std::to_string(dir);
  begin("IComponent.getBusCount(" + where + ")");
  const int32_t count = c->vtbl->getBusCount(c, type, dir);
  expect(count >= 0 && count <= 64, "bus count " + std::to_string(count));
  const int32_t index = dice_.index(count);
  switch (dice_.below(3)) {
    case 0: {
      begin("IComponent.getBusInfo(" + where + ", " + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::BusInfo>();
      const auto r = c->vtbl->getBusInfo(c, type, dir, index, info.get());
      const bool valid = index >= 0 && index < count;
      expectResult(r, {valid ? kResultOk : kResultFalse});
      if (valid)
        expect(info->mediaType == type && info->direction == dir && info->channelCount >= 0 &&
                   info->channelCount <= 64 && terminated(info->name, 128),
               "inconsistent bus record");
      break;
    }
    case 1: {
      const uint8_t state =
          dice_.pick({uint8_t(0), uint8_t(1), uint8_t(1), uint8_t(2), uint8_t(255)});
      begin("IComponent.activateBus(" + where + ", " + std::to_string(index) + ", " +
            std::to_string(state) + ")");
      const auto r = c->vtbl->activateBus(c, type, dir, index, state);
      expectResult(r, {kResultOk, kResultFalse});
      expect(r != kResultOk || (index >= 0 && index < count), "accepted a bus that does not exist");
      break;
    }
    default: {
      begin("IComponent.getRoutingInfo");
      vst3::RoutingInfo a{}, b{};
      expectResult(c->vtbl->getRoutingInfo(c, &a, &b), {kNotImplemented});
      break;
    }
  }
}

void Caller::arrangements(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->processor();
  if (dice_.chance(0.5)) {
    static const vst3::SpeakerArrangement kinds[] = {vst3::kStereo, vst3::kStereo, vst3::kMono,
                                                     vst3::kEmpty,  0x7,           ~uint64_t(0)};
    vst3::SpeakerArrangement ins[3], outs[3];
    const int32_t nIns = dice_.pick({0, 1, 1, 1, 2, 3}), nOuts = dice_.pick({0, 1, 1, 1, 2, 3});
    for (auto& a : ins) a = dice_.chance(0.9) ? dice_.pick(kinds) : dice_.bits();
    for (auto& a : outs) a = dice_.chance(0.9) ? dice_.pick(kinds) : dice_.bits();
    begin("IAudioProcessor.setBusArrangements(" + std::to_string(nIns) + ", " +
          std::to_string(nOuts) + ")");
    expectResult(
        p->vtbl->setBusArrangements(p, nIns ? ins : nullptr, nIns, nOuts ? outs : nullptr, nOuts),
        {kResultOk, kResultFalse});
  } else {
    const int32_t dir = dice_.pick({0, 1, 2, -1}), index = dice_.index(1);
    begin("IAudioProcessor.getBusArrangement(" + std::to_string(dir) + ", " +
          std::to_string(index) + ")");
    vst3::SpeakerArrangement arr = 0;
    expectResult(p->vtbl->getBusArrangement(p, dir, index, &arr), {kResultOk, kResultFalse});
  }
}

void Caller::setupProcessing(Instance& in, double rate, int32_t block) {
  vst3::IAudioProcessor* p = in.plugin->processor();
  if (dice_.chance(0.03)) {
    begin("IAudioProcessor.setupProcessing(null)");
    expectResult(p->vtbl->setupProcessing(p, nullptr), {kResultFalse});
    return;
  }
  vst3::ProcessSetup setup{dice_.pick({0, 0, 1, 2, 5}), dice_.chance(0.9) ? vst3::kSample32 : 1,
                           block, rate};
  begin("IAudioProcessor.setupProcessing(rate " + str(rate) + ", block " + std::to_string(block) +
        ")");
  const auto r = p->vtbl->setupProcessing(p, &setup);
  // The processor takes every rate that is positive and finite as float32.
  const float asFloat = float(rate);
  const bool rateOk = asFloat > 0 && std::isfinite(asFloat);
  expectResult(r, {rateOk ? kResultOk : kResultFalse});
  if (r != kResultOk) return;
  if (block > 0) in.maxBlock.store(block);
  in.rate.store(rate);
}

void Caller::setActive(Instance& in, bool state) {
  vst3::IComponent* c = in.plugin->component();
  const uint8_t arg = state ? dice_.pick({uint8_t(1), uint8_t(1), uint8_t(2), uint8_t(0x81)}) : 0;
  begin("IComponent.setActive(" + std::to_string(arg) + ")");
  expectResult(c->vtbl->setActive(c, arg), {kResultOk});
}

void Caller::setProcessing(Instance& in, bool state) {
  vst3::IAudioProcessor* p = in.plugin->processor();
  begin(std::string("IAudioProcessor.setProcessing(") + (state ? "true" : "false") + ")");
  const auto r = p->vtbl->setProcessing(p, state ? 1 : 0);
  expectResult(r, {kResultOk, kResultFalse});
  if (r == kResultOk) in.processing.store(state);
}

void Caller::processorQueries(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->processor();
  vst3::IComponent* c = in.plugin->component();
  switch (dice_.below(5)) {
    case 0: {
      const int32_t size = dice_.pick({0, 1, 2, -1});
      begin("IAudioProcessor.canProcessSampleSize(" + std::to_string(size) + ")");
      expectResult(p->vtbl->canProcessSampleSize(p, size), {size == 0 ? kResultOk : kResultFalse});
      break;
    }
    case 1:
      begin("IAudioProcessor.getLatencySamples/getTailSamples");
      p->vtbl->getLatencySamples(p);
      p->vtbl->getTailSamples(p);
      break;
    case 2: {
      const int32_t mode = dice_.pick({0, 1, 2, -7, kIntMax});
      begin("IComponent.setIoMode(" + std::to_string(mode) + ")");
      expectResult(c->vtbl->setIoMode(c, mode), {kResultOk});
      break;
    }
    case 3: {
      begin("IComponent.getControllerClassId");
      uint8_t cid[16] = {};
      expectResult(c->vtbl->getControllerClassId(c, cid), {kNotImplemented});
      break;
    }
    default: {
      vst3::IEditController* e = in.plugin->controller();
      begin("IEditController.initialize/terminate");
      expectResult(dice_.chance(0.5) ? e->vtbl->initialize(e, in.plugin->hostContext().unknown())
                                     : e->vtbl->terminate(e),
                   {kResultOk});
      break;
    }
  }
}

// ---- state ------------------------------------------------------------------------------

void Caller::getState(Instance& in, bool controllerSide) {
  hostkit::MemoryStream s;
  const bool faulty = dice_.chance(0.2);
  if (faulty) {
    switch (dice_.below(3)) {
      case 0:
        s.faults().maxWriteChunk = 1 + dice_.below(16);
        break;
      case 1:
        s.faults().failWritesAfter = dice_.below(300);
        break;
      default:
        s.faults().reportedCount = dice_.below(8);
        break;
    }
  }
  const bool nullStream = dice_.chance(0.03);
  begin(std::string(controllerSide ? "IEditController" : "IComponent") + ".getState" +
        (nullStream ? "(null)"
         : faulty   ? "(faulty stream)"
                    : ""));
  vst3::IBStream* stream = nullStream ? nullptr : s.iface();
  const auto r = controllerSide
                     ? in.plugin->controller()->vtbl->getState(in.plugin->controller(), stream)
                     : in.plugin->component()->vtbl->getState(in.plugin->component(), stream);
  if (nullStream) return expectResult(r, {kResultFalse});
  expectResult(r, faulty ? std::initializer_list<int32_t>{kResultOk, kResultFalse}
                         : std::initializer_list<int32_t>{kResultOk});
  expect(s.refs().balanced(), "the stream was left with references");
  if (faulty) return;
  pool_.add(s.bytes());
  roundTrip(s.bytes());
}

// A blob saved by one instance loads into a fresh one, which then saves the same bytes.
void Caller::roundTrip(const std::vector<uint8_t>& blob) {
  auto fresh = create();
  vst3::IComponent* c = fresh->plugin->component();
  begin("round trip: IComponent.initialize");
  expectResult(c->vtbl->initialize(c, fresh->plugin->hostContext().unknown()), {kResultOk});
  hostkit::MemoryStream in(blob);
  begin("round trip: IComponent.setState of a saved blob");
  expectResult(c->vtbl->setState(c, in.iface()), {kResultOk});
  hostkit::MemoryStream out;
  begin("round trip: IComponent.getState");
  expectResult(c->vtbl->getState(c, out.iface()), {kResultOk});
  expect(out.bytes() == blob, "a fresh instance loaded a " + std::to_string(blob.size()) +
                                  "-byte blob and saved " + std::to_string(out.bytes().size()) +
                                  " different bytes");
  close(std::move(fresh));
  tally_.roundTrips.fetch_add(1, std::memory_order_relaxed);
}

std::vector<uint8_t> Caller::blobToLoad() {
  std::vector<uint8_t> blob = pool_.any(dice_);
  switch (dice_.below(7)) {
    case 0:
      if (!blob.empty()) blob.resize(size_t(dice_.below(int32_t(blob.size()))));
      break;
    case 1:
      for (int flips = 1 + dice_.below(4); flips > 0 && !blob.empty(); --flips)
        blob[size_t(dice_.below(int32_t(blob.size())))] ^= uint8_t(1 << dice_.below(8));
      break;
    case 2:
      for (int extra = dice_.below(40); extra > 0; --extra) blob.push_back(uint8_t(dice_.bits()));
      break;
    case 3: {
      blob.resize(size_t(dice_.below(400)));
      for (auto& b : blob) b = uint8_t(dice_.bits());
      if (blob.size() >= 6 && dice_.chance(0.5)) std::memcpy(blob.data(), "HEDDLE", 6);
      break;
    }
    case 4:  // believable header, lying counts and lengths
      if (blob.size() >= 26) {
        const uint32_t version = dice_.pick({0u, 1u, 1u, 2u, 3u, 0xFFFFFFFFu});
        std::memcpy(blob.data() + 6, &version, 4);
        if (dice_.chance(0.5)) {
          const int32_t count = dice_.pick({-1, 0, 8, 10, 1 << 20, kIntMax, kIntMin});
          std::memcpy(blob.data() + 10, &count, 4);
        }
        int32_t n = 0;
        std::memcpy(&n, blob.data() + 10, 4);
        const size_t lengthAt = 18 + 12 * size_t(std::max(n, 0));
        if (n >= 0 && lengthAt + 8 <= blob.size()) {
          const uint64_t length =
              dice_.pick({uint64_t(0), uint64_t(1), uint64_t(67108864), uint64_t(67108865),
                          ~uint64_t(0), uint64_t(blob.size()), uint64_t(1) << 63});
          std::memcpy(blob.data() + lengthAt, &length, 8);
        }
      }
      break;
    default:  // as saved
      break;
  }
  return blob;
}

void Caller::setState(Instance& in, int side) {
  const std::vector<uint8_t> saved = pool_.any(dice_);
  const bool asSaved = !saved.empty() && dice_.chance(0.4);
  const std::vector<uint8_t> blob = asSaved ? saved : blobToLoad();
  hostkit::MemoryStream s(blob);
  const bool faulty = dice_.chance(0.15);
  if (faulty) {
    switch (dice_.below(4)) {
      case 0:
        s.faults().maxReadChunk = 1 + dice_.below(16);
        break;
      case 1:
        s.faults().failReadsAfter = dice_.below(300);
        break;
      case 2:
        s.faults().failSeek = true;
        break;
      default:
        s.faults().reportedCount = dice_.below(8);
        break;
    }
  }
  const bool nullStream = dice_.chance(0.03);
  static const char* names[] = {"IComponent.setState", "IEditController.setComponentState",
                                "IEditController.setState"};
  begin(std::string(names[side]) + "(" + std::to_string(blob.size()) + " bytes" +
        (nullStream ? ", null stream"
         : faulty   ? ", faulty stream"
         : asSaved  ? ", as saved"
                    : "") +
        ")");
  vst3::IBStream* stream = nullStream ? nullptr : s.iface();
  vst3::IComponent* c = in.plugin->component();
  vst3::IEditController* e = in.plugin->controller();
  const auto r = side == 0   ? c->vtbl->setState(c, stream)
                 : side == 1 ? e->vtbl->setComponentState(e, stream)
                             : e->vtbl->setState(e, stream);
  if (nullStream) return expectResult(r, {kResultFalse});
  const bool mustLoad = asSaved && !faulty;
  expectResult(r, mustLoad ? std::initializer_list<int32_t>{kResultOk}
                           : std::initializer_list<int32_t>{kResultOk, kResultFalse});
  expect(s.refs().balanced(), "the stream was left with references");
  if (!mustLoad || concurrent_) return;
  // Nothing else runs, so saving gives back exactly what was loaded.
  hostkit::MemoryStream again;
  begin(std::string(names[side]) + " then IComponent.getState");
  expectResult(c->vtbl->getState(c, again.iface()), {kResultOk});
  expect(again.bytes() == blob, "saved different bytes than the blob just loaded");
}

// ---- parameters ------------------------------------------------------------------------

void Caller::parameterCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->controller();
  begin("IEditController.getParameterCount");
  const int32_t count = e->vtbl->getParameterCount(e);
  expect(count >= 0 && count <= 4096, "parameter count " + std::to_string(count));
  // IDs of this plug-in equal their indexes; learn the program parameter from its flags.
  auto isKnown = [&](uint32_t id) { return id < uint32_t(count); };
  const uint32_t id = dice_.parameterId(count);
  const std::string ids = std::to_string(id);
  switch (dice_.below(5)) {
    case 0: {
      const int32_t index = dice_.index(count);
      begin("IEditController.getParameterInfo(" + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::ParameterInfo>();
      const auto r = e->vtbl->getParameterInfo(e, index, info.get());
      const bool valid = index >= 0 && index < count;
      expectResult(r, {valid ? kResultOk : kResultFalse});
      if (valid)
        expect(terminated(info->title, 128) && terminated(info->shortTitle, 128) &&
                   terminated(info->units, 128) && info->stepCount >= 0 &&
                   info->defaultNormalizedValue >= 0 && info->defaultNormalizedValue <= 1,
               "inconsistent parameter record");
      break;
    }
    case 1: {
      begin("IEditController.getParamNormalized(" + ids + ")");
      const double v = e->vtbl->getParamNormalized(e, id);
      expect(isKnown(id) ? (v >= 0 && v <= 1) : v == 0, "value " + str(v));
      break;
    }
    case 2: {
      const double v = dice_.oddNormalized();
      begin("IEditController.setParamNormalized(" + ids + ", " + str(v) + ")");
      const auto r = e->vtbl->setParamNormalized(e, id, v);
      auto info = std::make_unique<vst3::ParameterInfo>();
      bool program = false;
      if (isKnown(id) && e->vtbl->getParameterInfo(e, int32_t(id), info.get()) == kResultOk)
        program = (info->flags & vst3::kIsProgramChange) != 0;
      const bool accepted = isKnown(id) && (!program || std::isfinite(v));
      expectResult(r, {accepted ? kResultOk : kResultFalse});
      if (isKnown(id)) {
        const double now = e->vtbl->getParamNormalized(e, id);
        expect(now >= 0 && now <= 1, "value " + str(now) + " after the set");
      }
      break;
    }
    case 3: {
      const double v = dice_.chance(0.5) ? dice_.oddNormalized() : dice_.unit() * 40000 - 20000;
      begin("IEditController.plainParamToNormalized(" + ids + ", " + str(v) + ")");
      const double n = e->vtbl->plainParamToNormalized(e, id, v);
      expect(isKnown(id) ? (n >= 0 && n <= 1) : sameValue(n, v), "gave " + str(n));
      break;
    }
    default: {
      const double v = dice_.oddNormalized();
      begin("IEditController.normalizedParamToPlain(" + ids + ", " + str(v) + ")");
      const double plain = e->vtbl->normalizedParamToPlain(e, id, v);
      expect(isKnown(id) ? std::isfinite(plain) : sameValue(plain, v), "gave " + str(plain));
      break;
    }
  }
}

void Caller::textCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->controller();
  const int32_t count = e->vtbl->getParameterCount(e);
  const uint32_t id = dice_.parameterId(count);
  const bool known = id < uint32_t(count);
  const std::string ids = std::to_string(id);
  // Exactly 128 units on the heap, so a write past the field is caught by the allocator.
  auto units = std::make_unique<char16_t[]>(128);
  if (dice_.chance(0.5)) {
    const double v = dice_.oddNormalized();
    for (int i = 0; i < 128; ++i) units[size_t(i)] = char16_t(0xFFFF);
    const bool nullText = dice_.chance(0.03);
    begin("IEditController.getParamStringByValue(" + ids + ", " + str(v) + ")");
    const auto r = e->vtbl->getParamStringByValue(e, id, v, nullText ? nullptr : units.get());
    if (!known) return expectResult(r, {kResultFalse});
    expectResult(r, std::isfinite(v) ? std::initializer_list<int32_t>{kResultOk}
                                     : std::initializer_list<int32_t>{kResultOk, kResultFalse});
    if (r == kResultOk && !nullText) expect(terminated(units.get(), 128), "unterminated text");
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
  bool nullText = false;
  switch (dice_.below(4)) {
    case 0:
      hostkit::utf16FromUtf8(dice_.pick(texts), units.get(), 128);
      break;
    case 1: {  // what the plug-in itself wrote for some value
      const double v = dice_.unit();
      if (!known || e->vtbl->getParamStringByValue(e, id, v, units.get()) != kResultOk)
        units[0] = 0;
      break;
    }
    case 2:  // random units, surrogate halves included, not always terminated
      for (int i = 0; i < 128; ++i) units[size_t(i)] = char16_t(dice_.bits());
      if (dice_.chance(0.5)) units[size_t(dice_.below(128))] = 0;
      break;
    default:
      nullText = dice_.chance(0.3);
      for (int i = 0; i < 128; ++i) units[size_t(i)] = char16_t('0' + dice_.below(10));
      break;
  }
  begin("IEditController.getParamValueByString(" + ids + ", \"" +
        (nullText ? std::string("(null)") : hostkit::utf8FromUtf16(units.get(), 128)) + "\")");
  double value = -7;
  const auto r = e->vtbl->getParamValueByString(e, id, nullText ? nullptr : units.get(), &value);
  if (!known) return expectResult(r, {kResultFalse});
  expectResult(r, {kResultOk, kResultFalse});
  if (r == kResultOk) expect(value >= 0 && value <= 1, "parsed to " + str(value));
}

void Caller::unitCalls(Instance& in) {
  vst3::IUnitInfo* u = in.plugin->unitInfo();
  if (!u) return;
  auto units = std::make_unique<char16_t[]>(128);
  const bool nullOut = dice_.chance(0.05);
  switch (dice_.below(8)) {
    case 0: {
      begin("IUnitInfo.getUnitCount/getSelectedUnit");
      expect(u->vtbl->getUnitCount(u) == 1 && u->vtbl->getSelectedUnit(u) == 0,
             "not the one root unit");
      break;
    }
    case 1: {
      const int32_t index = dice_.index(1);
      begin("IUnitInfo.getUnitInfo(" + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::UnitInfo>();
      const auto r = u->vtbl->getUnitInfo(u, index, nullOut ? nullptr : info.get());
      expectResult(r, {index != 0 || nullOut ? kInvalidArgument : kResultOk});
      if (r == kResultOk) expect(terminated(info->name, 128), "unterminated name");
      break;
    }
    case 2: {
      const int32_t index = dice_.index(u->vtbl->getProgramListCount(u));
      begin("IUnitInfo.getProgramListInfo(" + std::to_string(index) + ")");
      auto info = std::make_unique<vst3::ProgramListInfo>();
      const auto r = u->vtbl->getProgramListInfo(u, index, nullOut ? nullptr : info.get());
      expectResult(r, {index != 0 || nullOut ? kInvalidArgument : kResultOk});
      if (r == kResultOk)
        expect(terminated(info->name, 128) && info->programCount > 0, "inconsistent list record");
      break;
    }
    case 3: {
      vst3::ProgramListInfo list{};
      u->vtbl->getProgramListInfo(u, 0, &list);
      const int32_t listId = dice_.chance(0.8) ? list.id : dice_.index(3);
      const int32_t program = dice_.index(list.programCount);
      begin("IUnitInfo.getProgramName(" + std::to_string(listId) + ", " + std::to_string(program) +
            ")");
      const auto r = u->vtbl->getProgramName(u, listId, program, nullOut ? nullptr : units.get());
      const bool valid = listId == list.id && program >= 0 && program < list.programCount;
      expectResult(r, {nullOut ? kInvalidArgument : valid ? kResultOk : kResultFalse});
      if (r == kResultOk) expect(terminated(units.get(), 128), "unterminated name");
      break;
    }
    case 4: {
      begin("IUnitInfo.getProgramInfo/hasProgramPitchNames/getProgramPitchName/getUnitByBus");
      int32_t unit = 0;
      expectResult(u->vtbl->getProgramInfo(u, 0, 0, "name", units.get()), {kResultFalse});
      expectResult(u->vtbl->hasProgramPitchNames(u, 0, dice_.index(2)), {kResultFalse});
      expectResult(u->vtbl->getProgramPitchName(u, 0, 0, int16_t(dice_.bits()), units.get()),
                   {kResultFalse});
      expectResult(u->vtbl->getUnitByBus(u, 0, 0, 0, 0, &unit), {kResultFalse});
      break;
    }
    case 5: {
      const int32_t unit = dice_.index(1);
      begin("IUnitInfo.selectUnit(" + std::to_string(unit) + ")");
      expectResult(u->vtbl->selectUnit(u, unit), {unit == 0 ? kResultOk : kInvalidArgument});
      break;
    }
    case 6: {
      begin("IUnitInfo.setUnitProgramData");
      hostkit::MemoryStream s(pool_.any(dice_));
      expectResult(u->vtbl->setUnitProgramData(u, 0, 0, s.iface()), {kNotImplemented});
      break;
    }
    default: {
      begin("IUnitInfo.getProgramListCount");
      expect(u->vtbl->getProgramListCount(u) == 1, "not one program list");
      break;
    }
  }
}

void Caller::viewCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->controller();
  static const char* names[] = {"editor", "Editor", "", nullptr, "editor2"};
  const char* name = dice_.pick(names);
  begin(std::string("IEditController.createView(") + (name ? name : "null") + ")");
  vst3::IPlugView* view = e->vtbl->createView(e, name);
  const bool editor = name && std::strcmp(name, "editor") == 0;
  expect(editor || !view, "a view for a name other than \"editor\"");
  if (!view) return;
  vst3::ViewRect rect{};
  view->vtbl->getSize(view, &rect);
  view->vtbl->isPlatformTypeSupported(view, "X11EmbedWindowID");
  const uint32_t left = view->vtbl->release(view);
  expect(left == 0, "an unattached view still counts " + std::to_string(left) +
                        " references after its only release");
}

void Caller::handlerCall(Instance& in) {
  vst3::IEditController* e = in.plugin->controller();
  const bool install = dice_.chance(0.7);
  begin(std::string("IEditController.setComponentHandler(") + (install ? "handler" : "null") + ")");
  expectResult(e->vtbl->setComponentHandler(e, install ? in.plugin->handler().iface() : nullptr),
               {kResultOk});
  if (in.plugin->handler().calls().size() > 4096) in.plugin->handler().clearCalls();
}

// ---- process ----------------------------------------------------------------------------

void Caller::fillAutomation(int32_t frames) {
  changes_.clear();
  if (dice_.chance(0.4)) return;
  static const int32_t odd[] = {-1, -100, kIntMin, kIntMax};
  for (int n = dice_.below(dice_.chance(0.1) ? 800 : 12); n > 0; --n) {
    int32_t offset = dice_.below(frames + 1);
    if (dice_.chance(0.1)) offset = frames + dice_.below(100);
    if (dice_.chance(0.05)) offset = dice_.pick(odd);
    changes_.add(dice_.parameterId(9), offset, dice_.oddNormalized());
  }
}

void Caller::fillEvents(int32_t frames) {
  events_.clear();
  if (dice_.chance(0.6)) return;
  static const uint8_t sysex[16] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  for (int n = dice_.below(dice_.chance(0.05) ? 700 : 24); n > 0; --n) {
    vst3::Event e{};
    e.busIndex = dice_.chance(0.9) ? 0 : dice_.pick({1, -1, 7});
    e.sampleOffset =
        dice_.chance(0.9) ? dice_.below(frames + 1) : dice_.pick({-1, kIntMax, frames});
    e.flags = uint16_t(dice_.bits());
    e.ppqPosition = dice_.unit() * 100;
    e.type = dice_.chance(0.85)
                 ? dice_.pick({vst3::kNoteOnEvent, vst3::kNoteOffEvent})
                 : dice_.pick({uint16_t(2), uint16_t(3), uint16_t(9), uint16_t(65535)});
    const int16_t channel = int16_t(dice_.chance(0.9) ? dice_.below(16) : int32_t(dice_.bits()));
    const int16_t pitch = int16_t(dice_.chance(0.9) ? dice_.below(128) : int32_t(dice_.bits()));
    const float velocity = float(dice_.oddNormalized());
    if (e.type == vst3::kNoteOnEvent)
      e.noteOn = {channel, pitch, 0.0f, velocity, dice_.below(1000), dice_.pick({-1, 3, kIntMax})};
    else if (e.type == vst3::kNoteOffEvent)
      e.noteOff = {channel, pitch, velocity, -1, 0.0f};
    else if (e.type == 2)
      e.data = {uint32_t(dice_.below(17)), 0, sysex};
    else
      for (auto& b : e.body) b = uint8_t(dice_.bits());
    events_.addEvent(&e);
  }
}

void Caller::process(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->processor();
  const int32_t max = in.maxBlock.load();
  int32_t frames = 0;
  switch (dice_.below(10)) {
    case 0:
    case 1:
    case 2:
      frames = dice_.below(std::min(max, 512) + 1);
      break;
    case 3:
    case 4:
      frames = dice_.below(max + 1);
      break;
    case 5:
      frames = max;
      break;
    case 6:
      frames = 0;
      break;
    case 7:
      frames = 1 + dice_.below(7);
      break;
    case 8:  // past the maximum the host set up, as some hosts do
      frames = max + 1 + dice_.below(max);
      break;
    default:
      frames = dice_.pick({1, 64, 128, 256, 1024});
      break;
  }
  frames = std::min(frames, kMaxFrames);
  const bool negative = dice_.chance(0.01);  // taken as an empty block

  // Channel layout of the one input and one output bus a host passes.
  float* inPtrs[kMaxChannels];
  float* outPtrs[kMaxChannels];
  float* base = audio_.data();
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    inPtrs[ch] = base + size_t(ch) * kMaxFrames;
    outPtrs[ch] = base + size_t(kMaxChannels + ch) * kMaxFrames;
  }
  vst3::AudioBusBuffers inBus[2]{}, outBus[2]{};
  inBus[0].numChannels = outBus[0].numChannels = 2;
  inBus[0].channelBuffers32 = inPtrs;
  outBus[0].channelBuffers32 = outPtrs;
  inBus[1] = inBus[0];
  outBus[1] = outBus[0];
  vst3::ProcessData data{};
  data.processMode = dice_.chance(0.9) ? 0 : dice_.pick({1, 2});
  data.symbolicSampleSize = dice_.chance(0.97) ? vst3::kSample32 : vst3::kSample64;
  data.numSamples = negative ? -1 - dice_.below(1000) : frames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = inBus;
  data.outputs = outBus;
  std::string layout = "stereo";
  if (dice_.chance(0.25)) {
    switch (dice_.below(7)) {
      case 0:
        inBus[0].numChannels = outBus[0].numChannels = 1;
        layout = "mono";
        break;
      case 1:
        inBus[0].numChannels = outBus[0].numChannels = 3;
        layout = "three channels";
        break;
      case 2:
        inPtrs[1] = nullptr;
        outPtrs[0] = nullptr;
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
        inBus[0].numChannels = outBus[0].numChannels = 0;
        inBus[0].channelBuffers32 = outBus[0].channelBuffers32 = nullptr;
        layout = "zero-channel buses";
        break;
    }
  }

  // Input: finite, at most a few times full scale.
  const double amplitude = dice_.pick({0.0, 1e-6, 0.1, 1.0, 4.0});
  const int shape = dice_.below(3);
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    if (inPtrs[ch])
      for (int32_t i = 0; i < frames; ++i)
        inPtrs[ch][i] = float(shape == 0   ? amplitude * (2 * dice_.unit() - 1)
                              : shape == 1 ? amplitude * ((i / 37) % 2 ? 1 : -1)
                                           : amplitude);
    if (outPtrs[ch]) std::fill(outPtrs[ch], outPtrs[ch] + frames, kUntouched);
  }

  fillAutomation(frames);
  fillEvents(frames);
  if (dice_.chance(0.5)) data.inputParameterChanges = changes_.iface();
  if (dice_.chance(0.5)) data.inputEvents = events_.iface();
  outEvents_.clear();
  if (dice_.chance(0.3)) data.outputEvents = outEvents_.iface();
  if (dice_.chance(0.8)) {
    static const double tempos[] = {120, 0, -60, kNaN, 1e300, 1e-300, 90.5};
    transport_.state =
        uint32_t(dice_.chance(0.7) ? (vst3::kPlaying | vst3::kTempoValid) : dice_.bits() & 0x3FFFF);
    transport_.tempo = dice_.pick(tempos);
    transport_.sampleRate = 48000;
    transport_.projectTimeSamples =
        dice_.chance(0.9) ? transport_.projectTimeSamples + frames : int64_t(dice_.bits());
    transport_.projectTimeMusic = dice_.chance(0.9) ? dice_.unit() * 1000 : kNaN;
    transport_.continousTimeSamples = int64_t(dice_.bits() >> 1);
    transport_.timeSigNumerator = dice_.pick({4, 0, -3});
    transport_.timeSigDenominator = dice_.pick({4, 0, 8});
    transport_.samplesToNextClock = dice_.pick({0, -1, kIntMax});
    data.processContext = &transport_;
  }

  const bool nullData = dice_.chance(0.02);
  const bool on = in.processing.load();
  const bool automated = data.inputParameterChanges && changes_.parameterCount() > 0;
  const bool settled = !concurrent_ && !automated && in.settledFrames.load() >= kSettleFrames &&
                       ordinaryRate(in.rate.load());
  if (automated) in.settledFrames.store(0);
  begin("IAudioProcessor.process(" + std::to_string(data.numSamples) + " frames, " + layout +
        (data.symbolicSampleSize ? ", 64-bit" : "") + (nullData ? ", null data" : "") +
        (on ? "" : ", not processing") + ")");
  const auto r = p->vtbl->process(p, nullData ? nullptr : &data);
  tally_.processCalls.fetch_add(1, std::memory_order_relaxed);
  if (negative) frames = 0;
  if (nullData) return expectResult(r, {kResultFalse});
  expect(changes_.balanced() && events_.refs().balanced() && outEvents_.refs().balanced(),
         "a host list was left with references");
  if (!on) {
    expectResult(r, {kResultOk});
  } else if (data.symbolicSampleSize != vst3::kSample32) {
    return expectResult(r, {kResultFalse});
  } else {
    expectResult(r, {kResultOk});
    tally_.processedFrames.fetch_add(uint64_t(frames), std::memory_order_relaxed);
    if (!automated) in.settledFrames.fetch_add(frames);
  }
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    if (!outPtrs[ch]) continue;
    for (int32_t i = 0; i < frames; ++i) {
      const float x = outPtrs[ch][i];
      if (!on)
        expect(x == kUntouched, "wrote output while not processing");
      else if (!std::isfinite(x) || (settled && std::fabs(x) > kOutputBound))
        expect(false, "output channel " + std::to_string(ch) + " sample " + std::to_string(i) +
                          " is " + str(x) + " for input of amplitude " + str(amplitude) +
                          "; parameters now " + parameterValues(in));
    }
  }
}

}  // namespace cli::stress
