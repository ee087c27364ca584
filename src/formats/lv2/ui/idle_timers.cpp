/*
 * Keeps the editor's timers in one shared list: the functions from Starter add and erase entries,
 * and Run ticks the due ones. Nothing locks, so all of it belongs on one thread.
 */
#include "formats/lv2/ui/idle_timers.h"

#include <algorithm>

namespace lv2::wrapper {

heddle::editor::StartTimerFunc IdleTimers::Starter() {
  const std::weak_ptr<Shared> weak = shared_;
  return [weak](std::chrono::nanoseconds interval,
                heddle::editor::TickFunc tick) -> heddle::Result<heddle::editor::StopFunc> {
    const std::shared_ptr<Shared> live = weak.lock();
    if (!live) return heddle::Error::Message("lv2: the editor's host is gone");
    const uint64_t id = ++live->last_id;
    live->timers.push_back({id, interval, Clock::now() + interval, std::move(tick)});
    return heddle::editor::StopFunc([weak, id] {
      if (const std::shared_ptr<Shared> timers = weak.lock())
        std::erase_if(timers->timers, [id](const Timer& t) { return t.id == id; });
    });
  };
}

void IdleTimers::Run(Clock::time_point now) {
  // A tick may start or stop timers, so each due one is looked up again before it runs.
  std::vector<uint64_t> due;
  for (const Timer& t : shared_->timers)
    if (t.due <= now) due.push_back(t.id);
  for (const uint64_t id : due) {
    std::vector<Timer>& timers = shared_->timers;
    auto t =
        std::find_if(timers.begin(), timers.end(), [id](const Timer& x) { return x.id == id; });
    if (t == timers.end()) continue;
    // Counted from now, so missed ticks are dropped: a 30 ms timer due at 100 but run at 175 ticks
    // once and is next due at 205.
    t->due = now + t->interval;
    // A copy, as a tick that stops its own timer would destroy the function while it runs.
    const heddle::editor::TickFunc tick = t->tick;
    tick();
  }
}

}  // namespace lv2::wrapper
