// The host's component handler as an instance's notifier. While installed the handler is held
// with one reference; each notification borrows it with one more, so a handler replaced on
// another thread stays alive until its call is over, and no call runs under the lock.
#pragma once

#include <cstdint>
#include <shared_mutex>

#include "formats/vst3/abi.h"
#include "heddle/plugin/host_notifier.h"

namespace vst3::wrapper {

class ComponentHandler final : public heddle::HostNotifier {
 public:
  ComponentHandler() = default;
  ~ComponentHandler() override { Drop(); }
  ComponentHandler(const ComponentHandler&) = delete;
  ComponentHandler& operator=(const ComponentHandler&) = delete;

  // Null leaves the instance without a handler.
  void Set(IComponentHandler* handler);
  void Drop() { Set(nullptr); }

  void BeginEdit(uint32_t id) override;
  void PerformEdit(uint32_t id, double value) override;
  void EndEdit(uint32_t id) override;
  void LatencyChanged() override;
  void ParamValuesChanged() override;
  // Through IComponentHandler2's setDirty: "not implemented" without a handler, without that
  // interface, or when the host refuses.
  heddle::Error MarkDirty() override;

 private:
  // The handler with one extra reference for the caller, or null.
  IComponentHandler* Retain();
  void Restart(int32_t flags);

  std::shared_mutex mu_;  // a leaf lock, held only for the pointer
  IComponentHandler* handler_ = nullptr;
};

}  // namespace vst3::wrapper
