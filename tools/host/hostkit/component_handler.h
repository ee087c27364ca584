// The host's IComponentHandler (and IComponentHandler2), recording every call it receives.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"

namespace hostkit {

struct HandlerCall {
  enum Kind {
    kBeginEdit,
    kPerformEdit,
    kEndEdit,
    kRestartComponent,
    kSetDirty,
    kRequestOpenEditor,
    kStartGroupEdit,
    kFinishGroupEdit,
  };
  Kind kind;
  vst3::ParamID id = 0;  // edits
  double value = 0;      // kPerformEdit: the normalized value
  int32_t flags = 0;     // kRestartComponent: restart flags; kSetDirty: 1 or 0
  std::string name{};    // kRequestOpenEditor
  bool operator==(const HandlerCall&) const = default;
};

class ComponentHandler {
 public:
  // Without IComponentHandler2 the handler behaves like a host that lacks it.
  explicit ComponentHandler(bool offer_handler2 = true);
  ComponentHandler(const ComponentHandler&) = delete;
  ComponentHandler& operator=(const ComponentHandler&) = delete;

  vst3::IComponentHandler* Iface() { return &handler_.iface; }
  vst3::IComponentHandler2* Iface2() { return &handler2_.iface; }
  // One count for both interfaces: they are one host object.
  const RefCount& Refs() const { return refs_; }

  std::vector<HandlerCall> Calls() const;
  // The thread each of Calls() came from, in the same order.
  std::vector<std::thread::id> CallThreads() const;
  void ClearCalls();

  // A hostile host: every later call is recorded, then `during` runs (on the plug-in's
  // thread, outside the handler's lock; it may call back into the plug-in and must not
  // throw), then the call answers `answer`. Set before the handler is installed.
  void Misbehave(vst3::tresult answer, std::function<void(const HandlerCall&)> during = nullptr);

 private:
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  vst3::tresult Record(HandlerCall::Kind kind, vst3::ParamID id = 0, double value = 0,
                       int32_t flags = 0, const char* name = nullptr);
  static const vst3::IComponentHandlerVtbl kVtbl;
  static const vst3::IComponentHandler2Vtbl kVtbl2;

  Facet<vst3::IComponentHandler, ComponentHandler> handler_{{&kVtbl}, this};
  Facet<vst3::IComponentHandler2, ComponentHandler> handler2_{{&kVtbl2}, this};
  RefCount refs_;
  bool offer_handler2_;
  vst3::tresult answer_ = vst3::kResultOk;
  std::function<void(const HandlerCall&)> during_;
  mutable std::mutex mu_;  // edits may arrive from the plug-in's UI thread
  std::vector<HandlerCall> calls_;
  std::vector<std::thread::id> threads_;
};

}  // namespace hostkit
