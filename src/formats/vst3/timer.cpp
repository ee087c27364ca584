/*
 * Runs a callback from the host's run loop through a reference-counted handler object. Start
 * creates the object with one reference and registers it; the run loop then calls the table's
 * OnTimer, which forwards to the object and runs the tick inside Contain. Stop drops the tick,
 * unregisters and gives up that first reference, so the caller must not use the pointer
 * afterwards. The object deletes itself when the last reference goes.
 */
#include "formats/vst3/timer.h"

#include <new>

#include "formats/vst3/host_calls.h"
#include "heddle/core/contain.h"

namespace vst3::wrapper {

namespace {

using TimerFacet = Facet<ITimerHandler, Timer>;

Timer& Of(ITimerHandler* self) {
  return TimerFacet::Of(self);
}

void OnTimer(ITimerHandler* self) {
  Of(self).OnTimer();
}

// Filled by position, so the order must match the fields of ITimerHandlerVtbl.
constexpr ITimerHandlerVtbl kTimerVtbl = {TimerFacet::QueryInterface, TimerFacet::AddRef,
                                          TimerFacet::Release, OnTimer};

}  // namespace

Timer::Timer(IRunLoop* run_loop, std::shared_ptr<const Tick> tick)
    : handler_{&kTimerVtbl, this}, run_loop_(run_loop), tick_(std::move(tick)) {}

Timer* Timer::Start(IRunLoop* run_loop, std::shared_ptr<const Tick> tick, uint64_t milliseconds) {
  auto* timer = new (std::nothrow) Timer(run_loop, std::move(tick));
  if (!timer) {
    ReleaseOf(run_loop);
    return nullptr;
  }
  // A run loop without a usable registerTimer takes the same failure path as one that refuses.
  const tresult r = run_loop->vtbl && run_loop->vtbl->registerTimer
                        ? run_loop->vtbl->registerTimer(run_loop, timer->Iface(), milliseconds)
                        : kNotImplemented;
  if (r == kResultOk) return timer;
  // The tick goes before the reference, so a handler the host still holds after refusing it has
  // nothing to run.
  timer->tick_.reset();
  timer->Release();
  ReleaseOf(run_loop);
  return nullptr;
}

void Timer::Stop() {
  IRunLoop* run_loop = run_loop_;
  // Cleared first, so a tick arriving during unregistering finds nothing to run.
  tick_.reset();
  if (run_loop && run_loop->vtbl && run_loop->vtbl->unregisterTimer)
    run_loop->vtbl->unregisterTimer(run_loop, Iface());
  run_loop_ = nullptr;
  ReleaseOf(run_loop);
  // Comes last because it may delete this object.
  Release();
}

tresult Timer::QueryInterface(const uint8_t* iid, void** obj) {
  if (!obj || !iid) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, ITimerHandler_iid)) {
    // The caller receives its own reference and has to release it.
    AddRef();
    *obj = Iface();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t Timer::Release() {
  // fetch_sub returns the count before the subtraction, so 1 gives left = 0 and deletes. The
  // result is returned from the local, as refs_ no longer exists then.
  const int32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

void Timer::OnTimer() {
  if (!tick_) return;
  // Holds the object through the tick, which may call Stop and so drop the timer's own reference.
  AddRef();
  // The tick may stop this timer; its own copy keeps the function alive meanwhile.
  const std::shared_ptr<const Tick> tick = tick_;
  heddle::Contain("ITimerHandler.onTimer", [&] { (*tick)(); });
  Release();
}

}  // namespace vst3::wrapper
