/*
 * Drives an LV2 plug-in through lilv behind the Subject interface. Start creates the instance,
 * connects its control ports to values_ and monitors_, finds the state interface and activates;
 * the other calls need that done first. Edits are written to values_, which the plug-in reads
 * through the connected addresses when it runs. The mutex run_ keeps edits, blocks and restores
 * from overlapping, while Close deactivates and frees the instance.
 */
#include "cli/stress/lv2_subject.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "cli/lv2_bundle.h"
#include "cli/stress/violation.h"
#include "hostkit/host_error.h"
#include "hostkit/lv2_features.h"

namespace cli::stress {
namespace {

// A scenario blob is the plug-in's one state property followed by the control ports' values,
// as a host saves a session: the property's bytes first, so a damaged blob damages them.
class Lv2Subject final : public Subject {
 public:
  // Both vectors get their final size here. Start hands the addresses of their elements to the
  // plug-in, so growing either one later would leave its ports pointing at freed memory.
  explicit Lv2Subject(std::shared_ptr<const Lv2Bundle> bundle) : bundle_(std::move(bundle)) {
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
    // The key of the one property is the plug-in's URI with "#state" appended, mapped to a number.
    // SaveState insists on it and LoadState offers the blob under it.
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(bundle_->Plugin()));
    key_ = bundle_->Urids().Map((uri + "#state").c_str());
    chunk_type_ = bundle_->Urids().Map(LV2_ATOM__Chunk);
    lilv_instance_activate(instance_);
    // Lets the plug-in see the start values at once, so that a save before the first block already
    // reflects them.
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
      // Keeps the pieces in order and inside the block. With 64 frames, offsets 10, 5 and 100
      // become 10, 10 and 64: the runs cover 0 to 10 and 10 to 64, and the last change waits for
      // the next run.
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
    // Made without the lock, since LV2 allows a save alongside a run; only the copy of the port
    // values below needs it.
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
    // The values are split off the end, so a blob shorter than they are cannot be divided and is
    // refused without asking the plug-in. With ten controls, an 80-byte blob is 40 bytes of
    // property and 40 of values.
    if (blob.size() < ports) return false;
    hostkit::lv2::Properties props;
    props[key_] = {chunk_type_, {blob.begin(), blob.end() - long(ports)}};
    const size_t lines = log_.ErrorCount();
    // Restoring may not overlap a run.
    std::lock_guard lock(run_);
    const bool took =
        state_->restore(lilv_instance_get_handle(instance_), hostkit::lv2::RetrieveProperty, &props,
                        0, nullptr) == LV2_STATE_SUCCESS;
    // Taking a state may add no error line and refusing one must add exactly one: from 3 lines, a
    // refusal has to reach 4.
    if (log_.ErrorCount() != lines + (took ? 0 : 1))
      throw Violation(
          took ? "a state the plug-in took left error lines on the host's log"
               : "a state the plug-in refused left not one error line on the host's log");
    // Copied only after success, so a refused blob leaves the ports as they were.
    if (took) std::memcpy(values_.data(), blob.data() + blob.size() - ports, ports);
    return took;
  }

  void Close() override {
    if (!instance_) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
    // Makes a second Close do nothing, as when the destructor follows an explicit one.
    instance_ = nullptr;
  }

 private:
  // The caller holds run_, as the plug-in may otherwise be reading the value. A range of 20 to 220
  // at 0.25 gives 70; an integer port of 0 to 5 at 0.5 gives 2.5, rounded to 3.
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

  // Audio ports are reconnected for each piece because its start moves: a piece from frame 10 is
  // connected at in + 10 and out + 10.
  void Run(const float* const in[2], float* const out[2], int32_t from, int32_t frames) {
    for (int ch = 0; ch < 2; ++ch) {
      lilv_instance_connect_port(instance_, bundle_->AudioIns()[ch],
                                 const_cast<float*>(in[ch] + from));
      lilv_instance_connect_port(instance_, bundle_->AudioOuts()[ch], out[ch] + from);
    }
    lilv_instance_run(instance_, uint32_t(frames));
  }

  // Must stay declared before log_ and features_, whose initialisers use it.
  std::shared_ptr<const Lv2Bundle> bundle_;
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

// The bundle is loaded here, once, and shared; it lives until the maker and its last subject are
// gone.
SubjectMaker Lv2Subjects(const std::string& bundle) {
  auto shared = std::make_shared<const Lv2Bundle>(bundle);
  return [shared] { return std::make_unique<Lv2Subject>(shared); };
}

}  // namespace cli::stress
