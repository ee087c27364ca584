#include "hostkit/run_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace hostkit {
namespace {

using namespace std::chrono_literals;

// A plug-in's timer or descriptor handler: counts its calls and its references.
struct FakeHandler {
  struct TimerFacet {
    const vst3::ITimerHandlerVtbl* vtbl;
    FakeHandler* self;
  } timer{&kTimerVtbl, this};
  struct EventFacet {
    const vst3::IEventHandlerVtbl* vtbl;
    FakeHandler* self;
  } event{&kEventVtbl, this};
  RefCount refs;
  int calls = 0;
  int lastFd = -1;
  std::function<void()> onCall;

  vst3::ITimerHandler* asTimer() { return reinterpret_cast<vst3::ITimerHandler*>(&timer); }
  vst3::IEventHandler* asEvent() { return reinterpret_cast<vst3::IEventHandler*>(&event); }

  template <typename F>
  static FakeHandler& of(F* f) {
    return *reinterpret_cast<TimerFacet*>(f)->self;
  }
  void called(int fd) {
    ++calls;
    lastFd = fd;
    if (onCall) onCall();
  }
  static constexpr vst3::ITimerHandlerVtbl kTimerVtbl = {
      [](vst3::ITimerHandler*, const uint8_t*, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
      },
      [](vst3::ITimerHandler* t) { return of(t).refs.add(); },
      [](vst3::ITimerHandler* t) { return of(t).refs.drop(); },
      [](vst3::ITimerHandler* t) { of(t).called(-1); },
  };
  static constexpr vst3::IEventHandlerVtbl kEventVtbl = {
      [](vst3::IEventHandler*, const uint8_t*, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
      },
      [](vst3::IEventHandler* e) { return of(e).refs.add(); },
      [](vst3::IEventHandler* e) { return of(e).refs.drop(); },
      [](vst3::IEventHandler* e, int fd) { of(e).called(fd); },
  };
};

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  int readEnd() const { return fds[0]; }
  void put() const { ASSERT_EQ(write(fds[1], "x", 1), 1); }
  void take() const {
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
  }
};

TEST(RunLoop, TimerFiresAtItsIntervalAndHoldsOneReferenceWhileRegistered) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  FakeHandler t;
  ASSERT_EQ(l->vtbl->registerTimer(l, t.asTimer(), 30), vst3::kResultOk);
  EXPECT_EQ(t.refs.count(), 2u);

  const auto start = RunLoop::Clock::now();
  while (t.calls == 0 && RunLoop::Clock::now() - start < 2s) loop.runOnce({}, 1s);
  EXPECT_EQ(t.calls, 1);
  EXPECT_GE(RunLoop::Clock::now() - start, 30ms) << "never early";
  loop.runOnce({}, 5ms);
  EXPECT_EQ(t.calls, 1) << "not again before the next interval";

  EXPECT_EQ(l->vtbl->unregisterTimer(l, t.asTimer()), vst3::kResultOk);
  EXPECT_TRUE(t.refs.balanced());
  EXPECT_EQ(loop.timerCount(), 0u);
  std::this_thread::sleep_for(40ms);
  loop.runOnce({}, 0ms);
  EXPECT_EQ(t.calls, 1);
  EXPECT_TRUE(loop.refs().balanced());
}

TEST(RunLoop, RefusesMalformedRegistrations) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  FakeHandler h;
  EXPECT_EQ(l->vtbl->registerTimer(l, nullptr, 16), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->registerTimer(l, h.asTimer(), 0), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->unregisterTimer(l, h.asTimer()), vst3::kInvalidArgument);
  ASSERT_EQ(l->vtbl->registerTimer(l, h.asTimer(), 16), vst3::kResultOk);
  EXPECT_EQ(l->vtbl->registerTimer(l, h.asTimer(), 16), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->registerEventHandler(l, nullptr, 0), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->registerEventHandler(l, h.asEvent(), -1), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.asEvent()), vst3::kInvalidArgument);
  EXPECT_EQ(h.refs.count(), 2u) << "only the one accepted registration holds a reference";
}

TEST(RunLoop, TimerUnregisteredByAnEarlierCallbackOfTheSameRoundIsNotCalled) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  FakeHandler first, second;
  ASSERT_EQ(l->vtbl->registerTimer(l, first.asTimer(), 5), vst3::kResultOk);
  ASSERT_EQ(l->vtbl->registerTimer(l, second.asTimer(), 5), vst3::kResultOk);
  // The first removes itself and the second; the loop's own hold keeps it alive meanwhile.
  uint32_t countInCall = 0;
  first.onCall = [&] {
    l->vtbl->unregisterTimer(l, first.asTimer());
    l->vtbl->unregisterTimer(l, second.asTimer());
    countInCall = first.refs.count();
  };
  std::this_thread::sleep_for(20ms);  // both are due in the next round
  loop.runOnce({}, 0ms);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(countInCall, 2u);
  EXPECT_TRUE(first.refs.balanced());
  EXPECT_TRUE(second.refs.balanced());
}

TEST(RunLoop, HandlerRunsWhenItsDescriptorIsReadableAndOwnDescriptorsAreReported) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  Pipe plugins, hosts;
  FakeHandler h;
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.asEvent(), plugins.readEnd()), vst3::kResultOk);
  h.onCall = [&] { plugins.take(); };

  pollfd own{hosts.readEnd(), POLLIN, 0};
  loop.runOnce({&own, 1}, 10ms);
  EXPECT_EQ(h.calls, 0);
  EXPECT_EQ(own.revents, 0);

  plugins.put();
  loop.runOnce({&own, 1}, 1s);
  EXPECT_EQ(h.calls, 1);
  EXPECT_EQ(h.lastFd, plugins.readEnd());
  EXPECT_EQ(own.revents, 0);

  hosts.put();
  loop.runOnce({&own, 1}, 1s);
  EXPECT_EQ(h.calls, 1) << "the host's own descriptor is not the handler's";
  EXPECT_TRUE(own.revents & POLLIN);

  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.asEvent()), vst3::kResultOk);
  EXPECT_TRUE(h.refs.balanced());
}

TEST(RunLoop, OneHandlerOnTwoDescriptorsIsUnregisteredFromBoth) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  Pipe a, b;
  FakeHandler h;
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.asEvent(), a.readEnd()), vst3::kResultOk);
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.asEvent(), b.readEnd()), vst3::kResultOk);
  EXPECT_EQ(h.refs.count(), 3u);
  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.asEvent()), vst3::kResultOk);
  EXPECT_EQ(loop.handlerCount(), 0u);
  EXPECT_TRUE(h.refs.balanced());
  a.put();
  loop.runOnce({}, 10ms);
  EXPECT_EQ(h.calls, 0);
}

TEST(RunLoop, ClosedDescriptorIsNotReportedAsReady) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  FakeHandler h;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.asEvent(), fds[0]), vst3::kResultOk);
  close(fds[0]);
  loop.runOnce({}, 10ms);
  loop.runOnce({}, 10ms);
  EXPECT_EQ(h.calls, 0);
  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.asEvent()), vst3::kResultOk);
}

TEST(RunLoop, GivesBackWhatThePlugInLeftRegistered) {
  FakeHandler t, e;
  Pipe p;
  {
    RunLoop loop;
    vst3::IRunLoop* l = loop.iface();
    ASSERT_EQ(l->vtbl->registerTimer(l, t.asTimer(), 16), vst3::kResultOk);
    ASSERT_EQ(l->vtbl->registerEventHandler(l, e.asEvent(), p.readEnd()), vst3::kResultOk);
  }
  EXPECT_TRUE(t.refs.balanced());
  EXPECT_TRUE(e.refs.balanced());
}

TEST(RunLoop, AnswersItsOwnInterfacesWithOneMoreReference) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.iface();
  void* obj = nullptr;
  ASSERT_EQ(l->vtbl->queryInterface(l, vst3::FUnknown_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, l);
  ASSERT_EQ(l->vtbl->queryInterface(l, vst3::IRunLoop_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, l);
  EXPECT_EQ(l->vtbl->queryInterface(l, vst3::IPlugView_iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(loop.refs().count(), 3u);
  l->vtbl->release(l);
  l->vtbl->release(l);
  EXPECT_TRUE(loop.refs().balanced());
}

}  // namespace
}  // namespace hostkit
