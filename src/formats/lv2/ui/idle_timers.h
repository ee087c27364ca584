// The editor's timers in an LV2 editor: the host calls the editor's idle function often, and
// each idle call runs the timers that are due. A stop function kept past the timers does
// nothing.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "heddle/editor/context.h"

namespace lv2::wrapper {

class IdleTimers {
 public:
  using Clock = std::chrono::steady_clock;

  // For the editor's context.
  heddle::editor::StartTimerFunc Starter();
  // Runs every timer that is due at now, each at most once.
  void Run(Clock::time_point now = Clock::now());
  bool Empty() const { return shared_->timers.empty(); }

 private:
  struct Timer {
    uint64_t id;
    std::chrono::nanoseconds interval;
    Clock::time_point due;
    heddle::editor::TickFunc tick;
  };

  // Shared with the start and stop functions, which hold it weakly.
  struct Shared {
    std::vector<Timer> timers;
    uint64_t last_id = 0;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace lv2::wrapper
