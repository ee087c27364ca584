#include "formats/vst3/component_handler.h"

#include <mutex>

#include "formats/vst3/host_calls.h"

namespace vst3::wrapper {

namespace {

// Runs one host call on a retained handler, releasing it on every path.
template <typename F>
auto WithRetained(IComponentHandler* h, F&& call) {
  struct Retained {
    IComponentHandler* h;
    ~Retained() { ReleaseOf(h); }
  } retained{h};
  return call(retained.h);
}

tresult SetDirty(IComponentHandler* h) {
  if (!h || !h->vtbl || !h->vtbl->queryInterface) return kNotImplemented;
  void* obj = nullptr;
  if (h->vtbl->queryInterface(h, IComponentHandler2_iid.bytes, &obj) != kResultOk || !obj)
    return kNotImplemented;
  auto* h2 = static_cast<IComponentHandler2*>(obj);
  const tresult r = h2->vtbl && h2->vtbl->setDirty ? h2->vtbl->setDirty(h2, 1) : kNotImplemented;
  ReleaseOf(h2);
  return r;
}

}  // namespace

void ComponentHandler::Set(IComponentHandler* handler) {
  AddRefOf(handler);
  IComponentHandler* previous;
  {
    std::unique_lock lock(mu_);
    previous = handler_;
    handler_ = handler;
  }
  ReleaseOf(previous);
}

IComponentHandler* ComponentHandler::Retain() {
  std::shared_lock lock(mu_);
  AddRefOf(handler_);
  return handler_;
}

void ComponentHandler::BeginEdit(uint32_t id) {
  WithRetained(Retain(), [&](IComponentHandler* h) {
    if (h && h->vtbl && h->vtbl->beginEdit) h->vtbl->beginEdit(h, id);
  });
}

void ComponentHandler::PerformEdit(uint32_t id, double value) {
  WithRetained(Retain(), [&](IComponentHandler* h) {
    if (h && h->vtbl && h->vtbl->performEdit) h->vtbl->performEdit(h, id, value);
  });
}

void ComponentHandler::EndEdit(uint32_t id) {
  WithRetained(Retain(), [&](IComponentHandler* h) {
    if (h && h->vtbl && h->vtbl->endEdit) h->vtbl->endEdit(h, id);
  });
}

void ComponentHandler::Restart(int32_t flags) {
  WithRetained(Retain(), [&](IComponentHandler* h) {
    if (h && h->vtbl && h->vtbl->restartComponent) h->vtbl->restartComponent(h, flags);
  });
}

void ComponentHandler::LatencyChanged() {
  Restart(kLatencyChanged);
}

void ComponentHandler::ParamValuesChanged() {
  Restart(kParamValuesChanged);
}

heddle::Error ComponentHandler::MarkDirty() {
  const tresult r = WithRetained(Retain(), [](IComponentHandler* h) { return SetDirty(h); });
  return r == kResultOk ? heddle::Error()
                        : heddle::Error::OfKind(heddle::ErrorKind::kNotImplemented);
}

}  // namespace vst3::wrapper
