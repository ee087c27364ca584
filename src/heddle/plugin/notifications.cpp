#include "heddle/plugin/notifications.h"

#include <mutex>

#include "heddle/plugin/host_calls.h"

using namespace vst3;

namespace heddle {

tresult componentHandler_setDirty(IComponentHandler* h) {
  if (!h || !h->vtbl || !h->vtbl->queryInterface) return kNotImplemented;
  void* obj = nullptr;
  if (h->vtbl->queryInterface(h, IComponentHandler2_iid.bytes, &obj) != kResultOk || !obj)
    return kNotImplemented;
  auto* h2 = static_cast<IComponentHandler2*>(obj);
  tresult r = h2->vtbl && h2->vtbl->setDirty ? h2->vtbl->setDirty(h2, 1) : kNotImplemented;
  funknown_release(h2);
  return r;
}

void setComponentHandler(componentWrapper& w, IComponentHandler* handler) {
  funknown_addRef(handler);
  IComponentHandler* previous;
  {
    std::unique_lock lock(w.handlerMu);
    previous = w.componentHandler;
    w.componentHandler = handler;
  }
  funknown_release(previous);
}

IComponentHandler* retainComponentHandler(componentWrapper& w) {
  std::shared_lock lock(w.handlerMu);
  funknown_addRef(w.componentHandler);
  return w.componentHandler;
}

void releaseComponentHandler(componentWrapper& w) {
  IComponentHandler* previous;
  {
    std::unique_lock lock(w.handlerMu);
    previous = w.componentHandler;
    w.componentHandler = nullptr;
  }
  funknown_release(previous);
}

namespace {
// Runs one host call on a retained handler, releasing it on every path.
template <typename F>
auto withHandler(componentWrapper& w, F&& call) {
  struct Retained {
    IComponentHandler* h;
    ~Retained() { funknown_release(h); }
  } retained{retainComponentHandler(w)};
  return call(retained.h);
}
}  // namespace

void notifyParamBeginEdit(componentWrapper& w, uint32_t id) {
  withHandler(w, [&](IComponentHandler* h) {
    if (h) componentHandler_beginEdit(h, id);
  });
}

void notifyParamPerformEdit(componentWrapper& w, uint32_t id, double value) {
  withHandler(w, [&](IComponentHandler* h) {
    if (h) componentHandler_performEdit(h, id, value);
  });
}

void notifyParamEndEdit(componentWrapper& w, uint32_t id) {
  withHandler(w, [&](IComponentHandler* h) {
    if (h) componentHandler_endEdit(h, id);
  });
}

void notifyLatencyChanged(componentWrapper& w) {
  withHandler(w, [&](IComponentHandler* h) {
    if (h) componentHandler_latencyChanged(h);
  });
}

Error markEditorDirty(componentWrapper& w) {
  tresult r = withHandler(
      w, [&](IComponentHandler* h) { return h ? componentHandler_setDirty(h) : kNotImplemented; });
  return r == kResultOk ? Error() : Error::ofKind(ErrorKind::NotImplemented);
}

std::function<void()> latencyChangeNotifier(componentWrapper& w) {
  // The processor that holds the notifier lives inside the wrapper, so it cannot outlive it.
  return [&w] { notifyLatencyChanged(w); };
}

}  // namespace heddle
