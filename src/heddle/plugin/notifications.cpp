/*
 * Passes edit, latency and dirty notices to the host through the component handler stored in the
 * wrapper. Each notice takes its own reference under the shared lock, calls the host with no lock
 * held and then releases it. A handler replaced or cleared during a call therefore stays alive
 * until that call returns, and the host may set a handler from inside it without deadlock.
 */
#include "heddle/plugin/notifications.h"

#include <mutex>

#include "heddle/plugin/host_calls.h"

using namespace vst3;

namespace heddle {

tresult ComponentHandlerSetDirty(IComponentHandler* h) {
  if (!h || !h->vtbl || !h->vtbl->queryInterface) return kNotImplemented;
  void* obj = nullptr;
  // A successful query hands over a reference, which is released below whether or not setDirty
  // exists.
  if (h->vtbl->queryInterface(h, IComponentHandler2_iid.bytes, &obj) != kResultOk || !obj)
    return kNotImplemented;
  auto* h2 = static_cast<IComponentHandler2*>(obj);
  tresult r = h2->vtbl && h2->vtbl->setDirty ? h2->vtbl->setDirty(h2, 1) : kNotImplemented;
  FunknownRelease(h2);
  return r;
}

void SetComponentHandler(componentWrapper& w, IComponentHandler* handler) {
  // Taken before the old reference is dropped, so setting the same handler again cannot free it.
  FunknownAddRef(handler);
  IComponentHandler* previous;
  {
    std::unique_lock lock(w.handler_mu);
    previous = w.component_handler;
    w.component_handler = handler;
  }
  // Released outside the lock, since the last release may run host code.
  FunknownRelease(previous);
}

IComponentHandler* RetainComponentHandler(componentWrapper& w) {
  std::shared_lock lock(w.handler_mu);
  // The reference must be added under the lock, or a concurrent replacement could free the handler
  // first.
  FunknownAddRef(w.component_handler);
  return w.component_handler;
}

void ReleaseComponentHandler(componentWrapper& w) {
  IComponentHandler* previous;
  {
    std::unique_lock lock(w.handler_mu);
    previous = w.component_handler;
    w.component_handler = nullptr;
  }
  FunknownRelease(previous);
}

namespace {
// Runs one host call on a retained handler, releasing it on every path.
template <typename F>
auto WithHandler(componentWrapper& w, F&& call) {
  struct Retained {
    IComponentHandler* h;
    ~Retained() { FunknownRelease(h); }
  } retained{RetainComponentHandler(w)};
  return call(retained.h);
}
}  // namespace

void NotifyParamBeginEdit(componentWrapper& w, uint32_t id) {
  WithHandler(w, [&](IComponentHandler* h) {
    if (h) ComponentHandlerBeginEdit(h, id);
  });
}

void NotifyParamPerformEdit(componentWrapper& w, uint32_t id, double value) {
  WithHandler(w, [&](IComponentHandler* h) {
    if (h) ComponentHandlerPerformEdit(h, id, value);
  });
}

void NotifyParamEndEdit(componentWrapper& w, uint32_t id) {
  WithHandler(w, [&](IComponentHandler* h) {
    if (h) ComponentHandlerEndEdit(h, id);
  });
}

void NotifyLatencyChanged(componentWrapper& w) {
  WithHandler(w, [&](IComponentHandler* h) {
    if (h) ComponentHandlerLatencyChanged(h);
  });
}

Error MarkEditorDirty(componentWrapper& w) {
  tresult r = WithHandler(
      w, [&](IComponentHandler* h) { return h ? ComponentHandlerSetDirty(h) : kNotImplemented; });
  // Every result but success, including a missing handler, becomes the same error kind.
  return r == kResultOk ? Error() : Error::OfKind(ErrorKind::kNotImplemented);
}

std::function<void()> LatencyChangeNotifier(componentWrapper& w) {
  // The processor that holds the notifier lives inside the wrapper, so it cannot outlive it.
  return [&w] { NotifyLatencyChanged(w); };
}

}  // namespace heddle
