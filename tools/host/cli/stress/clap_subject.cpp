/*
 * Drives a CLAP plug-in through hostkit for scenarios written against Subject. The constructor
 * initialises the plug-in and gathers its automatable parameters. Start activates it and allocates
 * the audio buffers that Process needs, so it has to come before any block. SetValue and Process
 * turn normalized values into plain CLAP events and share one pair of event lists under one mutex.
 * An answer that breaks the expected behaviour is thrown as a Violation, while Process and
 * LoadState report an ordinary refusal as false.
 */
#include "cli/stress/clap_subject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "cli/stress/violation.h"
#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"

namespace cli::stress {
namespace {

using namespace clap;

// Room for every change one scenario block carries.
constexpr size_t kMaxEvents = 256;

// A normalized scenario value spread over a parameter's plain range, on its steps when it has
// them: any mapping of [0, 1] onto the range serves a scenario.
double Plain(const clap_param_info& info, double normalized) {
  // For a range of -24 to 24, 0.3 gives -24 + 0.3 * 48 = -9.6, which a stepped parameter rounds to
  // -10. Values outside [0, 1] are clamped to the ends of the range first.
  const double plain =
      info.min_value + std::clamp(normalized, 0.0, 1.0) * (info.max_value - info.min_value);
  return info.flags & CLAP_PARAM_IS_STEPPED ? std::round(plain) : plain;
}

// Values set from the controller side go in through flush, which never overlaps a block;
// loads and saves may overlap blocks, as a CLAP host's may.
class ClapSubject final : public Subject {
 public:
  explicit ClapSubject(std::shared_ptr<hostkit::ClapLibrary> library)
      : plugin_(std::make_unique<hostkit::ClapInstance>(library, host_)) {
    if (!plugin_->Init()) throw Violation("clap_plugin.init refused");
    params_ = plugin_->Extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    if (!params_) throw Violation("the plug-in offers no clap.params");
    for (uint32_t i = 0; i < params_->count(plugin_->Raw()); ++i) {
      clap_param_info info;
      if (!params_->get_info(plugin_->Raw(), i, &info))
        throw Violation("clap_plugin_params.get_info refused index " + std::to_string(i));
      // Parameters without the automatable flag are left out, so ParameterIds never offers them
      // and Add throws for their IDs.
      if (info.flags & CLAP_PARAM_IS_AUTOMATABLE) infos_.push_back(info);
    }
  }
  ~ClapSubject() override { Close(); }

  void Start(double rate, int32_t max_block) override {
    if (!plugin_->Activate(rate, 1, uint32_t(max_block)) || !plugin_->StartProcessing())
      throw Violation("clap_plugin.activate or start_processing refused a rate of " +
                      std::to_string(rate));
    // The buffers hold max_block frames per channel; Process copies into them without checking, so
    // no block may be longer than the one given here.
    audio_ = std::make_unique<hostkit::ClapAudio>(uint32_t(max_block));
  }

  std::vector<uint32_t> ParameterIds() override {
    std::vector<uint32_t> ids;
    for (const clap_param_info& info : infos_) ids.push_back(info.id);
    return ids;
  }

  void SetValue(uint32_t id, double normalized) override {
    std::lock_guard lock(run_);
    events_.Clear();
    Add(id, 0, normalized);
    // Clearing out_ after the flush drops whatever the plug-in reported, so the next call starts
    // with an empty list.
    params_->flush(plugin_->Raw(), events_.List(), out_.List());
    out_.Clear();
  }

  bool Process(const float* const in[2], float* const out[2], int32_t frames,
               std::span<const Change> changes) override {
    std::lock_guard lock(run_);
    events_.Clear();
    for (const Change& c : changes) Add(c.id, c.offset, c.value);
    for (int ch = 0; ch < 2; ++ch)
      std::memcpy(audio_->In(ch), in[ch], sizeof(float) * size_t(frames));
    // Only CLAP_PROCESS_CONTINUE counts as success; an error, but also a sleep or tail status,
    // makes the block return false.
    const bool ok =
        audio_->Process(plugin_->Raw(), uint32_t(frames), &events_, &out_) == CLAP_PROCESS_CONTINUE;
    out_.Clear();
    // Checked before the output is copied out, so a block that fails this check never reaches the
    // caller's buffers.
    if (audio_->OutputPort().constant_mask != 0)
      throw Violation("clap_plugin.process left the host's constant mask on its audio");
    for (int ch = 0; ch < 2; ++ch)
      std::memcpy(out[ch], audio_->Out(ch), sizeof(float) * size_t(frames));
    return ok;
  }

  std::vector<uint8_t> SaveState() override { return plugin_->SaveState(); }

  bool LoadState(std::span<const uint8_t> blob) override {
    const size_t lines = host_.LogLines().size();
    // The second argument is never zero: an empty blob gives 1 and a 30-byte blob gives 11.
    const bool took = plugin_->LoadState({blob.begin(), blob.end()}, 1 + blob.size() / 3);
    // The log has to grow by exactly nothing on success and exactly one line on refusal. With 4
    // lines before the call, a refused state must leave 5; both silence and a second line are
    // violations.
    if (host_.LogLines().size() != lines + (took ? 0 : 1))
      throw Violation(took ? "a state the plug-in took left lines on the host's log"
                           : "a state the plug-in refused left not one line on the host's log");
    return took;
  }

  void Close() override {
    if (!plugin_) return;
    // The plug-in is destroyed before the host is inspected, because it may unregister its timers
    // and fds as late as its own destruction. The pointer is already null if the check throws, so
    // a later Close, the destructor's included, does nothing.
    plugin_.reset();
    if (!host_.Timers().empty() || !host_.Fds().empty())
      throw Violation("the plug-in left timers or fds registered with the host");
  }

 private:
  // Appends one change to events_; the caller must hold run_ and have cleared the list.
  void Add(uint32_t id, int32_t offset, double normalized) {
    const auto info = std::find_if(infos_.begin(), infos_.end(),
                                   [id](const clap_param_info& i) { return i.id == id; });
    if (info == infos_.end()) throw Violation("no parameter " + std::to_string(id));
    if (!events_.AddParamValue(uint32_t(offset), id, Plain(*info, normalized)))
      throw Violation("a scenario block carries more changes than the host lists hold");
  }

  // Declared before plugin_ because the instance is built on this host and must be destroyed while
  // the host still exists.
  hostkit::ClapHost host_;
  std::unique_ptr<hostkit::ClapInstance> plugin_;
  const clap_plugin_params* params_ = nullptr;
  std::vector<clap_param_info> infos_;
  std::unique_ptr<hostkit::ClapAudio> audio_;
  hostkit::ClapInputEvents events_{kMaxEvents};
  hostkit::ClapOutputEvents out_{kMaxEvents};
  // Guards events_, out_ and audio_ between SetValue and Process. SaveState and LoadState do not
  // take it.
  std::mutex run_;
};

}  // namespace

bool IsClapFile(const std::string& path) {
  // The extension is matched by exact case, and a bundle directory ending in .clap gives false, as
  // does a path that does not exist.
  return std::filesystem::path(path).extension() == ".clap" &&
         std::filesystem::is_regular_file(path);
}

SubjectMaker ClapSubjects(const std::string& file) {
  // The library is opened once, here, and the returned maker keeps a shared reference to it, so
  // each subject it makes runs on the same loaded file.
  auto library = hostkit::ClapLibrary::Open(file);
  return [library] { return std::make_unique<ClapSubject>(library); };
}

}  // namespace cli::stress
