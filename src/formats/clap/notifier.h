// What an instance and its editor tell a CLAP host: the editor's gestures go into the edit
// queue for the next process or flush, with a request that the host call one soon; new values
// and the dirty mark go through the host's extensions, on the main thread.
#pragma once

#include <atomic>

#include "formats/clap/edit_queue.h"
#include "formats/clap/host.h"
#include "formats/clap/params.h"
#include "heddle/plugin/host_notifier.h"

namespace clap::wrapper {

class Notifier final : public heddle::HostNotifier {
 public:
  Notifier(Host& host, const HostParams& params, EditQueue& edits)
      : host_(host), params_(params), edits_(edits) {}

  void BeginEdit(uint32_t id) override;
  void PerformEdit(uint32_t id, double value) override;
  void EndEdit(uint32_t id) override;
  // Inside activate the host hears of it at once; otherwise it is asked to restart the instance.
  void LatencyChanged() override;
  void ParamValuesChanged() override { host_.RescanValues(); }
  heddle::Error MarkDirty() override;

  void SetActivating(bool activating) { activating_.store(activating); }

 private:
  void Send(const Edit& edit);

  Host& host_;
  const HostParams& params_;
  EditQueue& edits_;
  std::atomic<bool> activating_{false};
};

}  // namespace clap::wrapper
