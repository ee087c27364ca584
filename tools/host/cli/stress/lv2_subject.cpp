#include "cli/stress/lv2_subject.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "cli/stress/violation.h"
#include "hostkit/host_error.h"
#include "hostkit/lv2_features.h"

namespace cli::stress {
namespace {

struct ControlPort {
  uint32_t index;
  float min, max, start;
  bool integer;
};

// The bundle as lilv reads it, shared by every instance of a scenario.
class Bundle {
 public:
  explicit Bundle(const std::string& path) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(path) / "manifest.ttl"))
      throw hostkit::HostError("bundle " + path + " has no manifest.ttl");
    const std::string folder = std::filesystem::absolute(path).string() + "/";
    LilvNode* node = lilv_new_file_uri(world_.get(), nullptr, folder.c_str());
    lilv_world_load_specifications(world_.get());
    lilv_world_load_plugin_classes(world_.get());
    lilv_world_load_bundle(world_.get(), node);
    lilv_node_free(node);
    const LilvPlugins* all = lilv_world_get_all_plugins(world_.get());
    if (lilv_plugins_size(all) != 1)
      throw hostkit::HostError("bundle " + path + " describes no single plug-in");
    plugin_ = lilv_plugins_get(all, lilv_plugins_begin(all));
    ReadPorts();
  }
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const LilvPlugin* Plugin() const { return plugin_; }
  const std::vector<ControlPort>& Controls() const { return controls_; }
  const std::vector<uint32_t>& Monitors() const { return monitors_; }
  const std::vector<uint32_t>& AudioIns() const { return audio_in_; }
  const std::vector<uint32_t>& AudioOuts() const { return audio_out_; }
  hostkit::lv2::UridMap& Urids() const { return urids_; }

 private:
  void ReadPorts();

  std::unique_ptr<LilvWorld, decltype(&lilv_world_free)> world_{lilv_world_new(), lilv_world_free};
  const LilvPlugin* plugin_ = nullptr;
  std::vector<ControlPort> controls_;
  std::vector<uint32_t> monitors_, audio_in_, audio_out_;
  mutable hostkit::lv2::UridMap urids_;
};

void Bundle::ReadPorts() {
  auto uri = [&](const char* u) { return lilv_new_uri(world_.get(), u); };
  LilvNode* input = uri(LV2_CORE__InputPort);
  LilvNode* control = uri(LV2_CORE__ControlPort);
  LilvNode* audio = uri(LV2_CORE__AudioPort);
  LilvNode* integer = uri(LV2_CORE__integer);
  const uint32_t n = lilv_plugin_get_num_ports(plugin_);
  std::vector<float> min(n), max(n), start(n);
  lilv_plugin_get_port_ranges_float(plugin_, min.data(), max.data(), start.data());
  for (uint32_t i = 0; i < n; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
    const bool in = lilv_port_is_a(plugin_, port, input);
    if (lilv_port_is_a(plugin_, port, audio)) {
      (in ? audio_in_ : audio_out_).push_back(i);
    } else if (lilv_port_is_a(plugin_, port, control) && in) {
      controls_.push_back(
          {i, min[i], max[i], start[i], lilv_port_has_property(plugin_, port, integer)});
    } else {
      monitors_.push_back(i);
    }
  }
  for (LilvNode* node : {input, control, audio, integer}) lilv_node_free(node);
  if (audio_in_.size() != 2 || audio_out_.size() != 2)
    throw Violation("the plug-in has no stereo input and output");
}

// A scenario blob is the plug-in's one state property followed by the control ports' values,
// as a host saves a session: the property's bytes first, so a damaged blob damages them.
class Lv2Subject final : public Subject {
 public:
  explicit Lv2Subject(std::shared_ptr<const Bundle> bundle) : bundle_(std::move(bundle)) {
    for (const ControlPort& c : bundle_->Controls()) values_.push_back(c.start);
    monitors_.resize(bundle_->Monitors().size());
  }
  ~Lv2Subject() override { Close(); }

  void Start(double rate, int32_t) override {
    instance_ = lilv_plugin_instantiate(bundle_->Plugin(), rate, features_);
    if (!instance_) throw Violation("instantiate refused a rate of " + std::to_string(rate));
    for (size_t i = 0; i < values_.size(); ++i)
      lilv_instance_connect_port(instance_, bundle_->Controls()[i].index, &values_[i]);
    for (size_t i = 0; i < monitors_.size(); ++i)
      lilv_instance_connect_port(instance_, bundle_->Monitors()[i], &monitors_[i]);
    state_ = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    if (!state_) throw Violation("the plug-in offers no state interface");
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(bundle_->Plugin()));
    key_ = bundle_->Urids().Map((uri + "#state").c_str());
    chunk_type_ = bundle_->Urids().Map(LV2_ATOM__Chunk);
    lilv_instance_activate(instance_);
    Take();
  }

  std::vector<uint32_t> ParameterIds() override {
    std::vector<uint32_t> ids;
    for (const ControlPort& c : bundle_->Controls()) ids.push_back(c.index);
    return ids;
  }

  void SetValue(uint32_t id, double normalized) override {
    std::lock_guard lock(run_);
    Put(id, normalized);
    Take();
  }

  // Changes inside the block split it, as a host without sample-accurate controls runs one.
  bool Process(const float* const in[2], float* const out[2], int32_t frames,
               std::span<const Change> changes) override {
    std::lock_guard lock(run_);
    int32_t done = 0;
    for (const Change& c : changes) {
      const int32_t at = std::clamp(c.offset, done, frames);
      if (at > done) Run(in, out, done, at - done);
      done = at;
      Put(c.id, c.value);
    }
    if (frames > done) Run(in, out, done, frames - done);
    return true;
  }

  std::vector<uint8_t> SaveState() override {
    hostkit::lv2::Properties props;
    if (state_->save(lilv_instance_get_handle(instance_), hostkit::lv2::StoreProperty, &props,
                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr) != LV2_STATE_SUCCESS)
      throw Violation("state save failed");
    const auto it = props.find(key_);
    if (props.size() != 1 || it == props.end() || it->second.type != chunk_type_)
      throw Violation("the saved state is not the plug-in's one property");
    std::vector<uint8_t> blob = it->second.bytes;
    std::lock_guard lock(run_);
    const auto* values = reinterpret_cast<const uint8_t*>(values_.data());
    blob.insert(blob.end(), values, values + values_.size() * sizeof(float));
    return blob;
  }

  bool LoadState(std::span<const uint8_t> blob) override {
    const size_t ports = values_.size() * sizeof(float);
    if (blob.size() < ports) return false;
    hostkit::lv2::Properties props;
    props[key_] = {chunk_type_, {blob.begin(), blob.end() - long(ports)}};
    const size_t lines = log_.ErrorCount();
    // Restoring may not overlap a run.
    std::lock_guard lock(run_);
    const bool took =
        state_->restore(lilv_instance_get_handle(instance_), hostkit::lv2::RetrieveProperty, &props,
                        0, nullptr) == LV2_STATE_SUCCESS;
    if (log_.ErrorCount() != lines + (took ? 0 : 1))
      throw Violation(
          took ? "a state the plug-in took left error lines on the host's log"
               : "a state the plug-in refused left not one error line on the host's log");
    if (took) std::memcpy(values_.data(), blob.data() + blob.size() - ports, ports);
    return took;
  }

  void Close() override {
    if (!instance_) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
    instance_ = nullptr;
  }

 private:
  void Put(uint32_t id, double normalized) {
    for (size_t i = 0; i < values_.size(); ++i) {
      const ControlPort& c = bundle_->Controls()[i];
      if (c.index != id) continue;
      const double plain = c.min + std::clamp(normalized, 0.0, 1.0) * (c.max - c.min);
      values_[i] = float(c.integer ? std::round(plain) : plain);
      return;
    }
    throw Violation("no control port " + std::to_string(id));
  }

  // The plug-in takes its port values at its next run; a run of no frames has it take them
  // now, as a controller's edit reaches a VST 3 processor, so that a save holds them.
  void Take() {
    const float silence[1] = {};
    float scratch[2][1];
    const float* const in[2] = {silence, silence};
    float* const out[2] = {scratch[0], scratch[1]};
    Run(in, out, 0, 0);
  }

  void Run(const float* const in[2], float* const out[2], int32_t from, int32_t frames) {
    for (int ch = 0; ch < 2; ++ch) {
      lilv_instance_connect_port(instance_, bundle_->AudioIns()[ch],
                                 const_cast<float*>(in[ch] + from));
      lilv_instance_connect_port(instance_, bundle_->AudioOuts()[ch], out[ch] + from);
    }
    lilv_instance_run(instance_, uint32_t(frames));
  }

  std::shared_ptr<const Bundle> bundle_;
  // Its error lines are kept, not shown, so that a load can be checked for its one line of
  // refusal.
  hostkit::lv2::Log log_{bundle_->Urids()};
  const LV2_Feature* features_[3] = {bundle_->Urids().Feature(), log_.Feature(), nullptr};
  LilvInstance* instance_ = nullptr;
  const LV2_State_Interface* state_ = nullptr;
  LV2_URID key_ = 0, chunk_type_ = 0;
  std::vector<float> values_, monitors_;
  std::mutex run_;
};

}  // namespace

bool IsLv2Bundle(const std::string& path) {
  std::filesystem::path folder(path);
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.extension() == ".lv2";
}

SubjectMaker Lv2Subjects(const std::string& bundle) {
  auto shared = std::make_shared<const Bundle>(bundle);
  return [shared] { return std::make_unique<Lv2Subject>(shared); };
}

}  // namespace cli::stress
