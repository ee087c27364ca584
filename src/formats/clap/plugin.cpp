// The plug-in record's functions and the instance's life cycle.
#include "formats/clap/plugin.h"

#include <cmath>
#include <limits>
#include <new>

#include "formats/clap/descriptor.h"
#include "formats/clap/extensions.h"
#include "heddle/bus/configuration.h"
#include "heddle/plugin/export.h"

namespace clap::wrapper {

using heddle::Error;

namespace {

// OnPlugin would refuse here, since a record is not ready until Init has succeeded.
bool RecordInit(const clap_plugin* plugin) {
  Plugin* p = Plugin::Of(plugin);
  return p && heddle::Contain("clap_plugin.init", false, [&] { return p->Init(); });
}

// The record goes on every path; a host that kept its instance active or its editor open gets
// both closed first.
void RecordDestroy(const clap_plugin* plugin) {
  // OnPlugin would skip a record whose init failed or never ran, and the record would leak. The
  // delete stands outside Contain so that a fault contained in Destroy does not skip it.
  Plugin* p = Plugin::Of(plugin);
  if (!p) return;
  heddle::Contain("clap_plugin.destroy", [&] { p->Destroy(); });
  delete p;
}

bool RecordActivate(const clap_plugin* plugin, double rate, uint32_t min, uint32_t max) {
  return OnPlugin("clap_plugin.activate", plugin, false,
                  [&](Plugin& p) { return p.Activate(rate, min, max); });
}

void RecordDeactivate(const clap_plugin* plugin) {
  OnPlugin("clap_plugin.deactivate", plugin, [](Plugin& p) { p.Deactivate(); });
}

bool RecordStartProcessing(const clap_plugin* plugin) {
  return OnPlugin("clap_plugin.start_processing", plugin, false,
                  [](Plugin& p) { return p.StartProcessing(); });
}

void RecordStopProcessing(const clap_plugin* plugin) {
  OnPlugin("clap_plugin.stop_processing", plugin, [](Plugin& p) { p.StopProcessing(); });
}

void RecordReset(const clap_plugin* plugin) {
  OnPlugin("clap_plugin.reset", plugin, [](Plugin& p) { p.Reset(); });
}

clap_process_status RecordProcess(const clap_plugin* plugin, const clap_process* process) {
  Plugin* p = Plugin::Of(plugin);
  // The block path goes around OnPlugin: its faults are collected in the instance's own
  // RepeatedFaults, which Destroy reports.
  if (!p || !p->Ready() || !process) return CLAP_PROCESS_ERROR;
  return p->ProcessFaults().Contain([&] { return p->Process(*process); },
                                    [] { return CLAP_PROCESS_ERROR; });
}

const void* RecordGetExtension(const clap_plugin* plugin, const char* id) {
  // The cast makes R a const void*; a bare nullptr would make it nullptr_t. Before init the answer
  // is null for every ID.
  return OnPlugin("clap_plugin.get_extension", plugin, static_cast<const void*>(nullptr),
                  [&](Plugin& p) { return Extension(p, id); });
}

void RecordOnMainThread(const clap_plugin* plugin) {
  OnPlugin("clap_plugin.on_main_thread", plugin, [](Plugin& p) { p.OnMainThread(); });
}

}  // namespace

// The `this` stored as plugin_data is what Of reads back, and the host holds the address of
// record_, so the object must stay where it was allocated.
Plugin::Plugin(const clap_host* host)
    : record_{&Descriptor(),
              this,
              RecordInit,
              RecordDestroy,
              RecordActivate,
              RecordDeactivate,
              RecordStartProcessing,
              RecordStopProcessing,
              RecordReset,
              RecordProcess,
              RecordGetExtension,
              RecordOnMainThread},
      host_(host) {}

const clap_plugin* Plugin::Create(const clap_host* host) {
  // A failed allocation gives the host null. Otherwise the host owns the record until it calls
  // destroy.
  auto* p = new (std::nothrow) Plugin(host);
  return p ? &p->record_ : nullptr;
}

Plugin* Plugin::Of(const clap_plugin* plugin) {
  if (!plugin) return nullptr;
  auto* p = static_cast<Plugin*>(plugin->plugin_data);
  // The record must be the very one inside the Plugin it points to, so a copy of the struct at
  // another address is rejected.
  return p && &p->record_ == plugin ? p : nullptr;
}

bool Plugin::Init() {
  if (instance_) {
    host_.Log(CLAP_LOG_HOST_MISBEHAVING, "clap_plugin.init called twice");
    return false;
  }
  // Comes before the steps that can fail, so that their errors reach the host's log if it has one.
  host_.QueryExtensions();
  std::unique_ptr<heddle::Processor> processor = heddle::ExportedPlugin().create();
  if (!processor || !processor->GetParameters()) {
    host_.Log(CLAP_LOG_ERROR, "init: the plug-in made no processor with parameters");
    return false;
  }
  // The list points at parameters the processor holds. Moving the unique_ptr below hands over the
  // processor without moving it, so the pointers stay good.
  params_ = HostParams(*processor->GetParameters());
  auto notifier = std::make_unique<Notifier>(host_, params_, edits_);
  // The instance takes ownership of the notifier, but Activate still has to reach it.
  Notifier* raw = notifier.get();
  auto created = heddle::Instance::Create(std::move(processor), std::move(notifier));
  if (!created) {
    host_.Log(CLAP_LOG_ERROR, "init: " + created.error().Text());
    return false;
  }
  if (Error err = created.value()->Initialize()) {
    host_.Log(CLAP_LOG_ERROR, "init: " + err.Text());
    return false;
  }
  block_values_.assign(params_.Count(), 0);
  // Ready() turns true here, after the steps that can fail with an error, so such a failure leaves
  // the record refusing other calls.
  instance_ = std::move(created.value());
  TakeBuses();
  notifier_ = raw;
  gui_ = std::make_unique<Gui>(host_, *instance_);
  return true;
}

void Plugin::TakeBuses() {
  // The lists keep pointers into the instance's configuration. Without declared buses both stay
  // empty.
  const heddle::bus::Configuration* buses = instance_->DeclaredBuses();
  if (!buses) return;
  for (const heddle::bus::Info& b : buses->AudioBuses())
    (b.direction == heddle::bus::kInput ? inputs_ : outputs_).push_back(&b);
}

void Plugin::Destroy() {
  // The order matters: the editor uses the instance, so it closes first; then processing and
  // activation end, and Terminate comes last. Without an instance there is nothing to close.
  if (!instance_) return;
  gui_->Destroy();
  Deactivate();
  process_faults_.Report();
  if (Error err = instance_->Terminate()) host_.Log(CLAP_LOG_ERROR, "destroy: " + err.Text());
}

bool Plugin::Activate(double sample_rate, uint32_t min_frames, uint32_t max_frames) {
  host_.CheckMainThread("clap_plugin.activate");
  if (active_) return false;
  constexpr uint32_t kMaxFrames = std::numeric_limits<int32_t>::max();
  // NaN would pass the `<= 0` test, hence isfinite. The upper bound, 2147483647, keeps the int32_t
  // cast below from overflowing; a min_frames of 0 is accepted.
  if (!std::isfinite(sample_rate) || sample_rate <= 0 || max_frames < 1 ||
      max_frames > kMaxFrames || min_frames > max_frames) {
    host_.Log(CLAP_LOG_HOST_MISBEHAVING, "activate: no rate and frame counts to run at");
    return false;
  }
  // While this is set, a latency change reported from the two calls below goes straight to the
  // host's latency extension, if offered; at other times it becomes a restart request. It is
  // cleared before the error check so that a refused activation does not leave it set.
  notifier_->SetActivating(true);
  Error err = instance_->SetupProcessing(sample_rate, int32_t(max_frames));
  if (!err) err = instance_->SetActive(true);
  notifier_->SetActivating(false);
  if (err) {
    host_.Log(CLAP_LOG_ERROR, "activate: " + err.Text());
    return false;
  }
  max_frames_ = max_frames;
  sample_rate_ = sample_rate;
  active_ = true;
  return true;
}

// Qtractor deactivates without stopping first, so deactivation stops processing itself.
void Plugin::Deactivate() {
  if (!active_) return;
  StopProcessing();
  // Cleared before the call and whatever its result, so the host can activate again after an
  // error, and the Deactivate in Destroy does nothing if the host already did it.
  active_ = false;
  if (Error err = instance_->SetActive(false))
    host_.Log(CLAP_LOG_ERROR, "deactivate: " + err.Text());
}

bool Plugin::StartProcessing() {
  if (!active_) return false;
  // A repeated start succeeds without telling the instance again.
  if (processing_) return true;
  if (Error err = instance_->SetProcessing(true)) return false;
  processing_ = true;
  return true;
}

void Plugin::StopProcessing() {
  if (!processing_) return;
  processing_ = false;
  (void)instance_->SetProcessing(false);
}

void Plugin::Reset() {
  // A reset while inactive is ignored.
  if (active_) instance_->Reset();
}

// Qtractor never calls it, so nothing waits for it: the host also hears of applied programs at
// its other main-thread calls.
void Plugin::OnMainThread() {
  instance_->ReportAppliedPrograms();
}

}  // namespace clap::wrapper
