/*
 * Runs a VST 3 plug-in as a Subject by forwarding to one hostkit::Plugin and turning its HostError
 * into Violation. Start initializes, sets up and activates, in that order, before blocks are
 * processed. Process refills one change list per block, and LoadState feeds the same blob to the
 * component and then to the controller.
 */
#include "cli/stress/vst3_subject.h"

#include "cli/stress/violation.h"
#include "hostkit/host_error.h"
#include "hostkit/memory_stream.h"
#include "hostkit/plugin.h"

namespace cli::stress {
namespace {

// Room for every change one scenario block carries.
constexpr int32_t kMaxChangedParameters = 16;
constexpr int32_t kMaxPointsPerParameter = 16;

// Host failures of the plug-in become the scenario's violations.
template <typename F>
auto Guarded(F f) {
  try {
    return f();
  } catch (const hostkit::HostError& e) {
    throw Violation(e.what());
  }
}

class Vst3Subject : public Subject {
 public:
  explicit Vst3Subject(std::shared_ptr<hostkit::Module> module)
      : plugin_(Guarded([&] { return hostkit::Plugin::Create(std::move(module)); })) {}

  void Start(double rate, int32_t max_block) override {
    Guarded([&] {
      plugin_->Initialize();
      plugin_->SetupProcessing(rate, max_block);
      plugin_->Activate();
      return 0;
    });
  }

  std::vector<uint32_t> ParameterIds() override {
    std::vector<uint32_t> ids;
    for (const hostkit::ParamInfo& p : Guarded([&] { return plugin_->Parameters(); }))
      if (p.flags & vst3::kCanAutomate) ids.push_back(p.id);
    return ids;
  }

  void SetValue(uint32_t id, double normalized) override {
    Guarded([&] {
      plugin_->SetNormalized(id, normalized);
      return 0;
    });
  }

  bool Process(const float* const in[2], float* const out[2], int32_t frames,
               std::span<const Change> changes) override {
    // The list outlives the block, so without this the previous block's changes would be sent
    // again.
    changes_.clear();
    for (const Change& c : changes)
      if (changes_.Add(c.id, c.offset, c.value) != vst3::kResultOk)
        throw Violation("a scenario block carries more changes than the host lists hold");
    // A block without changes passes a null list rather than an empty one.
    const vst3::tresult r =
        plugin_->Process(in, out, frames, changes.empty() ? nullptr : &changes_);
    if (!changes_.Balanced())
      throw Violation("IAudioProcessor.process kept references to the parameter changes");
    return r == vst3::kResultOk;
  }

  std::vector<uint8_t> SaveState() override {
    return Guarded([&] { return plugin_->GetState(); });
  }

  bool LoadState(std::span<const uint8_t> blob) override {
    hostkit::MemoryStream s({blob.begin(), blob.end()});
    vst3::IComponent* c = plugin_->Component();
    // The component decides first: its refusal returns false before the controller sees the blob,
    // while a refusal by the controller alone is a Violation.
    if (c->vtbl->setState(c, s.Iface()) != vst3::kResultOk) return false;
    // Reading moves a stream's position, so the controller gets a new stream that starts at the
    // first byte.
    hostkit::MemoryStream again({blob.begin(), blob.end()});
    vst3::IEditController* e = plugin_->Controller();
    if (e->vtbl->setComponentState(e, again.Iface()) != vst3::kResultOk)
      throw Violation("IEditController.setComponentState refused a blob the component took");
    return true;
  }

  void Close() override {
    Guarded([&] {
      plugin_->Close();
      return 0;
    });
  }

 private:
  std::unique_ptr<hostkit::Plugin> plugin_;
  hostkit::ParameterChanges changes_{kMaxChangedParameters, kMaxPointsPerParameter};
};

}  // namespace

SubjectMaker Vst3Subjects(std::shared_ptr<hostkit::Module> module) {
  // The capture shares ownership of the module, so the maker can be called repeatedly, each time
  // for a separate plug-in instance.
  return [module] { return std::make_unique<Vst3Subject>(module); };
}

}  // namespace cli::stress
