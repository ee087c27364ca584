#include "hostkit/component_handler.h"

namespace hostkit {

using vst3::tresult;
using H1 = Facet<vst3::IComponentHandler, ComponentHandler>;
using H2 = Facet<vst3::IComponentHandler2, ComponentHandler>;

const vst3::IComponentHandlerVtbl ComponentHandler::kVtbl = {
    [](vst3::IComponentHandler* h, const uint8_t* iid, void** obj) {
      return H1::of(h).queryInterface(iid, obj);
    },
    [](vst3::IComponentHandler* h) { return H1::of(h).refs_.add(); },
    [](vst3::IComponentHandler* h) { return H1::of(h).refs_.drop(); },
    [](vst3::IComponentHandler* h, vst3::ParamID id) {
      return H1::of(h).record(HandlerCall::BeginEdit, id);
    },
    [](vst3::IComponentHandler* h, vst3::ParamID id, vst3::ParamValue v) {
      return H1::of(h).record(HandlerCall::PerformEdit, id, v);
    },
    [](vst3::IComponentHandler* h, vst3::ParamID id) {
      return H1::of(h).record(HandlerCall::EndEdit, id);
    },
    [](vst3::IComponentHandler* h, int32_t flags) {
      return H1::of(h).record(HandlerCall::RestartComponent, 0, 0, flags);
    },
};

const vst3::IComponentHandler2Vtbl ComponentHandler::kVtbl2 = {
    [](vst3::IComponentHandler2* h, const uint8_t* iid, void** obj) {
      return H2::of(h).queryInterface(iid, obj);
    },
    [](vst3::IComponentHandler2* h) { return H2::of(h).refs_.add(); },
    [](vst3::IComponentHandler2* h) { return H2::of(h).refs_.drop(); },
    [](vst3::IComponentHandler2* h, vst3::TBool state) {
      return H2::of(h).record(HandlerCall::SetDirty, 0, 0, state ? 1 : 0);
    },
    [](vst3::IComponentHandler2* h, const char* name) {
      return H2::of(h).record(HandlerCall::RequestOpenEditor, 0, 0, 0, name);
    },
    [](vst3::IComponentHandler2* h) { return H2::of(h).record(HandlerCall::StartGroupEdit); },
    [](vst3::IComponentHandler2* h) { return H2::of(h).record(HandlerCall::FinishGroupEdit); },
};

ComponentHandler::ComponentHandler(bool offerHandler2) : offerHandler2_(offerHandler2) {}

tresult ComponentHandler::queryInterface(const uint8_t* iid, void** obj) {
  void* answer = nullptr;
  if (vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IComponentHandler_iid))
    answer = iface();
  else if (offerHandler2_ && vst3::sameIID(iid, vst3::IComponentHandler2_iid))
    answer = iface2();
  return answerQuery(obj, answer, refs_);
}

tresult ComponentHandler::record(HandlerCall::Kind kind, vst3::ParamID id, double value,
                                 int32_t flags, const char* name) {
  try {
    std::lock_guard lock(mu_);
    calls_.push_back({kind, id, value, flags, name ? name : ""});
  } catch (...) {
    return vst3::kOutOfMemory;
  }
  return vst3::kResultOk;
}

std::vector<HandlerCall> ComponentHandler::calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

void ComponentHandler::clearCalls() {
  std::lock_guard lock(mu_);
  calls_.clear();
}

}  // namespace hostkit
