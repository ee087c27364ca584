#include "formats/lv2/plugin_instance.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "heddle/param/parameter.h"

namespace lv2::wrapper {

namespace {

// LV2 has no output events, and the applied changes are the ports' own.
class NoSink final : public heddle::BlockSink {
 public:
  void ParameterChange(const heddle::process::ParameterChange&) override {}
  void OutputNote(int32_t, const heddle::midi::Event&) override {}
};
NoSink no_sink;

}  // namespace

std::unique_ptr<PluginInstance> PluginInstance::Create(const PluginClass& cls, double sample_rate,
                                                       const LV2_Feature* const* features) {
  const HostFeatures host(features);
  std::unique_ptr<heddle::Processor> processor = cls.plugin->create();
  if (!processor || !processor->GetParameters()) {
    host.LogError("instantiate: the plug-in made no processor with parameters");
    return nullptr;
  }
  auto created = heddle::Instance::Create(std::move(processor));
  if (!created) {
    host.LogError("instantiate: " + created.error().Text());
    return nullptr;
  }
  std::shared_ptr<heddle::Instance> instance = std::move(created.value());
  constexpr int32_t kMaxBlock = heddle::Instance::kInitialBlockSize;
  heddle::Error err = instance->Initialize();
  if (!err) err = instance->SetupProcessing(sample_rate, kMaxBlock);
  if (err) {
    host.LogError("instantiate: " + err.Text());
    return nullptr;
  }
  auto fresh = instance->GetState();
  if (!fresh) {
    host.LogError("instantiate: " + fresh.error().Text());
    return nullptr;
  }
  return std::unique_ptr<PluginInstance>(new (std::nothrow) PluginInstance(
      cls, std::move(instance), host, sample_rate, kMaxBlock, std::move(*fresh)));
}

PluginInstance::PluginInstance(const PluginClass& cls, std::shared_ptr<heddle::Instance> instance,
                               HostFeatures host, double sample_rate, uint32_t max_block,
                               std::vector<uint8_t> fresh_state)
    : class_(cls),
      instance_(std::move(instance)),
      host_(host),
      sample_rate_(sample_rate),
      max_block_(max_block),
      state_key_(host_.Map(StateKey(cls.descriptor.URI).c_str())),
      chunk_type_(host_.Map(LV2_ATOM__Chunk)),
      fresh_state_(std::move(fresh_state)) {
  heddle::Processor& processor = instance_->GetProcessor();
  if (processor.UsesTransport()) transport_follower_.emplace(host_);
  const std::vector<Port> ports =
      Ports(*processor.GetParameters(), instance_->Buses(), transport_follower_.has_value());
  for (const Port& p : ports) {
    switch (p.kind) {
      case PortKind::kControlInput:
        controls_.push_back(p.parameter);
        break;
      case PortKind::kControlOutput:
        outputs_.push_back(p.parameter);
        break;
      case PortKind::kTransport:
        break;
      case PortKind::kAudioInput:
      case PortKind::kAudioOutput:
        if (p.channel == 0)
          buses_.push_back(
              {p.kind == PortKind::kAudioInput ? heddle::bus::kInput : heddle::bus::kOutput, 0,
               audio_.size(), p.channel_count});
        if (p.kind == PortKind::kAudioInput) first_output_ = audio_.size() + 1;
        audio_.push_back(nullptr);
        break;
    }
  }
  control_ports_.assign(controls_.size(), nullptr);
  taken_ = std::vector<std::atomic<float>>(controls_.size());
  for (size_t i = 0; i < controls_.size(); ++i)
    taken_[i].store(static_cast<float>(controls_[i]->GetPlain()));
  output_ports_.assign(outputs_.size(), nullptr);
  size_t per_direction[2] = {0, 0};
  int32_t widest = 0;
  for (BusPorts& b : buses_) {
    b.bus = per_direction[b.direction == heddle::bus::kOutput]++;
    widest = std::max(widest, b.channels);
  }
  bus_scratch_.assign(static_cast<size_t>(widest), nullptr);
}

PluginInstance::~PluginInstance() {
  if (heddle::Error err = instance_->Terminate()) host_.LogError("cleanup: " + err.Text());
}

void PluginInstance::Connect(uint32_t port, void* data) {
  size_t i = port;
  if (i < control_ports_.size()) {
    control_ports_[i] = static_cast<const float*>(data);
    return;
  }
  i -= control_ports_.size();
  if (i < output_ports_.size()) {
    output_ports_[i] = static_cast<float*>(data);
    return;
  }
  i -= output_ports_.size();
  if (i < audio_.size()) {
    audio_[i] = static_cast<float*>(data);
    return;
  }
  if (i == audio_.size() && transport_follower_)
    transport_port_ = static_cast<const LV2_Atom_Sequence*>(data);
}

void PluginInstance::Activate() {
  if (active_) return;
  heddle::Error err = instance_->SetActive(true);
  if (!err) err = instance_->SetProcessing(true);
  if (err) {
    host_.LogError("activate: " + err.Text());
    return;
  }
  active_ = true;
}

void PluginInstance::Deactivate() {
  if (!active_) return;
  active_ = false;
  heddle::Error err = instance_->SetProcessing(false);
  if (heddle::Error inactive = instance_->SetActive(false); !err) err = inactive;
  if (err) host_.LogError("deactivate: " + err.Text());
}

bool PluginInstance::AudioConnected() const {
  return std::all_of(audio_.begin(), audio_.end(), [](const float* p) { return p != nullptr; });
}

void PluginInstance::SilenceOutputs(uint32_t sample_count) const {
  for (size_t i = first_output_; i < audio_.size(); ++i)
    if (audio_[i]) std::fill(audio_[i], audio_[i] + sample_count, 0.0f);
}

void PluginInstance::Run(uint32_t sample_count) {
  const bool audio = AudioConnected();
  if (!active_ || !audio) SilenceOutputs(sample_count);
  if (!active_) return;
  heddle::Instance& in = *instance_;
  if (transport_follower_)
    transport_follower_->Take(transport_port_, sample_count, sample_rate_, transport_);
  // Runs longer than the block size the processor was set up for go in pieces; the control
  // changes come with the first.
  uint32_t done = 0;
  bool first = true;
  while (first || (audio && done < sample_count)) {
    const uint32_t n = audio ? std::min(sample_count - done, max_block_) : 0;
    in.BeginBlock(static_cast<int32_t>(n));
    if (transport_follower_) in.Transport() = transport_;
    if (audio) MapBuses(done);
    if (first) AddControlChanges();
    in.RunBlock(no_sink);
    if (transport_follower_) {
      transport_follower_->Advance(n, sample_rate_);
      transport_follower_->Take(nullptr, 0, sample_rate_, transport_);
    }
    done += n;
    first = false;
  }
  WriteOutputs();
}

void PluginInstance::MapBuses(uint32_t offset) {
  for (const BusPorts& b : buses_) {
    for (int32_t c = 0; c < b.channels; ++c)
      bus_scratch_[static_cast<size_t>(c)] = audio_[b.first + static_cast<size_t>(c)] + offset;
    instance_->MapAudioBus(b.direction, b.bus, b.channels, bus_scratch_.data());
  }
}

void PluginInstance::AddControlChanges() {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (!control_ports_[i]) continue;
    const float value = *control_ports_[i];
    // NaN keeps the value the control has.
    if (std::isnan(value) || value == taken_[i].load(std::memory_order_relaxed)) continue;
    taken_[i].store(value, std::memory_order_relaxed);
    instance_->AddParameterChange(controls_[i]->id, controls_[i]->Normalize(value), 0);
  }
}

void PluginInstance::WriteOutputs() {
  for (size_t k = 0; k < output_ports_.size(); ++k)
    if (output_ports_[k]) *output_ports_[k] = static_cast<float>(outputs_[k]->GetPlain());
}

}  // namespace lv2::wrapper
