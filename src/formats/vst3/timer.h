// The ITimerHandler an editor timer registers with the host's run loop. The host may keep it
// past its stop, so a stopped timer drops its tick and ignores late calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "formats/vst3/abi.h"
#include "formats/vst3/facet.h"

namespace vst3::wrapper {

class Timer {
 public:
  using Tick = std::function<void()>;

  // Registered with the run loop every `milliseconds`; takes over the caller's run-loop
  // reference either way. Null when the host refuses it.
  static Timer* Start(IRunLoop* run_loop, std::shared_ptr<const Tick> tick, uint64_t milliseconds);
  // Unregisters and drops the timer's own reference; the host's may keep it a while.
  void Stop();

  ITimerHandler* Iface() { return handler_.Iface(); }
  tresult QueryInterface(const uint8_t* iid, void** obj);
  uint32_t AddRef() { return static_cast<uint32_t>(refs_.fetch_add(1) + 1); }
  uint32_t Release();
  void OnTimer();

 private:
  Timer(IRunLoop* run_loop, std::shared_ptr<const Tick> tick);

  Facet<ITimerHandler, Timer> handler_;
  IRunLoop* run_loop_;
  std::atomic<int32_t> refs_{1};
  std::shared_ptr<const Tick> tick_;  // null once stopped
};

}  // namespace vst3::wrapper
