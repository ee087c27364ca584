#include "hostkit/plugin.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "hostkit/host_error.h"
#include "hostkit/memory_stream.h"
#include "hostkit/utf16.h"

namespace hostkit {
namespace {

template <typename To, typename From>
To* query(From* object, const vst3::IID& iid) {
  void* obj = nullptr;
  if (object->vtbl->queryInterface(object, iid.bytes, &obj) != vst3::kResultOk) return nullptr;
  return static_cast<To*>(obj);
}

template <typename T>
uint32_t release(T*& object) {
  if (!object) return 0;
  const uint32_t left = object->vtbl->release(object);
  object = nullptr;
  return left;
}

bool sameTitle(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const ParamInfo* findParameter(const std::vector<ParamInfo>& params, std::string_view titleOrId) {
  vst3::ParamID id = 0;
  const char* end = titleOrId.data() + titleOrId.size();
  auto [ptr, ec] = std::from_chars(titleOrId.data(), end, id);
  const bool numeric = !titleOrId.empty() && ec == std::errc() && ptr == end;
  for (const auto& p : params)
    if (numeric ? p.id == id : sameTitle(p.title, titleOrId)) return &p;
  return nullptr;
}

std::unique_ptr<Plugin> Plugin::create(std::shared_ptr<Module> module) {
  for (const auto& c : module->classes())
    if (c.category == kAudioModuleClass) return create(std::move(module), c.cid);
  throw HostError("the factory lists no \"" + std::string(kAudioModuleClass) + "\"");
}

std::unique_ptr<Plugin> Plugin::create(std::shared_ptr<Module> module, const ClassID& cid) {
  vst3::IPluginFactory* f = module->factory();
  void* obj = nullptr;
  check(f->vtbl->createInstance(f, reinterpret_cast<const char*>(cid.data()),
                                reinterpret_cast<const char*>(vst3::IComponent_iid.bytes), &obj),
        "IPluginFactory.createInstance(" + hexId(cid) + ", IComponent)");
  if (!obj) throw HostError("IPluginFactory.createInstance answered kResultOk with a null object");
  return std::unique_ptr<Plugin>(
      new Plugin(std::move(module), static_cast<vst3::IComponent*>(obj)));
}

Plugin::Plugin(std::shared_ptr<Module> module, vst3::IComponent* component)
    : module_(std::move(module)), component_(component) {
  processor_ = query<vst3::IAudioProcessor>(component_, vst3::IAudioProcessor_iid);
  controller_ = query<vst3::IEditController>(component_, vst3::IEditController_iid);
  unitInfo_ = query<vst3::IUnitInfo>(component_, vst3::IUnitInfo_iid);
  transport_.state = vst3::kPlaying | vst3::kTempoValid;
  transport_.tempo = 120;
  inBus_.numChannels = outBus_.numChannels = 2;
  inBus_.channelBuffers32 = inputs_;
  outBus_.channelBuffers32 = outputs_;
}

Plugin::~Plugin() {
  for (const auto& p : shutDown()) std::fprintf(stderr, "tarnel-host: %s\n", p.c_str());
}

vst3::IAudioProcessor& Plugin::needProcessor() const {
  if (!processor_) throw HostError("the plug-in does not serve IAudioProcessor");
  return *processor_;
}

vst3::IEditController& Plugin::needController() const {
  if (!controller_) throw HostError("the plug-in does not serve IEditController");
  return *controller_;
}

// The controller comes from the component itself (one object), so only the component is
// initialized, as DAWs do for single-object plug-ins.
void Plugin::initialize() {
  check(component_->vtbl->initialize(component_, context_.unknown()), "IComponent.initialize");
  initialized_ = true;
  if (controller_)
    check(controller_->vtbl->setComponentHandler(controller_, handler_.iface()),
          "IEditController.setComponentHandler");
}

void Plugin::setupProcessing(double sampleRate, int32_t maxBlock, int32_t processMode) {
  vst3::IAudioProcessor& p = needProcessor();
  const int32_t ins = component_->vtbl->getBusCount(component_, vst3::kAudio, vst3::kInput);
  const int32_t outs = component_->vtbl->getBusCount(component_, vst3::kAudio, vst3::kOutput);
  if (ins < 1 || outs < 1)
    throw HostError("the plug-in has " + std::to_string(ins) + " audio input and " +
                    std::to_string(outs) + " audio output buses; an effect needs one of each");
  std::vector<vst3::SpeakerArrangement> inArr(size_t(ins), vst3::kStereo);
  std::vector<vst3::SpeakerArrangement> outArr(size_t(outs), vst3::kStereo);
  const vst3::tresult r = p.vtbl->setBusArrangements(&p, inArr.data(), ins, outArr.data(), outs);
  if (r != vst3::kResultOk)
    throw HostError(
        "the plug-in refused stereo buses: IAudioProcessor.setBusArrangements returned " +
        resultText(r));
  check(component_->vtbl->activateBus(component_, vst3::kAudio, vst3::kInput, 0, 1),
        "IComponent.activateBus(audio, input, 0)");
  check(component_->vtbl->activateBus(component_, vst3::kAudio, vst3::kOutput, 0, 1),
        "IComponent.activateBus(audio, output, 0)");
  const vst3::tresult sizeOk = p.vtbl->canProcessSampleSize(&p, vst3::kSample32);
  if (sizeOk != vst3::kResultOk)
    throw HostError(
        "the plug-in cannot process 32-bit float: IAudioProcessor.canProcessSampleSize returned " +
        resultText(sizeOk));
  vst3::ProcessSetup setup{processMode, vst3::kSample32, maxBlock, sampleRate};
  check(p.vtbl->setupProcessing(&p, &setup), "IAudioProcessor.setupProcessing");
  processMode_ = processMode;
  transport_.sampleRate = sampleRate;
}

void Plugin::activate() {
  check(component_->vtbl->setActive(component_, 1), "IComponent.setActive(true)");
  active_ = true;
  const vst3::tresult r = needProcessor().vtbl->setProcessing(processor_, 1);
  if (r != vst3::kResultOk && r != vst3::kNotImplemented)
    throw HostError("IAudioProcessor.setProcessing(true) returned " + resultText(r));
  processing_ = true;
}

void Plugin::deactivate() {
  if (processing_) {
    processing_ = false;
    const vst3::tresult r = needProcessor().vtbl->setProcessing(processor_, 0);
    if (r != vst3::kResultOk && r != vst3::kNotImplemented)
      throw HostError("IAudioProcessor.setProcessing(false) returned " + resultText(r));
  }
  if (active_) {
    active_ = false;
    check(component_->vtbl->setActive(component_, 0), "IComponent.setActive(false)");
  }
}

vst3::tresult Plugin::process(const float* const* in, float* const* out, int32_t frames,
                              ParameterChanges* changes, EventList* events) {
  if (!processor_) return vst3::kNoInterface;
  data_ = {};
  data_.processMode = processMode_;
  data_.symbolicSampleSize = vst3::kSample32;
  data_.numSamples = frames;
  if (in) {
    // The ABI's channel arrays are not const; plug-ins only read the input.
    inputs_[0] = const_cast<float*>(in[0]);
    inputs_[1] = const_cast<float*>(in[1]);
    data_.numInputs = 1;
    data_.inputs = &inBus_;
  }
  if (out) {
    outputs_[0] = out[0];
    outputs_[1] = out[1];
    data_.numOutputs = 1;
    data_.outputs = &outBus_;
  }
  data_.inputParameterChanges = changes ? changes->iface() : nullptr;
  data_.inputEvents = events ? events->iface() : nullptr;
  data_.processContext = &transport_;
  const vst3::tresult r = processor_->vtbl->process(processor_, &data_);
  transport_.projectTimeSamples += frames;
  return r;
}

std::vector<uint8_t> Plugin::getState() {
  MemoryStream s;
  check(component_->vtbl->getState(component_, s.iface()), "IComponent.getState");
  return s.bytes();
}

void Plugin::setState(std::span<const uint8_t> bytes) {
  MemoryStream s({bytes.begin(), bytes.end()});
  check(component_->vtbl->setState(component_, s.iface()), "IComponent.setState");
  if (controller_) {
    MemoryStream again({bytes.begin(), bytes.end()});
    check(controller_->vtbl->setComponentState(controller_, again.iface()),
          "IEditController.setComponentState");
  }
}

std::vector<uint8_t> Plugin::getControllerState() {
  MemoryStream s;
  check(needController().vtbl->getState(controller_, s.iface()), "IEditController.getState");
  return s.bytes();
}

void Plugin::setControllerState(std::span<const uint8_t> bytes) {
  MemoryStream s({bytes.begin(), bytes.end()});
  check(needController().vtbl->setState(controller_, s.iface()), "IEditController.setState");
}

std::vector<ParamInfo> Plugin::parameters() {
  vst3::IEditController& c = needController();
  std::vector<ParamInfo> out;
  const int32_t n = c.vtbl->getParameterCount(&c);
  for (int32_t i = 0; i < n; ++i) {
    vst3::ParameterInfo raw{};
    check(c.vtbl->getParameterInfo(&c, i, &raw),
          "IEditController.getParameterInfo(" + std::to_string(i) + ")");
    out.push_back({raw.id, utf8FromUtf16(raw.title, 128), utf8FromUtf16(raw.shortTitle, 128),
                   utf8FromUtf16(raw.units, 128), raw.stepCount, raw.defaultNormalizedValue,
                   raw.unitId, raw.flags});
  }
  return out;
}

std::string Plugin::valueText(vst3::ParamID id, double normalized) {
  vst3::String128 text{};
  check(needController().vtbl->getParamStringByValue(controller_, id, normalized, text),
        "IEditController.getParamStringByValue(" + std::to_string(id) + ")");
  return utf8FromUtf16(text, 128);
}

std::optional<double> Plugin::valueFromText(vst3::ParamID id, std::string_view text) {
  vst3::String128 units{};
  utf16FromUtf8(text, units, 128);
  double value = 0;
  if (needController().vtbl->getParamValueByString(controller_, id, units, &value) !=
      vst3::kResultOk)
    return std::nullopt;
  return value;
}

double Plugin::plainToNormalized(vst3::ParamID id, double plain) {
  return needController().vtbl->plainParamToNormalized(controller_, id, plain);
}

double Plugin::normalizedToPlain(vst3::ParamID id, double normalized) {
  return needController().vtbl->normalizedParamToPlain(controller_, id, normalized);
}

double Plugin::normalized(vst3::ParamID id) {
  return needController().vtbl->getParamNormalized(controller_, id);
}

void Plugin::setNormalized(vst3::ParamID id, double normalized) {
  check(needController().vtbl->setParamNormalized(controller_, id, normalized),
        "IEditController.setParamNormalized(" + std::to_string(id) + ")");
}

// The order a DAW tears down in: handler removed, controller, then component.
void Plugin::terminate() {
  if (!initialized_) return;
  initialized_ = false;
  if (controller_) {
    check(controller_->vtbl->setComponentHandler(controller_, nullptr),
          "IEditController.setComponentHandler(null)");
    check(controller_->vtbl->terminate(controller_), "IEditController.terminate");
  }
  check(component_->vtbl->terminate(component_), "IComponent.terminate");
}

std::vector<std::string> Plugin::shutDown() {
  std::vector<std::string> problems;
  if (!component_) return problems;
  try {
    deactivate();
  } catch (const HostError& e) {
    problems.push_back(e.what());
  }
  try {
    terminate();
  } catch (const HostError& e) {
    problems.push_back(e.what());
  }
  release(unitInfo_);
  release(controller_);
  release(processor_);
  const uint32_t left = release(component_);
  if (left != 0)
    problems.push_back("the component still counts " + std::to_string(left) +
                       " references after the host's last release");
  if (!handler_.refs().balanced())
    problems.push_back("the component handler was left with " +
                       std::to_string(handler_.refs().count() - 1) + " plug-in references" +
                       (handler_.refs().overReleased() ? " (and over-released)" : ""));
  if (!context_.refs().balanced())
    problems.push_back("the host context was left with " +
                       std::to_string(context_.refs().count() - 1) + " plug-in references" +
                       (context_.refs().overReleased() ? " (and over-released)" : ""));
  module_.reset();
  return problems;
}

void Plugin::close() {
  std::string message;
  for (const auto& p : shutDown()) message += (message.empty() ? "" : "; ") + p;
  if (!message.empty()) throw HostError(message);
}

}  // namespace hostkit
