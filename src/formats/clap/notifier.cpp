#include "formats/clap/notifier.h"

namespace clap::wrapper {

void Notifier::Send(const Edit& edit) {
  // Parameters the host is not shown are the editor's own business.
  if (!params_.Find(edit.id)) return;
  if (!edits_.Push(edit)) {
    host_.Log(CLAP_LOG_WARNING, "editor edits came faster than the host took them; one was lost");
    return;
  }
  host_.RequestFlush();
}

void Notifier::BeginEdit(uint32_t id) {
  Send({Edit::kBegin, id, 0});
}

void Notifier::PerformEdit(uint32_t id, double value) {
  if (const heddle::param::Parameter* p = params_.Find(id))
    Send({Edit::kValue, id, HostParams::HostValue(*p, value)});
}

// Qtractor calls neither process nor flush while its transport is stopped, so the edit's events
// wait; the host hears at once that the project changed.
void Notifier::EndEdit(uint32_t id) {
  Send({Edit::kEnd, id, 0});
  if (params_.Find(id)) (void)MarkDirty();
}

void Notifier::LatencyChanged() {
  const clap_host_latency* latency = host_.Latency();
  if (activating_.load() && latency && latency->changed) {
    latency->changed(host_.Record());
    return;
  }
  host_.RequestRestart();
}

heddle::Error Notifier::MarkDirty() {
  const clap_host_state* state = host_.State();
  if (!state || !state->mark_dirty)
    return heddle::Error::OfKind(heddle::ErrorKind::kNotImplemented);
  state->mark_dirty(host_.Record());
  return {};
}

}  // namespace clap::wrapper
