// One plug-in instance as a CLAP host sees it: the clap_plugin record around a format-neutral
// instance, its life cycle (init, activation, processing), the block path with its parameter
// and output events, and the extensions' shared pieces. The record's and the extensions'
// functions live in the files of their areas; each contains faults under its own name.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "formats/clap/abi.h"
#include "formats/clap/edit_queue.h"
#include "formats/clap/gui.h"
#include "formats/clap/host.h"
#include "formats/clap/notifier.h"
#include "formats/clap/params.h"
#include "heddle/bus/info.h"
#include "heddle/core/contain.h"
#include "heddle/plugin/instance.h"

namespace clap::wrapper {

class Plugin {
 public:
  // A new record for the host; the host is not called until init.
  static const clap_plugin* Create(const clap_host* host);
  // The instance behind a record the host passes, null for a record that is none of ours.
  static Plugin* Of(const clap_plugin* plugin);

  // False for a second init and when the processor cannot be made.
  bool Init();
  void Destroy();
  bool Ready() const { return instance_ != nullptr; }
  bool Activate(double sample_rate, uint32_t min_frames, uint32_t max_frames);
  void Deactivate();
  bool StartProcessing();
  void StopProcessing();
  void Reset();
  clap_process_status Process(const clap_process& process);
  // Host parameter events and the editor's edits between blocks.
  void Flush(const clap_input_events* in, const clap_output_events* out);
  void OnMainThread();

  heddle::Instance& GetInstance() const { return *instance_; }
  Host& GetHost() { return host_; }
  const HostParams& Params() const { return params_; }
  Gui& Editor() { return *gui_; }
  // The audio buses of a direction, in port order.
  const std::vector<const heddle::bus::Info*>& AudioBuses(bool is_input) const {
    return is_input ? inputs_ : outputs_;
  }
  heddle::RepeatedFaults& ProcessFaults() { return process_faults_; }

 private:
  explicit Plugin(const clap_host* host);
  // The block path's parameter intake: PARAM_VALUE events into the instance at their times.
  void AddParameterEvents(const clap_input_events* in, uint32_t frames);
  void AddParameterValue(const clap_event_param_value& event, uint32_t frames);
  // The editor's queued edits as output events, in the order they were made.
  void SendEdits(const clap_output_events* out);
  // Whether the host's buffers give every audio bus its channels; then they are mapped.
  bool AudioUsable(const clap_process& process) const;
  void MapAudio(const clap_process& process);
  // The instance's audio buses of each direction, as the ports list them.
  void TakeBuses();

  clap_plugin record_;
  Host host_;
  HostParams params_;
  EditQueue edits_;
  heddle::RepeatedFaults process_faults_{"clap_plugin.process"};
  // After what it reaches, so that it goes first; the editor goes before it.
  std::shared_ptr<heddle::Instance> instance_;
  std::unique_ptr<Gui> gui_;
  Notifier* notifier_ = nullptr;  // owned by the instance
  // Set by host calls on either thread; process reads them.
  std::atomic<bool> active_{false};
  std::atomic<bool> processing_{false};
  std::atomic<uint32_t> max_frames_{0};
  double sample_rate_ = heddle::Instance::kInitialSampleRate;
  std::vector<const heddle::bus::Info*> inputs_, outputs_;
  // The value each host parameter has as of the events taken so far in the block, normalized.
  std::vector<double> block_values_;
};

// One host call on an initialized instance, its faults contained under the function's name;
// a record that is none of ours, or not initialized, answers the fault value.
template <typename R, typename F>
R OnPlugin(const char* entry_point, const clap_plugin* plugin, R fault_value, F&& body) {
  return heddle::Contain(entry_point, fault_value, [&]() -> R {
    Plugin* p = Plugin::Of(plugin);
    return p && p->Ready() ? body(*p) : fault_value;
  });
}

template <typename F>
void OnPlugin(const char* entry_point, const clap_plugin* plugin, F&& body) {
  heddle::Contain(entry_point, [&] {
    if (Plugin* p = Plugin::Of(plugin); p && p->Ready()) body(*p);
  });
}

}  // namespace clap::wrapper
