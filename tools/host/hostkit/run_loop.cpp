/*
 * Serves a plug-in's timers and descriptor handlers from one poll() call per round. Registration
 * stores an entry with a serial number and takes a reference; unregistering, dropping or
 * destroying the loop gives it back. RunOnce sleeps until something is due, then fires handlers
 * before timers. Callbacks may change both lists, so a round works from saved serials and looks
 * each one up again before calling it.
 */
#include "hostkit/run_loop.h"

#include <algorithm>
#include <cerrno>

namespace hostkit {

using vst3::tresult;
using LoopFacet = Facet<vst3::IRunLoop, RunLoop>;

// The entries are positional and must keep the order of the table's declaration. Each one finds
// its RunLoop through the facet and forwards the call.
const vst3::IRunLoopVtbl RunLoop::kVtbl = {
    [](vst3::IRunLoop* l, const uint8_t* iid, void** obj) {
      return LoopFacet::Of(l).QueryInterface(iid, obj);
    },
    [](vst3::IRunLoop* l) { return LoopFacet::Of(l).refs_.Add(); },
    [](vst3::IRunLoop* l) { return LoopFacet::Of(l).refs_.Drop(); },
    [](vst3::IRunLoop* l, vst3::IEventHandler* h, int fd) {
      return LoopFacet::Of(l).RegisterEventHandler(h, fd);
    },
    [](vst3::IRunLoop* l, vst3::IEventHandler* h) {
      return LoopFacet::Of(l).UnregisterEventHandler(h);
    },
    [](vst3::IRunLoop* l, vst3::ITimerHandler* h, uint64_t ms) {
      return LoopFacet::Of(l).RegisterTimer(h, ms);
    },
    [](vst3::IRunLoop* l, vst3::ITimerHandler* h) { return LoopFacet::Of(l).UnregisterTimer(h); },
};

RunLoop::~RunLoop() {
  // Moved out first: a release may call back into this loop.
  const std::vector<Timer> timers = std::move(timers_);
  // Moving leaves the members empty, so a handler that unregisters itself while being released
  // finds no entry and is not released twice.
  const std::vector<Handler> handlers = std::move(handlers_);
  for (const Timer& t : timers) t.handler->vtbl->release(t.handler);
  for (const Handler& h : handlers) h.handler->vtbl->release(h.handler);
}

tresult RunLoop::QueryInterface(const uint8_t* iid, void** obj) {
  // A null or unknown iid is answered with a null object and kNoInterface.
  const bool ours =
      iid && (vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IRunLoop_iid));
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

// One handler may watch several descriptors; unregistering it ends all of them.
tresult RunLoop::RegisterEventHandler(vst3::IEventHandler* handler, int fd) {
  if (!handler || fd < 0) return vst3::kInvalidArgument;
  // Repeating a known pair takes no second reference; it only resumes watching a descriptor that
  // poll() had called invalid.
  for (Handler& h : handlers_) {
    if (h.handler != handler || h.fd != fd) continue;
    h.invalid = false;
    return vst3::kResultOk;
  }
  try {
    handlers_.push_back({next_serial_++, handler, fd, false});
  } catch (...) {
    return vst3::kOutOfMemory;
  }
  // Taken after the entry is stored, so a failed allocation leaves no reference behind.
  handler->vtbl->addRef(handler);
  return vst3::kResultOk;
}

tresult RunLoop::UnregisterEventHandler(vst3::IEventHandler* handler) {
  // Entries leave the list before any release, which may call back into the loop. A handler
  // watching two descriptors holds two references, and both are given back.
  std::vector<Handler> gone;
  std::erase_if(handlers_, [&](const Handler& h) {
    if (h.handler != handler) return false;
    gone.push_back(h);
    return true;
  });
  if (gone.empty()) return vst3::kInvalidArgument;
  for (const Handler& h : gone) h.handler->vtbl->release(h.handler);
  return vst3::kResultOk;
}

tresult RunLoop::RegisterTimer(vst3::ITimerHandler* handler, uint64_t milliseconds) {
  if (!handler || milliseconds == 0) return vst3::kInvalidArgument;
  // Beyond a day is no interval a UI means; it also keeps the clock arithmetic in range.
  if (milliseconds > 86'400'000) return vst3::kInvalidArgument;
  // A handler can have one timer at a time; a second request is refused, not treated as a new
  // interval.
  for (const Timer& t : timers_)
    if (t.handler == handler) return vst3::kInvalidArgument;
  const auto interval = std::chrono::milliseconds(milliseconds);
  try {
    // Logged before the refusal check, so refused requests show up in TimerRequests too.
    requests_.push_back(milliseconds);
    if (timer_answer_ != vst3::kResultOk) return timer_answer_;
    timers_.push_back({next_serial_++, handler, interval, Clock::now() + interval});
  } catch (...) {
    return vst3::kOutOfMemory;
  }
  handler->vtbl->addRef(handler);
  return vst3::kResultOk;
}

tresult RunLoop::UnregisterTimer(vst3::ITimerHandler* handler) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.handler == handler; });
  if (it == timers_.end()) return vst3::kInvalidArgument;
  timers_.erase(it);
  handler->vtbl->release(handler);
  return vst3::kResultOk;
}

std::vector<RunLoop::TimerRegistration> RunLoop::Timers() const {
  std::vector<TimerRegistration> out;
  for (const Timer& t : timers_) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.interval);
    out.push_back({t.handler, uint64_t(ms.count())});
  }
  return out;
}

void RunLoop::DropTimers() {
  const std::vector<Timer> timers = std::move(timers_);
  timers_.clear();
  for (const Timer& t : timers) t.handler->vtbl->release(t.handler);
}

void RunLoop::RunOnce(std::span<pollfd> own, Clock::duration limit) {
  auto now = Clock::now();
  // A negative limit counts as zero, and so does an overdue timer. With a limit of 50 ms and a
  // timer due in 12.3 ms, the wait becomes 13 ms.
  auto wait = std::max(limit, Clock::duration::zero());
  for (const Timer& t : timers_) wait = std::min(wait, std::max(t.due - now, Clock::duration{}));
  // Rounded up, so a timer is never polled for too early and spun on.
  const auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();

  std::vector<pollfd> fds(own.begin(), own.end());
  // serials[i] belongs to fds[own.size() + i], as the caller's descriptors come first and skipped
  // handlers enter neither list.
  std::vector<uint64_t> serials;
  for (const Handler& h : handlers_) {
    if (h.invalid) continue;
    fds.push_back({h.fd, POLLIN, 0});
    serials.push_back(h.serial);
  }
  for (pollfd& p : fds) p.revents = 0;
  // poll() takes an int, hence the cap of about 12 days; waking early only means a round with
  // nothing due.
  if (poll(fds.data(), fds.size(), int(std::min<long long>(wait_ms, 1 << 30))) < 0)
    for (pollfd& p : fds) p.revents = 0;  // interrupted: nothing is ready
  std::copy_n(fds.begin(), own.size(), own.begin());

  for (size_t i = 0; i < serials.size(); ++i) {
    const pollfd& p = fds[own.size() + i];
    // Left in the set, an invalid descriptor would make every later poll() return at once. Errors
    // and hang-ups are passed to the handler like readable data.
    if (p.revents & POLLNVAL) {
      for (Handler& h : handlers_)
        if (h.serial == serials[i]) h.invalid = true;
    } else if (p.revents != 0) {
      FireHandler(serials[i], p.fd);
    }
  }

  // Read again, since the wait and the handlers took time. Timers added by a callback below wait
  // for a later round.
  now = Clock::now();
  std::vector<uint64_t> due;
  for (const Timer& t : timers_)
    if (t.due <= now) due.push_back(t.serial);
  for (uint64_t serial : due) FireTimer(serial);
}

void RunLoop::FireTimers() {
  std::vector<uint64_t> all;
  for (const Timer& t : timers_) all.push_back(t.serial);
  for (uint64_t serial : all) FireTimer(serial);
}

void RunLoop::FireTimer(uint64_t serial) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.serial == serial; });
  if (it == timers_.end()) return;
  // A late loop skips the ticks it missed instead of firing them in a burst.
  const auto now = Clock::now();
  // Set before the callback, which may invalidate `it`. With a 16 ms interval and a tick due at
  // 100, firing at 105 gives 116; firing at 140 gives 156, as 116 has passed.
  it->due += it->interval;
  if (it->due <= now) it->due = now + it->interval;
  vst3::ITimerHandler* handler = it->handler;
  handler->vtbl->addRef(handler);  // the callback may unregister itself
  handler->vtbl->onTimer(handler);
  handler->vtbl->release(handler);
}

void RunLoop::FireHandler(uint64_t serial, int fd) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const Handler& h) { return h.serial == serial; });
  if (it == handlers_.end()) return;
  vst3::IEventHandler* handler = it->handler;
  // Keeps the handler alive if it unregisters itself inside the callback.
  handler->vtbl->addRef(handler);
  handler->vtbl->onFDIsSet(handler, fd);
  handler->vtbl->release(handler);
}

}  // namespace hostkit
