/*
 * Drives a RunLoop round by round on the test's own thread and checks when its timers and
 * descriptor handlers are called and whether the references it took are given back. Registrations
 * go through the loop's function table, as a plug-in's would, while rounds, forced ticks and
 * refusals are asked for on the C++ object itself. Callbacks run inside RunOnce or FireTimers, so
 * they can change the registrations in the middle of a round, and several tests depend on that.
 */
#include "hostkit/run_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

namespace hostkit {
namespace {

using namespace std::chrono_literals;

// A plug-in's timer or descriptor handler: counts its calls and its references.
struct FakeHandler {
  // The interface pointer handed out is the address of this facet, so the table must stay its
  // first member. The owner is taken from `this` at construction: a copied FakeHandler would still
  // lead back to the object it was copied from.
  struct TimerFacet {
    const vst3::ITimerHandlerVtbl* vtbl;
    FakeHandler* self;
  } timer{&kTimerVtbl, this};
  struct EventFacet {
    const vst3::IEventHandlerVtbl* vtbl;
    FakeHandler* self;
  } event{&kEventVtbl, this};
  // Starts with the test's own reference, so a handler registered once counts 2.
  RefCount refs;
  int calls = 0;
  int last_fd = -1;
  std::function<void()> on_call;

  vst3::ITimerHandler* AsTimer() { return reinterpret_cast<vst3::ITimerHandler*>(&timer); }
  vst3::IEventHandler* AsEvent() { return reinterpret_cast<vst3::IEventHandler*>(&event); }

  // Both facets are {table, owner}.
  template <typename F>
  static FakeHandler& Of(F* f) {
    // An event facet can be read as a TimerFacet because the owner is the second pointer in both.
    // Changing the layout of one alone would send the event calls to a wrong address.
    return *reinterpret_cast<TimerFacet*>(f)->self;
  }
  template <typename F>
  static vst3::tresult Refuse(F*, const uint8_t*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  template <typename F>
  static uint32_t Add(F* f) {
    return Of(f).refs.Add();
  }
  template <typename F>
  static uint32_t Drop(F* f) {
    return Of(f).refs.Drop();
  }
  // Counts before running on_call, so a callback already sees its own call in `calls`. Timer ticks
  // pass -1 and thereby leave last_fd at its initial value.
  void Called(int fd) {
    ++calls;
    last_fd = fd;
    if (on_call) on_call();
  }
  static const vst3::ITimerHandlerVtbl kTimerVtbl;
  static const vst3::IEventHandlerVtbl kEventVtbl;
};

const vst3::ITimerHandlerVtbl FakeHandler::kTimerVtbl = {
    Refuse<vst3::ITimerHandler>, Add<vst3::ITimerHandler>, Drop<vst3::ITimerHandler>,
    [](vst3::ITimerHandler* t) { Of(t).Called(-1); }};
const vst3::IEventHandlerVtbl FakeHandler::kEventVtbl = {
    Refuse<vst3::IEventHandler>, Add<vst3::IEventHandler>, Drop<vst3::IEventHandler>,
    [](vst3::IEventHandler* e, int fd) { Of(e).Called(fd); }};

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  int ReadEnd() const { return fds[0]; }
  // A failed ASSERT_EQ returns from this function alone: the failure is recorded, but the calling
  // test goes on.
  void Put() const { ASSERT_EQ(write(fds[1], "x", 1), 1); }
  // The read blocks on an empty pipe, so a byte must have been put first.
  void Take() const {
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
  }
};

// A loop and the calls a plug-in makes on it, through its table.
class RunLoopTest : public ::testing::Test {
 protected:
  vst3::tresult AddTimer(FakeHandler& h, uint64_t milliseconds) {
    return l_->vtbl->registerTimer(l_, h.AsTimer(), milliseconds);
  }
  vst3::tresult RemoveTimer(FakeHandler& h) { return l_->vtbl->unregisterTimer(l_, h.AsTimer()); }
  vst3::tresult Watch(FakeHandler& h, int fd) {
    return l_->vtbl->registerEventHandler(l_, h.AsEvent(), fd);
  }
  vst3::tresult Unwatch(FakeHandler& h) {
    return l_->vtbl->unregisterEventHandler(l_, h.AsEvent());
  }

  // Must stay declared before l_, whose initialiser calls it. As a fixture member it is destroyed
  // after the handlers local to a test body, so a test has to end with nothing registered, or the
  // loop would release handlers that are gone.
  RunLoop loop_;
  vst3::IRunLoop* l_ = loop_.Iface();
};

TEST_F(RunLoopTest, TimerFiresAtItsIntervalAndHoldsOneReferenceWhileRegistered) {
  FakeHandler t;
  // Taken first: a thread held up after registering must not make the timer look early.
  const auto start = RunLoop::Clock::now();
  ASSERT_EQ(AddTimer(t, 30), vst3::kResultOk);
  EXPECT_EQ(t.refs.count(), 2u);

  while (t.calls == 0 && RunLoop::Clock::now() - start < 2s) loop_.RunOnce({}, 1s);
  EXPECT_EQ(t.calls, 1);
  EXPECT_GE(RunLoop::Clock::now() - start, 30ms) << "never early";
  // A wait of 5 ms ends well before the second tick, due about 30 ms after the first.
  loop_.RunOnce({}, 5ms);
  EXPECT_EQ(t.calls, 1) << "not again before the next interval";

  EXPECT_EQ(RemoveTimer(t), vst3::kResultOk);
  EXPECT_TRUE(t.refs.Balanced());
  EXPECT_EQ(loop_.TimerCount(), 0u);
  // Sleeps past the time of the next tick, so a registration left behind would fire in the round
  // below.
  std::this_thread::sleep_for(40ms);
  loop_.RunOnce({}, 0ms);
  EXPECT_EQ(t.calls, 1);
  EXPECT_TRUE(loop_.Refs().Balanced());
}

TEST_F(RunLoopTest, RefusesMalformedRegistrations) {
  FakeHandler h;
  EXPECT_EQ(l_->vtbl->registerTimer(l_, nullptr, 16), vst3::kInvalidArgument);
  EXPECT_EQ(AddTimer(h, 0), vst3::kInvalidArgument);
  // A day is 24 · 60 · 60 · 1000 = 86,400,000 ms; this is one more.
  EXPECT_EQ(AddTimer(h, 86'400'001), vst3::kInvalidArgument) << "longer than a day";
  EXPECT_EQ(RemoveTimer(h), vst3::kInvalidArgument);
  ASSERT_EQ(AddTimer(h, 16), vst3::kResultOk);
  // The same handler cannot be registered as a timer twice, even at the same interval.
  EXPECT_EQ(AddTimer(h, 16), vst3::kInvalidArgument);
  EXPECT_EQ(l_->vtbl->registerEventHandler(l_, nullptr, 0), vst3::kInvalidArgument);
  EXPECT_EQ(Watch(h, -1), vst3::kInvalidArgument);
  EXPECT_EQ(Unwatch(h), vst3::kInvalidArgument);
  EXPECT_EQ(h.refs.count(), 2u) << "only the one accepted registration holds a reference";
  EXPECT_EQ(RemoveTimer(h), vst3::kResultOk);
}

TEST_F(RunLoopTest, TimerUnregisteredByAnEarlierCallbackOfTheSameRoundIsNotCalled) {
  FakeHandler first, second;
  ASSERT_EQ(AddTimer(first, 5), vst3::kResultOk);
  ASSERT_EQ(AddTimer(second, 5), vst3::kResultOk);
  // The first removes itself and the second; the loop's own hold keeps it alive meanwhile.
  uint32_t count_in_call = 0;
  first.on_call = [&] {
    RemoveTimer(first);
    RemoveTimer(second);
    count_in_call = first.refs.count();
  };
  std::this_thread::sleep_for(20ms);  // both are due in the next round
  loop_.RunOnce({}, 0ms);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  // One reference is the test's own and one the loop's hold for the call; the registration's was
  // dropped by RemoveTimer inside the callback.
  EXPECT_EQ(count_in_call, 2u);
  EXPECT_TRUE(first.refs.Balanced());
  EXPECT_TRUE(second.refs.Balanced());
}

// A host that cancels the timers while one of them runs: the running one stays alive until
// its callback returns, none fires again, and the plug-in's own unregistering finds none.
TEST_F(RunLoopTest, TimersDroppedInsideATimerCallbackAreGoneAndGivenBack) {
  FakeHandler running, other;
  ASSERT_EQ(AddTimer(running, 5), vst3::kResultOk);
  // At 500 ms this one is not due during the test, so its balanced count below shows that timers
  // still waiting are released too.
  ASSERT_EQ(AddTimer(other, 500), vst3::kResultOk);
  uint32_t count_in_call = 0;
  running.on_call = [&] {
    loop_.DropTimers();
    count_in_call = running.refs.count();
  };
  std::this_thread::sleep_for(20ms);
  loop_.RunOnce({}, 0ms);
  EXPECT_EQ(running.calls, 1);
  EXPECT_EQ(count_in_call, 2u) << "the loop's hold for the call outlives the registration";
  EXPECT_EQ(loop_.TimerCount(), 0u);
  EXPECT_TRUE(running.refs.Balanced());
  EXPECT_TRUE(other.refs.Balanced());
  // Long enough for the 5 ms timer to have come due again if it were still registered.
  std::this_thread::sleep_for(20ms);
  loop_.RunOnce({}, 0ms);
  EXPECT_EQ(running.calls, 1);
  EXPECT_EQ(RemoveTimer(running), vst3::kInvalidArgument);
}

// Driven step by step: each timer ticks at once, due or not, and that tick takes the place
// of the next one the clock would have brought.
TEST_F(RunLoopTest, FiredTimersTickOnceNowInOrderOfRegistration) {
  FakeHandler first, second, third;
  std::vector<int> order;
  first.on_call = [&] {
    order.push_back(1);
    RemoveTimer(second);
  };
  third.on_call = [&] { order.push_back(3); };
  const auto start = RunLoop::Clock::now();
  ASSERT_EQ(AddTimer(first, 60'000), vst3::kResultOk);
  ASSERT_EQ(AddTimer(second, 60'000), vst3::kResultOk);
  // Fired at about 0 ms, this timer has its next tick at about 60 ms, not at 30. The 60 s timers
  // cannot come due by the clock within the test.
  ASSERT_EQ(AddTimer(third, 30), vst3::kResultOk);
  loop_.FireTimers();
  EXPECT_EQ(order, (std::vector<int>{1, 3})) << "the second was unregistered by the first";
  EXPECT_EQ(first.refs.count(), 2u) << "the hold for the call is given back";
  EXPECT_TRUE(second.refs.Balanced());

  while (third.calls == 1 && RunLoop::Clock::now() - start < 2s) loop_.RunOnce({}, 1s);
  EXPECT_EQ(third.calls, 2);
  EXPECT_GE(RunLoop::Clock::now() - start, 60ms) << "two intervals: the first was fired";
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(RemoveTimer(first), vst3::kResultOk);
  EXPECT_EQ(RemoveTimer(third), vst3::kResultOk);
}

TEST_F(RunLoopTest, ReportsItsTimersAndEveryRequestAndRefusesWhenTold) {
  FakeHandler a, b, refused;
  ASSERT_EQ(AddTimer(a, 16), vst3::kResultOk);
  ASSERT_EQ(AddTimer(b, 40), vst3::kResultOk);
  EXPECT_EQ(AddTimer(refused, 0), vst3::kInvalidArgument);
  // From here a well-formed request gets this result instead of a registration. It is still
  // recorded, which is why 25 appears in TimerRequests while the malformed 0 does not.
  loop_.RefuseTimers(vst3::kOutOfMemory);
  EXPECT_EQ(AddTimer(refused, 25), vst3::kOutOfMemory);
  EXPECT_TRUE(refused.refs.Balanced()) << "a refused timer is not held";
  const auto timers = loop_.Timers();
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].handler, a.AsTimer());
  EXPECT_EQ(timers[0].milliseconds, 16u);
  EXPECT_EQ(timers[1].handler, b.AsTimer());
  EXPECT_EQ(timers[1].milliseconds, 40u);
  EXPECT_EQ(loop_.TimerRequests(), (std::vector<uint64_t>{16, 40, 25})) << "malformed aside";

  EXPECT_EQ(RemoveTimer(a), vst3::kResultOk) << "unregistering still works";
  // Setting kResultOk ends the refusing; the next accepted timer goes to the back of the list.
  loop_.RefuseTimers(vst3::kResultOk);
  EXPECT_EQ(AddTimer(refused, 25), vst3::kResultOk);
  EXPECT_EQ(loop_.Timers().back().handler, refused.AsTimer());
  EXPECT_EQ(RemoveTimer(b), vst3::kResultOk);
  EXPECT_EQ(RemoveTimer(refused), vst3::kResultOk);
}

TEST_F(RunLoopTest, HandlerRunsWhenItsDescriptorIsReadableAndOwnDescriptorsAreReported) {
  Pipe plugins, hosts;
  FakeHandler h;
  ASSERT_EQ(Watch(h, plugins.ReadEnd()), vst3::kResultOk);
  // Without this read the byte would keep the descriptor readable, and the handler would be called
  // again in the round meant for the host's pipe.
  h.on_call = [&] { plugins.Take(); };

  pollfd own{hosts.ReadEnd(), POLLIN, 0};
  loop_.RunOnce({&own, 1}, 10ms);
  EXPECT_EQ(h.calls, 0);
  EXPECT_EQ(own.revents, 0);

  plugins.Put();
  loop_.RunOnce({&own, 1}, 1s);
  EXPECT_EQ(h.calls, 1);
  EXPECT_EQ(h.last_fd, plugins.ReadEnd());
  EXPECT_EQ(own.revents, 0);

  hosts.Put();
  loop_.RunOnce({&own, 1}, 1s);
  EXPECT_EQ(h.calls, 1) << "the host's own descriptor is not the handler's";
  EXPECT_TRUE(own.revents & POLLIN);

  EXPECT_EQ(Unwatch(h), vst3::kResultOk);
  EXPECT_TRUE(h.refs.Balanced());
}

TEST_F(RunLoopTest, OneHandlerOnTwoDescriptorsIsUnregisteredFromBoth) {
  Pipe a, b;
  FakeHandler h;
  ASSERT_EQ(Watch(h, a.ReadEnd()), vst3::kResultOk);
  ASSERT_EQ(Watch(h, b.ReadEnd()), vst3::kResultOk);
  // The test's own reference and one for each descriptor watched.
  EXPECT_EQ(h.refs.count(), 3u);
  // Unregistering names the handler and no descriptor, so a single call ends both watches and
  // returns both references.
  EXPECT_EQ(Unwatch(h), vst3::kResultOk);
  EXPECT_EQ(loop_.HandlerCount(), 0u);
  EXPECT_TRUE(h.refs.Balanced());
  a.Put();
  loop_.RunOnce({}, 10ms);
  EXPECT_EQ(h.calls, 0);
}

TEST_F(RunLoopTest, ClosedDescriptorIsNotReportedAsReady) {
  FakeHandler h;
  {
    Pipe p;
    ASSERT_EQ(Watch(h, p.ReadEnd()), vst3::kResultOk);
  }  // both ends closed while it is registered
  // The closed descriptor is still registered in both rounds. Only Unwatch ends the registration,
  // and it still succeeds after the close.
  loop_.RunOnce({}, 10ms);
  loop_.RunOnce({}, 10ms);
  EXPECT_EQ(h.calls, 0);
  EXPECT_EQ(Unwatch(h), vst3::kResultOk);
}

TEST(RunLoop, GivesBackWhatThePlugInLeftRegistered) {
  // The handlers are declared outside the inner scope because the loop's destructor releases them;
  // they must still exist then, and their counts are read afterwards.
  FakeHandler t, e;
  Pipe p;
  {
    RunLoop loop;
    vst3::IRunLoop* l = loop.Iface();
    ASSERT_EQ(l->vtbl->registerTimer(l, t.AsTimer(), 16), vst3::kResultOk);
    ASSERT_EQ(l->vtbl->registerEventHandler(l, e.AsEvent(), p.ReadEnd()), vst3::kResultOk);
  }
  EXPECT_TRUE(t.refs.Balanced());
  EXPECT_TRUE(e.refs.Balanced());
}

}  // namespace
}  // namespace hostkit
