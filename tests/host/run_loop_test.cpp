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
  int last_fd = -1;
  std::function<void()> on_call;

  vst3::ITimerHandler* AsTimer() { return reinterpret_cast<vst3::ITimerHandler*>(&timer); }
  vst3::IEventHandler* AsEvent() { return reinterpret_cast<vst3::IEventHandler*>(&event); }

  template <typename F>
  static FakeHandler& Of(F* f) {
    return *reinterpret_cast<TimerFacet*>(f)->self;
  }
  void Called(int fd) {
    ++calls;
    last_fd = fd;
    if (on_call) on_call();
  }
  static constexpr vst3::ITimerHandlerVtbl kTimerVtbl = {
      [](vst3::ITimerHandler*, const uint8_t*, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
      },
      [](vst3::ITimerHandler* t) { return Of(t).refs.Add(); },
      [](vst3::ITimerHandler* t) { return Of(t).refs.Drop(); },
      [](vst3::ITimerHandler* t) { Of(t).Called(-1); },
  };
  static constexpr vst3::IEventHandlerVtbl kEventVtbl = {
      [](vst3::IEventHandler*, const uint8_t*, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
      },
      [](vst3::IEventHandler* e) { return Of(e).refs.Add(); },
      [](vst3::IEventHandler* e) { return Of(e).refs.Drop(); },
      [](vst3::IEventHandler* e, int fd) { Of(e).Called(fd); },
  };
};

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  int ReadEnd() const { return fds[0]; }
  void Put() const { ASSERT_EQ(write(fds[1], "x", 1), 1); }
  void Take() const {
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
  }
};

TEST(RunLoop, TimerFiresAtItsIntervalAndHoldsOneReferenceWhileRegistered) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  FakeHandler t;
  ASSERT_EQ(l->vtbl->registerTimer(l, t.AsTimer(), 30), vst3::kResultOk);
  EXPECT_EQ(t.refs.count(), 2u);

  const auto start = RunLoop::Clock::now();
  while (t.calls == 0 && RunLoop::Clock::now() - start < 2s) loop.RunOnce({}, 1s);
  EXPECT_EQ(t.calls, 1);
  EXPECT_GE(RunLoop::Clock::now() - start, 30ms) << "never early";
  loop.RunOnce({}, 5ms);
  EXPECT_EQ(t.calls, 1) << "not again before the next interval";

  EXPECT_EQ(l->vtbl->unregisterTimer(l, t.AsTimer()), vst3::kResultOk);
  EXPECT_TRUE(t.refs.Balanced());
  EXPECT_EQ(loop.TimerCount(), 0u);
  std::this_thread::sleep_for(40ms);
  loop.RunOnce({}, 0ms);
  EXPECT_EQ(t.calls, 1);
  EXPECT_TRUE(loop.Refs().Balanced());
}

TEST(RunLoop, RefusesMalformedRegistrations) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  FakeHandler h;
  EXPECT_EQ(l->vtbl->registerTimer(l, nullptr, 16), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->registerTimer(l, h.AsTimer(), 0), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->unregisterTimer(l, h.AsTimer()), vst3::kInvalidArgument);
  ASSERT_EQ(l->vtbl->registerTimer(l, h.AsTimer(), 16), vst3::kResultOk);
  EXPECT_EQ(l->vtbl->registerTimer(l, h.AsTimer(), 16), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->registerEventHandler(l, nullptr, 0), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->registerEventHandler(l, h.AsEvent(), -1), vst3::kInvalidArgument);
  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.AsEvent()), vst3::kInvalidArgument);
  EXPECT_EQ(h.refs.count(), 2u) << "only the one accepted registration holds a reference";
}

TEST(RunLoop, TimerUnregisteredByAnEarlierCallbackOfTheSameRoundIsNotCalled) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  FakeHandler first, second;
  ASSERT_EQ(l->vtbl->registerTimer(l, first.AsTimer(), 5), vst3::kResultOk);
  ASSERT_EQ(l->vtbl->registerTimer(l, second.AsTimer(), 5), vst3::kResultOk);
  // The first removes itself and the second; the loop's own hold keeps it alive meanwhile.
  uint32_t count_in_call = 0;
  first.on_call = [&] {
    l->vtbl->unregisterTimer(l, first.AsTimer());
    l->vtbl->unregisterTimer(l, second.AsTimer());
    count_in_call = first.refs.count();
  };
  std::this_thread::sleep_for(20ms);  // both are due in the next round
  loop.RunOnce({}, 0ms);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(count_in_call, 2u);
  EXPECT_TRUE(first.refs.Balanced());
  EXPECT_TRUE(second.refs.Balanced());
}

TEST(RunLoop, HandlerRunsWhenItsDescriptorIsReadableAndOwnDescriptorsAreReported) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  Pipe plugins, hosts;
  FakeHandler h;
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.AsEvent(), plugins.ReadEnd()), vst3::kResultOk);
  h.on_call = [&] { plugins.Take(); };

  pollfd own{hosts.ReadEnd(), POLLIN, 0};
  loop.RunOnce({&own, 1}, 10ms);
  EXPECT_EQ(h.calls, 0);
  EXPECT_EQ(own.revents, 0);

  plugins.Put();
  loop.RunOnce({&own, 1}, 1s);
  EXPECT_EQ(h.calls, 1);
  EXPECT_EQ(h.last_fd, plugins.ReadEnd());
  EXPECT_EQ(own.revents, 0);

  hosts.Put();
  loop.RunOnce({&own, 1}, 1s);
  EXPECT_EQ(h.calls, 1) << "the host's own descriptor is not the handler's";
  EXPECT_TRUE(own.revents & POLLIN);

  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.AsEvent()), vst3::kResultOk);
  EXPECT_TRUE(h.refs.Balanced());
}

TEST(RunLoop, OneHandlerOnTwoDescriptorsIsUnregisteredFromBoth) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  Pipe a, b;
  FakeHandler h;
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.AsEvent(), a.ReadEnd()), vst3::kResultOk);
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.AsEvent(), b.ReadEnd()), vst3::kResultOk);
  EXPECT_EQ(h.refs.count(), 3u);
  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.AsEvent()), vst3::kResultOk);
  EXPECT_EQ(loop.HandlerCount(), 0u);
  EXPECT_TRUE(h.refs.Balanced());
  a.Put();
  loop.RunOnce({}, 10ms);
  EXPECT_EQ(h.calls, 0);
}

TEST(RunLoop, ClosedDescriptorIsNotReportedAsReady) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  FakeHandler h;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  ASSERT_EQ(l->vtbl->registerEventHandler(l, h.AsEvent(), fds[0]), vst3::kResultOk);
  close(fds[0]);
  loop.RunOnce({}, 10ms);
  loop.RunOnce({}, 10ms);
  EXPECT_EQ(h.calls, 0);
  EXPECT_EQ(l->vtbl->unregisterEventHandler(l, h.AsEvent()), vst3::kResultOk);
}

TEST(RunLoop, GivesBackWhatThePlugInLeftRegistered) {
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

TEST(RunLoop, AnswersItsOwnInterfacesWithOneMoreReference) {
  RunLoop loop;
  vst3::IRunLoop* l = loop.Iface();
  void* obj = nullptr;
  ASSERT_EQ(l->vtbl->queryInterface(l, vst3::FUnknown_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, l);
  ASSERT_EQ(l->vtbl->queryInterface(l, vst3::IRunLoop_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, l);
  EXPECT_EQ(l->vtbl->queryInterface(l, vst3::IPlugView_iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(loop.Refs().count(), 3u);
  l->vtbl->release(l);
  l->vtbl->release(l);
  EXPECT_TRUE(loop.Refs().Balanced());
}

}  // namespace
}  // namespace hostkit
