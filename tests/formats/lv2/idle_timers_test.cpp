/*
 * Drives timers that have no thread of their own: they run only when Run is called with a time.
 * The tests pass made-up times instead of sleeping, and start and stop timers only through the
 * functions that Starter and its result hand out.
 */
#include "formats/lv2/ui/idle_timers.h"

#include <gtest/gtest.h>

namespace {

using lv2::wrapper::IdleTimers;
using std::chrono::milliseconds;

TEST(Lv2IdleTimers, EachTimerRunsWhenItsIntervalHasPassed) {
  IdleTimers timers;
  const auto start = timers.Starter();
  int fast = 0, slow = 0;
  auto stop_fast = start(milliseconds(16), [&] { ++fast; });
  auto stop_slow = start(milliseconds(100), [&] { ++slow; });
  ASSERT_TRUE(stop_fast && stop_slow);
  const auto t0 = IdleTimers::Clock::now();
  timers.Run(t0);
  EXPECT_EQ(fast + slow, 0) << "nothing is due at once";
  // Ten calls, 20 ms apart: the 16 ms timer is due at each, the 100 ms one at 100 and 200.
  for (int ms = 20; ms <= 200; ms += 20) timers.Run(t0 + milliseconds(ms));
  EXPECT_EQ(fast, 10) << "at most once per idle call";
  EXPECT_EQ(slow, 2);
  stop_fast.value()();
  // Stopping twice is allowed.
  stop_fast.value()();
  timers.Run(t0 + milliseconds(400));
  EXPECT_EQ(fast, 10);
  // Two intervals have passed since 200, yet the timer runs once: missed ticks are not made up.
  EXPECT_EQ(slow, 3);
  EXPECT_FALSE(timers.Empty());
  stop_slow.value()();
  EXPECT_TRUE(timers.Empty());
}

TEST(Lv2IdleTimers, ATickMayStopTimersAndStartNewOnes) {
  IdleTimers timers;
  const auto start = timers.Starter();
  std::vector<std::string> ran;
  // Declared before the callback that captures it and filled in below, before the first Run can
  // call it.
  heddle::editor::StopFunc stop_other;
  auto first = start(milliseconds(1), [&] {
    ran.push_back("first");
    stop_other();
    (void)start(milliseconds(1), [&] { ran.push_back("new"); });
  });
  stop_other = start(milliseconds(1), [&] { ran.push_back("other"); }).value();
  const auto later = IdleTimers::Clock::now() + milliseconds(5);
  timers.Run(later);
  EXPECT_EQ(ran, std::vector<std::string>{"first"}) << "a stopped timer does not run after";
  timers.Run(later + milliseconds(5));
  // A timer started during a pass waits for a later one, so the second "new" has not run yet.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "new"}));
}

TEST(Lv2IdleTimers, FunctionsKeptPastTheTimersDoNothing) {
  heddle::editor::StartTimerFunc start;
  heddle::editor::StopFunc stop;
  {
    IdleTimers timers;
    start = timers.Starter();
    stop = start(milliseconds(16), [] {}).value();
  }
  stop();
  EXPECT_FALSE(start(milliseconds(16), [] {}));
}

}  // namespace
