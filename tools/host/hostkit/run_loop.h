// The host's Linux IRunLoop: timers and descriptor handlers served from one poll() loop on
// the UI thread, which may watch descriptors of its own (the host's X connection) as well.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"

namespace hostkit {

class RunLoop {
 public:
  using Clock = std::chrono::steady_clock;

  RunLoop() = default;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  // Gives back the references held for handlers the plug-in never unregistered.
  ~RunLoop();

  vst3::IRunLoop* Iface() { return &facet_.iface; }
  const RefCount& Refs() const { return refs_; }

  struct TimerRegistration {
    vst3::ITimerHandler* handler;
    uint64_t milliseconds;
  };
  size_t TimerCount() const { return timers_.size(); }
  // The live timers, in the order they were registered.
  std::vector<TimerRegistration> Timers() const;
  // Every interval a well-formed registerTimer asked for, served or refused, in order.
  const std::vector<uint64_t>& TimerRequests() const { return requests_; }
  // A host out of timers: later registrations are refused with `answer`; kResultOk serves
  // them again.
  void RefuseTimers(vst3::tresult answer) { timer_answer_ = answer; }
  // Unregisters every timer, as a host that cancels them on its own; safe inside a timer's
  // callback. The plug-in's own unregistering then finds none.
  void DropTimers();
  size_t HandlerCount() const { return handlers_.size(); }

  // Waits until a timer is due, a registered descriptor or one of `own` is ready, or
  // `limit` has passed; then runs every handler whose descriptor is ready and every timer
  // that is due. The caller reads `own[i].revents` afterwards. A handler or timer
  // unregistered by an earlier callback of the same round is not called.
  void RunOnce(std::span<pollfd> own, Clock::duration limit);
  // Runs every timer's next tick now, due or not, for a host driven step by step; the tick
  // after it stays one interval later. A timer unregistered by an earlier callback of the
  // same round is not called.
  void FireTimers();

 private:
  struct Timer {
    uint64_t serial;
    vst3::ITimerHandler* handler;
    Clock::duration interval;
    Clock::time_point due;
  };
  struct Handler {
    uint64_t serial;
    vst3::IEventHandler* handler;
    int fd;
    bool invalid;  // poll() called the descriptor invalid; not watched until re-registered
  };

  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  vst3::tresult RegisterEventHandler(vst3::IEventHandler* handler, int fd);
  vst3::tresult UnregisterEventHandler(vst3::IEventHandler* handler);
  vst3::tresult RegisterTimer(vst3::ITimerHandler* handler, uint64_t milliseconds);
  vst3::tresult UnregisterTimer(vst3::ITimerHandler* handler);
  void FireTimer(uint64_t serial);
  void FireHandler(uint64_t serial, int fd);
  static const vst3::IRunLoopVtbl kVtbl;

  Facet<vst3::IRunLoop, RunLoop> facet_{{&kVtbl}, this};
  RefCount refs_;
  uint64_t next_serial_ = 1;
  std::vector<Timer> timers_;
  std::vector<uint64_t> requests_;
  vst3::tresult timer_answer_ = vst3::kResultOk;
  std::vector<Handler> handlers_;
};

}  // namespace hostkit
