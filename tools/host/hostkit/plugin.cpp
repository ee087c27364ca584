/*
 * Drives one plug-in through the raw VST3 tables, from creating its component to giving back the
 * last reference. The constructor asks the component for its other interfaces, and the helpers
 * call through those pointers, turning a refusal into a HostError in most cases. Calls are meant
 * to run Initialize, SetupProcessing, Activate, any number of Process blocks, then Close. Three
 * flags record how far that got, so teardown undoes just the steps that were taken. Close and the
 * destructor share one teardown and differ in how they report its problems.
 */
#include "hostkit/plugin.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "heddle/core/utf.h"
#include "hostkit/host_error.h"
#include "hostkit/memory_stream.h"

namespace hostkit {
namespace {

// The process mode of a live host.

template <typename To, typename From>
To* Query(From* object, const vst3::IID& iid) {
  // A successful query hands over a reference, so each pointer kept from here is owed one release,
  // which ShutDown pays. A refusal becomes null, which the class reads as "not served".
  void* obj = nullptr;
  if (object->vtbl->queryInterface(object, iid.bytes, &obj) != vst3::kResultOk) return nullptr;
  return static_cast<To*>(obj);
}

template <typename T>
uint32_t Release(T*& object) {
  // Returns the count the plug-in reports after the release, or 0 for an interface that was never
  // held. Nulling the caller's pointer makes a second call harmless.
  if (!object) return 0;
  const uint32_t left = object->vtbl->release(object);
  object = nullptr;
  return left;
}

}  // namespace

bool SameTitle(std::string_view a, std::string_view b) {
  // Equal lengths also keep b[i] in range below. The casts to unsigned char matter because tolower
  // is undefined for negative values, which the bytes of a UTF-8 title can be where char is
  // signed.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The result points into `params`, so it is good only while that vector lives unchanged.
const ParamInfo* FindParameter(const std::vector<ParamInfo>& params, std::string_view title_or_id) {
  vst3::ParamID id = 0;
  const char* end = title_or_id.data() + title_or_id.size();
  auto [ptr, ec] = std::from_chars(title_or_id.data(), end, id);
  // The whole text must parse to count as an ID: "12" looks for ID 12, while "12 dB" stops early
  // and is compared as a title. A number too large for an ID also falls back to titles. A
  // parameter titled just "12" is therefore found by its ID alone.
  const bool numeric = !title_or_id.empty() && ec == std::errc() && ptr == end;
  for (const auto& p : params)
    if (numeric ? p.id == id : SameTitle(p.title, title_or_id)) return &p;
  return nullptr;
}

std::unique_ptr<Plugin> Plugin::Create(std::shared_ptr<Module> module) {
  for (const auto& c : module->Classes())
    if (c.category == kAudioModuleClass) return Create(std::move(module), c.cid);
  throw HostError("the factory lists no \"" + std::string(kAudioModuleClass) + "\"");
}

std::unique_ptr<Plugin> Plugin::Create(std::shared_ptr<Module> module, const ClassID& cid) {
  vst3::IPluginFactory* f = module->Factory();
  void* obj = nullptr;
  Check(f->vtbl->createInstance(f, reinterpret_cast<const char*>(cid.data()),
                                reinterpret_cast<const char*>(vst3::IComponent_iid.bytes), &obj),
        "IPluginFactory.createInstance(" + HexId(cid) + ", IComponent)");
  // From here the Plugin owns the reference that createInstance gave out.
  if (!obj) throw HostError("IPluginFactory.createInstance answered kResultOk with a null object");
  return std::unique_ptr<Plugin>(
      new Plugin(std::move(module), static_cast<vst3::IComponent*>(obj)));
}

Plugin::Plugin(std::shared_ptr<Module> module, vst3::IComponent* component)
    : module_(std::move(module)), component_(component) {
  // A missing interface is no error yet; the helpers that need it throw when they are called.
  processor_ = Query<vst3::IAudioProcessor>(component_, vst3::IAudioProcessor_iid);
  controller_ = Query<vst3::IEditController>(component_, vst3::IEditController_iid);
  unit_info_ = Query<vst3::IUnitInfo>(component_, vst3::IUnitInfo_iid);
  transport_.state = vst3::kPlaying | vst3::kTempoValid;
  transport_.tempo = 120;
  in_bus_.numChannels = out_bus_.numChannels = 2;
  // The buses point at the member arrays for good, so Process only has to swap the channel
  // pointers inside them.
  in_bus_.channelBuffers32 = inputs_;
  out_bus_.channelBuffers32 = outputs_;
}

Plugin::~Plugin() {
  // A destructor must not throw, so problems are printed. After Close there is nothing left to
  // shut down and nothing is printed.
  for (const auto& p : ShutDown()) std::fprintf(stderr, "tarnel-host: %s\n", p.c_str());
}

vst3::IAudioProcessor& Plugin::NeedProcessor() const {
  if (!processor_) throw HostError("the plug-in does not serve IAudioProcessor");
  return *processor_;
}

vst3::IEditController& Plugin::NeedController() const {
  if (!controller_) throw HostError("the plug-in does not serve IEditController");
  return *controller_;
}

// The controller comes from the component itself (one object), so only the component is
// initialized, as DAWs do for single-object plug-ins.
void Plugin::Initialize() {
  Check(component_->vtbl->initialize(component_, context_.Unknown()), "IComponent.initialize");
  // Set before the handler is installed, so that a refusal there still leads to terminate during
  // teardown.
  initialized_ = true;
  if (controller_)
    Check(controller_->vtbl->setComponentHandler(controller_, handler_.Iface()),
          "IEditController.setComponentHandler");
}

void Plugin::SetupProcessing(double sample_rate, int32_t max_block, int32_t process_mode) {
  // Belongs before Activate, since VST3 expects bus arrangements and processing setup while the
  // component is inactive.
  vst3::IAudioProcessor& p = NeedProcessor();
  const int32_t ins = component_->vtbl->getBusCount(component_, vst3::kAudio, vst3::kInput);
  const int32_t outs = component_->vtbl->getBusCount(component_, vst3::kAudio, vst3::kOutput);
  if (ins < 1 || outs < 1)
    throw HostError("the plug-in has " + std::to_string(ins) + " audio input and " +
                    std::to_string(outs) + " audio output buses; an effect needs one of each");
  // The arrangement call must cover every bus, even those left off. With 2 inputs and 1 output the
  // plug-in gets two stereo entries and one, yet only bus 0 of each direction is activated below.
  std::vector<vst3::SpeakerArrangement> in_arr(size_t(ins), vst3::kStereo);
  std::vector<vst3::SpeakerArrangement> out_arr(size_t(outs), vst3::kStereo);
  const vst3::tresult r = p.vtbl->setBusArrangements(&p, in_arr.data(), ins, out_arr.data(), outs);
  if (r != vst3::kResultOk)
    throw HostError(
        "the plug-in refused stereo buses: IAudioProcessor.setBusArrangements returned " +
        ResultText(r));
  Check(component_->vtbl->activateBus(component_, vst3::kAudio, vst3::kInput, 0, 1),
        "IComponent.activateBus(audio, input, 0)");
  Check(component_->vtbl->activateBus(component_, vst3::kAudio, vst3::kOutput, 0, 1),
        "IComponent.activateBus(audio, output, 0)");
  const vst3::tresult size_ok = p.vtbl->canProcessSampleSize(&p, vst3::kSample32);
  if (size_ok != vst3::kResultOk)
    throw HostError(
        "the plug-in cannot process 32-bit float: IAudioProcessor.canProcessSampleSize returned " +
        ResultText(size_ok));
  vst3::ProcessSetup setup{process_mode, vst3::kSample32, max_block, sample_rate};
  Check(p.vtbl->setupProcessing(&p, &setup), "IAudioProcessor.setupProcessing");
  transport_.sampleRate = sample_rate;
}

void Plugin::Activate() {
  Check(component_->vtbl->setActive(component_, 1), "IComponent.setActive(true)");
  // Recorded at once: if the processor is missing or refuses below, Deactivate still knows to
  // switch the component off.
  active_ = true;
  const vst3::tresult r = NeedProcessor().vtbl->setProcessing(processor_, 1);
  // kNotImplemented passes as well, since a plug-in may have nothing to do when processing starts
  // or stops.
  if (r != vst3::kResultOk && r != vst3::kNotImplemented)
    throw HostError("IAudioProcessor.setProcessing(true) returned " + ResultText(r));
  processing_ = true;
}

void Plugin::Deactivate() {
  // Undoes Activate in reverse. Each flag is cleared before its call, so a refused call is not
  // sent again, and calling this while inactive does nothing.
  if (processing_) {
    processing_ = false;
    const vst3::tresult r = NeedProcessor().vtbl->setProcessing(processor_, 0);
    if (r != vst3::kResultOk && r != vst3::kNotImplemented)
      throw HostError("IAudioProcessor.setProcessing(false) returned " + ResultText(r));
  }
  if (active_) {
    active_ = false;
    Check(component_->vtbl->setActive(component_, 0), "IComponent.setActive(false)");
  }
}

vst3::tresult Plugin::Process(const float* const* in, float* const* out, int32_t frames,
                              ParameterChanges* changes, EventList* events) {
  // Reports by result code, unlike the other helpers, which throw.
  if (!processor_) return vst3::kNoInterface;
  // Starting from zero keeps the last block's buses and lists from showing up in a block that
  // passes null for them. A null `in` or `out` thus means no bus in that direction.
  data_ = {};
  data_.processMode = vst3::kRealtime;
  data_.symbolicSampleSize = vst3::kSample32;
  data_.numSamples = frames;
  if (in) {
    // The ABI's channel arrays are not const; plug-ins only read the input.
    inputs_[0] = const_cast<float*>(in[0]);
    inputs_[1] = const_cast<float*>(in[1]);
    data_.numInputs = 1;
    data_.inputs = &in_bus_;
  }
  if (out) {
    outputs_[0] = out[0];
    outputs_[1] = out[1];
    data_.numOutputs = 1;
    data_.outputs = &out_bus_;
  }
  data_.inputParameterChanges = changes ? changes->Iface() : nullptr;
  data_.inputEvents = events ? events->Iface() : nullptr;
  data_.processContext = &transport_;
  const vst3::tresult r = processor_->vtbl->process(processor_, &data_);
  // Moved on after the call, so the plug-in sees the position of the block's first sample: blocks
  // of 512 from 0 see 0, 512, 1024. A flush of 0 frames leaves it alone, and a failed block still
  // counts.
  transport_.projectTimeSamples += frames;
  return r;
}

std::vector<uint8_t> Plugin::GetState() {
  MemoryStream s;
  Check(component_->vtbl->getState(component_, s.Iface()), "IComponent.getState");
  return s.Bytes();
}

void Plugin::SetState(std::span<const uint8_t> bytes) {
  MemoryStream s({bytes.begin(), bytes.end()});
  Check(component_->vtbl->setState(component_, s.Iface()), "IComponent.setState");
  if (controller_) {
    // The component has read from the first stream and may have left its position anywhere, so the
    // controller gets a fresh one.
    MemoryStream again({bytes.begin(), bytes.end()});
    Check(controller_->vtbl->setComponentState(controller_, again.Iface()),
          "IEditController.setComponentState");
  }
}

std::vector<uint8_t> Plugin::GetControllerState() {
  MemoryStream s;
  Check(NeedController().vtbl->getState(controller_, s.Iface()), "IEditController.getState");
  return s.Bytes();
}

void Plugin::SetControllerState(std::span<const uint8_t> bytes) {
  MemoryStream s({bytes.begin(), bytes.end()});
  Check(NeedController().vtbl->setState(controller_, s.Iface()), "IEditController.setState");
}

std::vector<ParamInfo> Plugin::Parameters() {
  vst3::IEditController& c = NeedController();
  std::vector<ParamInfo> out;
  const int32_t n = c.vtbl->getParameterCount(&c);
  // One refused index throws, so the caller gets the full list or none. A count of zero gives an
  // empty list.
  for (int32_t i = 0; i < n; ++i) {
    vst3::ParameterInfo raw{};
    Check(c.vtbl->getParameterInfo(&c, i, &raw),
          "IEditController.getParameterInfo(" + std::to_string(i) + ")");
    out.push_back({raw.id, heddle::utf::TakeUtf16(raw.title),
                   heddle::utf::TakeUtf16(raw.shortTitle), heddle::utf::TakeUtf16(raw.units),
                   raw.stepCount, raw.defaultNormalizedValue, raw.unitId, raw.flags});
  }
  return out;
}

std::string Plugin::ValueText(vst3::ParamID id, double normalized) {
  vst3::String128 text{};
  Check(NeedController().vtbl->getParamStringByValue(controller_, id, normalized, text),
        "IEditController.getParamStringByValue(" + std::to_string(id) + ")");
  return heddle::utf::TakeUtf16(text);
}

std::optional<double> Plugin::ValueFromText(vst3::ParamID id, std::string_view text) {
  vst3::String128 units{};
  heddle::utf::PutUtf16(units, text);
  double value = 0;
  // Text the plug-in cannot parse is an ordinary outcome and gives nullopt; only a missing
  // controller throws.
  if (NeedController().vtbl->getParamValueByString(controller_, id, units, &value) !=
      vst3::kResultOk)
    return std::nullopt;
  return value;
}

double Plugin::PlainToNormalized(vst3::ParamID id, double plain) {
  // The conversions and the getter return a bare double with no result code, so a missing
  // controller is the only failure they can report.
  return NeedController().vtbl->plainParamToNormalized(controller_, id, plain);
}

double Plugin::NormalizedToPlain(vst3::ParamID id, double normalized) {
  return NeedController().vtbl->normalizedParamToPlain(controller_, id, normalized);
}

double Plugin::Normalized(vst3::ParamID id) {
  return NeedController().vtbl->getParamNormalized(controller_, id);
}

void Plugin::SetNormalized(vst3::ParamID id, double normalized) {
  // This goes to the controller. A change meant for the audio processing travels in the `changes`
  // passed to Process.
  Check(NeedController().vtbl->setParamNormalized(controller_, id, normalized),
        "IEditController.setParamNormalized(" + std::to_string(id) + ")");
}

// The order a DAW tears down in: handler removed, controller, then component.
void Plugin::Terminate() {
  if (!initialized_) return;
  // Cleared first, so the teardown that follows an explicit Terminate does not terminate the
  // plug-in twice.
  initialized_ = false;
  if (controller_) {
    Check(controller_->vtbl->setComponentHandler(controller_, nullptr),
          "IEditController.setComponentHandler(null)");
    Check(controller_->vtbl->terminate(controller_), "IEditController.terminate");
  }
  Check(component_->vtbl->terminate(component_), "IComponent.terminate");
}

std::vector<std::string> Plugin::ShutDown() {
  std::vector<std::string> problems;
  // A null component marks a finished shutdown, which makes repeated calls harmless.
  if (!component_) return problems;
  // Each stage has its own try, so a failed deactivation is noted and termination and the releases
  // still run.
  try {
    Deactivate();
  } catch (const HostError& e) {
    problems.push_back(e.what());
  }
  try {
    Terminate();
  } catch (const HostError& e) {
    problems.push_back(e.what());
  }
  Release(unit_info_);
  Release(controller_);
  Release(processor_);
  // Released last because its return value is the verdict: with the host's other references gone,
  // anything above 0 is a reference still held somewhere.
  const uint32_t left = Release(component_);
  if (left != 0)
    problems.push_back("the component still counts " + std::to_string(left) +
                       " references after the host's last release");
  // Checked only after the releases, as a plug-in may keep its references until it is destroyed.
  // The owner's own reference is subtracted, so a count of 3 is reported as 2 plug-in references.
  if (!handler_.Refs().Balanced())
    problems.push_back("the component handler was left with " +
                       std::to_string(handler_.Refs().count() - 1) + " plug-in references" +
                       (handler_.Refs().OverReleased() ? " (and over-released)" : ""));
  if (!context_.Refs().Balanced())
    problems.push_back("the host context was left with " +
                       std::to_string(context_.Refs().count() - 1) + " plug-in references" +
                       (context_.Refs().OverReleased() ? " (and over-released)" : ""));
  // Dropped last: the calls above run code in the module, which must stay loaded until they
  // return.
  module_.reset();
  return problems;
}

void Plugin::Close() {
  std::string message;
  // Joins the problems as "first; second". By the time this throws, everything has been released.
  for (const auto& p : ShutDown()) message += (message.empty() ? "" : "; ") + p;
  if (!message.empty()) throw HostError(message);
}

}  // namespace hostkit
