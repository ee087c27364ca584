/*
 * Turns each call a plug-in makes on either handler interface into a HandlerCall. The vtable
 * entries recover the object from the interface pointer and go through Record, which stores the
 * call with its thread, runs the optional hook and gives the configured answer. The mutex covers
 * the two lists, not the hook or the answer.
 */
#include "hostkit/component_handler.h"

namespace hostkit {

using vst3::tresult;
using H1 = Facet<vst3::IComponentHandler, ComponentHandler>;
using H2 = Facet<vst3::IComponentHandler2, ComponentHandler>;

// The entries are positional, so their order must match the vtable struct. Lambdas without
// captures convert to the plain function pointers it holds.
const vst3::IComponentHandlerVtbl ComponentHandler::kVtbl = {
    [](vst3::IComponentHandler* h, const uint8_t* iid, void** obj) {
      return H1::Of(h).QueryInterface(iid, obj);
    },
    [](vst3::IComponentHandler* h) { return H1::Of(h).refs_.Add(); },
    [](vst3::IComponentHandler* h) { return H1::Of(h).refs_.Drop(); },
    [](vst3::IComponentHandler* h, vst3::ParamID id) {
      return H1::Of(h).Record(HandlerCall::kBeginEdit, id);
    },
    [](vst3::IComponentHandler* h, vst3::ParamID id, vst3::ParamValue v) {
      return H1::Of(h).Record(HandlerCall::kPerformEdit, id, v);
    },
    [](vst3::IComponentHandler* h, vst3::ParamID id) {
      return H1::Of(h).Record(HandlerCall::kEndEdit, id);
    },
    [](vst3::IComponentHandler* h, int32_t flags) {
      return H1::Of(h).Record(HandlerCall::kRestartComponent, 0, 0, flags);
    },
};

const vst3::IComponentHandler2Vtbl ComponentHandler::kVtbl2 = {
    [](vst3::IComponentHandler2* h, const uint8_t* iid, void** obj) {
      return H2::Of(h).QueryInterface(iid, obj);
    },
    [](vst3::IComponentHandler2* h) { return H2::Of(h).refs_.Add(); },
    [](vst3::IComponentHandler2* h) { return H2::Of(h).refs_.Drop(); },
    [](vst3::IComponentHandler2* h, vst3::TBool state) {
      // Any nonzero TBool becomes 1, so that recorded calls compare equal.
      return H2::Of(h).Record(HandlerCall::kSetDirty, 0, 0, state ? 1 : 0);
    },
    [](vst3::IComponentHandler2* h, const char* name) {
      return H2::Of(h).Record(HandlerCall::kRequestOpenEditor, 0, 0, 0, name);
    },
    [](vst3::IComponentHandler2* h) { return H2::Of(h).Record(HandlerCall::kStartGroupEdit); },
    [](vst3::IComponentHandler2* h) { return H2::Of(h).Record(HandlerCall::kFinishGroupEdit); },
};

ComponentHandler::ComponentHandler(bool offer_handler2) : offer_handler2_(offer_handler2) {}

// FUnknown gets the first interface whichever facet was asked, which gives the object one
// identity, as COM rules demand.
tresult ComponentHandler::QueryInterface(const uint8_t* iid, void** obj) {
  void* answer = nullptr;
  if (vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IComponentHandler_iid))
    answer = Iface();
  else if (offer_handler2_ && vst3::sameIID(iid, vst3::IComponentHandler2_iid))
    answer = Iface2();
  return AnswerQuery(obj, answer, refs_);
}

tresult ComponentHandler::Record(HandlerCall::Kind kind, vst3::ParamID id, double value,
                                 int32_t flags, const char* name) {
  HandlerCall call{kind, id, value, flags, ""};
  // An allocation failure must not cross the plug-in's C-style call as an exception. It becomes a
  // result code, and the hook does not run.
  try {
    if (name) call.name = name;
    std::lock_guard lock(mu_);
    calls_.push_back(call);
    threads_.push_back(std::this_thread::get_id());
  } catch (...) {
    return vst3::kOutOfMemory;
  }
  // The lock is released by now, so the hook may read Calls() or provoke another call into Record
  // without deadlocking. Such nested calls are listed after the one that caused them.
  if (during_) during_(call);
  return answer_;
}

void ComponentHandler::Misbehave(vst3::tresult answer,
                                 std::function<void(const HandlerCall&)> during) {
  // Record reads both fields without the lock, so changing them while calls arrive would be a data
  // race.
  answer_ = answer;
  during_ = std::move(during);
}

// Returns a copy, so the caller can walk it while calls keep arriving. A call landing between
// Calls() and CallThreads() shows up only in the second.
std::vector<HandlerCall> ComponentHandler::Calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

std::vector<std::thread::id> ComponentHandler::CallThreads() const {
  std::lock_guard lock(mu_);
  return threads_;
}

void ComponentHandler::ClearCalls() {
  // Both lists are emptied under one lock, so entry i of one keeps matching entry i of the other.
  std::lock_guard lock(mu_);
  calls_.clear();
  threads_.clear();
}

}  // namespace hostkit
