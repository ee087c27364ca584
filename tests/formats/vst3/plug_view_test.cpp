// The plug view as a host drives it: created through the edit controller, with the host
// kit's frame and run loop, down to the editor and back to the component handler.
// One file for the whole view, since every case runs on the same host fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/vst3/view_host.h"

namespace viewtest {
namespace {

using heddle::ErrorKind;

// Each test gets a fresh host and instance. The aliases below are the same class under other
// names, which sorts the tests into suites. processor is initialized from instance, so it has to
// be declared after it.
struct Fixture : ::testing::Test, ViewHost {
  Instance<EditorProcessor> instance;
  EditorProcessor* processor = instance.processor;

  // The frame serves the view created last.
  IPlugView* Create() {
    // The caller owns the one reference createView hands out and must release it. processor->setup
    // describes the editor to be made, so tests change it before calling Create().
    IPlugView* v = instance.controller->vtbl->createView(instance.controller, "editor");
    frame.SetView(v);
    return v;
  }
  // Can be read after the editor is destroyed, which is how tests see that it is gone. It goes
  // through processor, so don't use it once the instance has been released.
  EditorLog& Log() { return *processor->log; }
  // An X11 window ID travels as the pointer's value and is not an address to read from.
  static void* Parent(uintptr_t id) { return reinterpret_cast<void*>(id); }
};

using CreateView = Fixture;
using ViewObject = Fixture;
using Attachment = Fixture;
using Timers = Fixture;
using Sizes = Fixture;
using Edits = Fixture;

TEST_F(CreateView, AnswersOnlyForTheEditorOfAProviderWithAUsableSize) {
  IEditController* c = instance.controller;
  // The name has to match "editor" exactly, including case and length.
  EXPECT_EQ(c->vtbl->createView(c, nullptr), nullptr);
  EXPECT_EQ(c->vtbl->createView(c, "editors"), nullptr);
  EXPECT_EQ(c->vtbl->createView(c, "Editor"), nullptr);

  struct Case {
    EditorSize size;
    bool null_editor;
  } refused[] = {{{0, 200}, false}, {{300, 0}, false}, {{-5, 10}, false}, {{300, 200}, true}};
  for (const Case& k : refused) {
    processor->setup.initial = k.size;
    processor->setup.null_editor = k.null_editor;
    EXPECT_EQ(Create(), nullptr) << k.size.width << "x" << k.size.height;
  }
  // The four reports are those of the loop. The three calls with a wrong or null name were turned
  // away before being reported.
  EXPECT_EQ(processor->observed, std::vector<std::string>(4, "IEditController.createView"));

  Instance<ViewProcessor> plain;
  EXPECT_EQ(plain.controller->vtbl->createView(plain.controller, "editor"), nullptr);
}

TEST_F(ViewObject, ReferenceCountsAndInterfaces) {
  // Taken before the view exists, so the test can check that the view adds exactly one reference
  // and gives it back.
  const uint32_t component_refs = instance.Refs();
  IPlugView* v = Create();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(RefsOf(v), 1u);
  EXPECT_EQ(instance.Refs(), component_refs + 1) << "the view holds its owner";

  void* obj = nullptr;
  ASSERT_EQ(v->vtbl->queryInterface(v, FUnknown_iid.bytes, &obj), kResultOk);
  EXPECT_EQ(obj, v);
  ASSERT_EQ(v->vtbl->queryInterface(v, IPlugView_iid.bytes, &obj), kResultOk);
  EXPECT_EQ(obj, v);
  // One from createView and one for each of the two successful queries.
  EXPECT_EQ(RefsOf(v), 3u);

  // obj is set to a non-null value before each failing query, to show that the query clears it and
  // doesn't just leave it alone.
  obj = v;
  EXPECT_EQ(v->vtbl->queryInterface(v, IPlugViewContentScaleSupport_iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr) << "not a scalable editor";
  obj = v;
  EXPECT_EQ(v->vtbl->queryInterface(v, IPlugFrame_iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  obj = v;
  EXPECT_EQ(v->vtbl->queryInterface(v, nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(v->vtbl->queryInterface(v, IPlugView_iid.bytes, nullptr), kInvalidArgument);
  // The failed queries took no reference.
  EXPECT_EQ(RefsOf(v), 3u);

  EXPECT_EQ(v->vtbl->setFrame(v, frame.Iface()), kResultOk);
  EXPECT_EQ(v->vtbl->setFrame(v, frame.Iface()), kResultOk);
  // The frame's own reference plus the view's.
  EXPECT_EQ(frame.Refs().count(), 2u) << "one reference however often the same frame is set";

  EXPECT_EQ(v->vtbl->release(v), 2u);
  EXPECT_EQ(v->vtbl->release(v), 1u);
  EXPECT_FALSE(Log().destroyed);
  // The editor lives until the view's count reaches zero. This last release also lets go of the
  // frame and of the component, checked below.
  EXPECT_EQ(v->vtbl->release(v), 0u);
  EXPECT_TRUE(Log().destroyed);
  EXPECT_TRUE(frame.Refs().Balanced());
  EXPECT_EQ(instance.Refs(), component_refs);
}

TEST_F(ViewObject, ScaleSupportSharesTheViewCount) {
  processor->setup.scalable = true;
  IPlugView* v = Create();
  ASSERT_NE(v, nullptr);
  void* obj = nullptr;
  ASSERT_EQ(v->vtbl->queryInterface(v, IPlugViewContentScaleSupport_iid.bytes, &obj), kResultOk);
  ASSERT_NE(obj, nullptr);
  // The scale interface has an address of its own but no count of its own. From here the shared
  // count runs 2, 3 with the query back, 4 with addRef, then down to 0 through whichever pointer
  // is released.
  EXPECT_NE(obj, v);
  auto* s = static_cast<IPlugViewContentScaleSupport*>(obj);
  EXPECT_EQ(RefsOf(v), 2u);

  void* back = nullptr;
  ASSERT_EQ(s->vtbl->queryInterface(s, IPlugView_iid.bytes, &back), kResultOk);
  EXPECT_EQ(back, v);
  EXPECT_EQ(s->vtbl->addRef(s), 4u);
  EXPECT_EQ(s->vtbl->release(s), 3u);
  v->vtbl->release(v);

  // Zero, negative and non-finite factors are refused before the editor hears of them, so its list
  // of scales stays empty.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()})
    EXPECT_EQ(s->vtbl->setContentScaleFactor(s, bad), kInvalidArgument) << bad;
  EXPECT_TRUE(Log().scales.empty());
  EXPECT_EQ(s->vtbl->setContentScaleFactor(s, 1.5f), kResultOk) << "works while detached";
  EXPECT_EQ(Log().scales, std::vector<float>{1.5f});
  EXPECT_EQ(s->vtbl->release(s), 1u);
  EXPECT_EQ(v->vtbl->release(v), 0u);

  // A valid factor that the editor itself rejects gives kResultFalse, which keeps it apart from
  // the kInvalidArgument of a bad factor.
  processor->setup.scale_error = heddle::Errorf("no");
  IPlugView* refusing = Create();
  ASSERT_EQ(refusing->vtbl->queryInterface(refusing, IPlugViewContentScaleSupport_iid.bytes, &obj),
            kResultOk);
  s = static_cast<IPlugViewContentScaleSupport*>(obj);
  EXPECT_EQ(s->vtbl->setContentScaleFactor(s, 2.0f), kResultFalse);
  s->vtbl->release(s);
  refusing->vtbl->release(refusing);
}

TEST_F(Attachment, AttachRemoveAndReattach) {
  IPlugView* v = Create();
  ASSERT_NE(v, nullptr);
  v->vtbl->setFrame(v, frame.Iface());
  EXPECT_EQ(v->vtbl->isPlatformTypeSupported(v, "X11EmbedWindowID"), kResultTrue);
  EXPECT_EQ(v->vtbl->isPlatformTypeSupported(v, "HWND"), kResultFalse);
  EXPECT_EQ(v->vtbl->isPlatformTypeSupported(v, nullptr), kResultFalse);

  // A null window or type is an invalid argument, while a well-formed but unsupported type is just
  // refused. None of the three reaches the editor.
  EXPECT_EQ(v->vtbl->attached(v, nullptr, "X11EmbedWindowID"), kInvalidArgument);
  EXPECT_EQ(v->vtbl->attached(v, Parent(7), nullptr), kInvalidArgument);
  EXPECT_EQ(v->vtbl->attached(v, Parent(7), "NSView"), kResultFalse);
  EXPECT_TRUE(Log().calls.empty());

  EXPECT_EQ(v->vtbl->removed(v), kResultFalse) << "nothing attached";
  EXPECT_EQ(v->vtbl->attached(v, Parent(0x2a00001), "X11EmbedWindowID"), kResultOk);
  EXPECT_EQ(Log().parents, std::vector<uintptr_t>{0x2a00001});
  // A second attach without a removal in between is refused, even for the same window, and the
  // editor is not called again.
  EXPECT_EQ(v->vtbl->attached(v, Parent(0x2a00001), "X11EmbedWindowID"), kResultFalse);
  EXPECT_EQ(v->vtbl->removed(v), kResultOk);
  EXPECT_EQ(v->vtbl->removed(v), kResultFalse);
  EXPECT_EQ(v->vtbl->attached(v, Parent(9), "X11EmbedWindowID"), kResultOk);
  EXPECT_EQ(Log().calls, (std::vector<std::string>{"attach", "remove", "attach"}));

  // Of the three bad attaches at the top, only the "NSView" one is listed: null arguments are
  // rejected before the report, the type after it. Calls refused because of the attach state are
  // listed as well.
  const std::vector<std::string> observed = {"IEditController.createView", "IPlugView.attached",
                                             "IPlugView.removed",          "IPlugView.attached",
                                             "IPlugView.attached",         "IPlugView.removed",
                                             "IPlugView.removed",          "IPlugView.attached"};
  EXPECT_EQ(processor->observed, observed) << "reports come before the state checks";

  // The last release of an attached view removes the editor first, so the log gains a "remove"
  // before the editor is destroyed.
  EXPECT_EQ(v->vtbl->release(v), 0u) << "released while attached";
  EXPECT_EQ(Log().calls, (std::vector<std::string>{"attach", "remove", "attach", "remove"}));
  EXPECT_TRUE(Log().destroyed);
}

TEST_F(Attachment, FailedAttachStopsItsTimersAndCanBeRetried) {
  // The editor starts its timer during attach and then fails, so the wrapper has to clean up a
  // timer that is already registered.
  processor->setup.timer_on_attach = true;
  processor->setup.attach_error = heddle::Errorf("no window");
  IPlugView* v = Create();
  v->vtbl->setFrame(v, frame.Iface());
  testing::internal::CaptureStderr();
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultFalse);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "heddle: attach editor: no window\n");
  // TimerRequests() keeps the history while TimerCount() gives what is registered now, so together
  // they show a timer that came and went.
  EXPECT_EQ(loop.TimerRequests(), std::vector<uint64_t>{16});
  EXPECT_EQ(loop.TimerCount(), 0u) << "the one timer served was unregistered";
  EXPECT_TRUE(loop.Refs().Balanced());
  EXPECT_EQ(v->vtbl->removed(v), kResultFalse) << "back to detached";
  v->vtbl->release(v);
}

TEST_F(Attachment, AFaultDuringAttachIsContainedAndUndone) {
  processor->setup.timer_on_attach = true;
  IPlugView* v = Create();
  v->vtbl->setFrame(v, frame.Iface());
  // Set on the log after Create(), unlike the setup fields, which are read for the new editor.
  Log().throw_on_attach = true;
  testing::internal::CaptureStderr();
  // The exception must not leave through the host's function table. It is caught, written to
  // stderr and turned into kResultFalse, with the same cleanup as an attach that returns an error.
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultFalse);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("heddle: exception in IPlugView.attached: editor fault"), std::string::npos)
      << err;
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_TRUE(loop.Refs().Balanced());
  Log().throw_on_attach = false;
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk) << "detached again";
  v->vtbl->release(v);
}

TEST_F(Attachment, InputReachesTheEditorOnlyWhileAttached) {
  IPlugView* v = Create();
  // A detached view answers by itself; the empty log shows that the editor was not asked.
  EXPECT_EQ(v->vtbl->onWheel(v, 1), kResultFalse);
  EXPECT_EQ(v->vtbl->onKeyDown(v, 'x', 0, 0), kResultFalse);
  EXPECT_EQ(v->vtbl->onFocus(v, 1), kResultFalse);
  EXPECT_TRUE(Log().calls.empty());

  ASSERT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk);
  EXPECT_EQ(v->vtbl->onWheel(v, 1), kResultTrue);
  // kResultFalse is now the editor's own answer: the log holds "wheel" twice. The same goes for
  // the key release below.
  EXPECT_EQ(v->vtbl->onWheel(v, -1), kResultFalse) << "not handled";
  EXPECT_EQ(v->vtbl->onKeyDown(v, u'x', 0, kShiftKey), kResultTrue);
  EXPECT_EQ(v->vtbl->onKeyUp(v, 0, kKeyLeft, kControlKey), kResultFalse);
  EXPECT_EQ(v->vtbl->onFocus(v, 1), kResultOk);
  EXPECT_EQ(v->vtbl->onFocus(v, 0), kResultOk);
  // The host sends a character or a virtual key code, and the editor gets one combined form. A
  // character keeps its code with kCharacter, while the left arrow has character 0 and its own
  // key. Modifiers are translated too.
  const std::vector<EditorKey> keys = {
      {U'x', heddle::editor::Key::kCharacter, heddle::editor::kModifierShift},
      {0, heddle::editor::Key::kLeft, heddle::editor::kModifierControl}};
  EXPECT_EQ(Log().keys, keys);
  const std::vector<std::string> calls = {"attach", "wheel", "wheel", "keydown",
                                          "keyup",  "focus", "blur"};
  EXPECT_EQ(Log().calls, calls);
  v->vtbl->release(v);
}

TEST_F(Timers, RegisteredWithTheRunLoopInWholeMillisecondsAndStopped) {
  processor->setup.timer_on_attach = true;
  IPlugView* v = Create();
  // Handed to the editor before any attach, so its services must answer at that stage as well.
  EditorContext& ctx = Log().ctx;
  EXPECT_TRUE(
      ctx.StartTimer(std::chrono::milliseconds(16), [] {}).error().Is(ErrorKind::kNotImplemented))
      << "before attached";
  v->vtbl->setFrame(v, frame.Iface());
  ASSERT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk);
  ASSERT_EQ(loop.TimerCount(), 1u);
  EXPECT_EQ(loop.Timers()[0].milliseconds, 16u);
  // The second reference is the loop's own.
  EXPECT_EQ(loop.Refs().count(), 2u) << "the timer holds the run loop";

  int second = 0;
  // The run loop counts whole milliseconds. Rounding up means a timer never ticks faster than
  // asked, and an exact 3 ms stays 3.
  auto started = ctx.StartTimer(std::chrono::microseconds(1500), [&] { ++second; });
  ASSERT_TRUE(started.Ok());
  EXPECT_EQ(loop.Timers().at(1).milliseconds, 2u) << "1.5 ms rounds up";
  auto exact = ctx.StartTimer(std::chrono::milliseconds(3), [] {});
  ASSERT_TRUE(exact.Ok());
  EXPECT_EQ(loop.Timers().at(2).milliseconds, 3u);
  // The value is the stop function, hence the second pair of parentheses. Stopping this timer
  // leaves the other two registered.
  exact.value()();
  EXPECT_EQ(loop.TimerCount(), 2u);

  loop.FireTimers();
  loop.FireTimers();
  EXPECT_EQ(Log().ticks, 2);
  EXPECT_EQ(second, 2);

  ITimerHandler* late = loop.Timers().at(1).handler;
  late->vtbl->addRef(late);  // the host keeps a reference past unregistering
  started.value()();
  // Stop functions may be called again. The 16 ms timer must still be there afterwards.
  started.value()();
  ASSERT_EQ(loop.TimerCount(), 1u) << "a second stop unregisters nothing more";
  EXPECT_EQ(loop.Timers()[0].milliseconds, 16u);
  late->vtbl->onTimer(late);
  EXPECT_EQ(second, 2) << "a stopped timer ignores late ticks";

  void* obj = nullptr;
  EXPECT_EQ(late->vtbl->queryInterface(late, ITimerHandler_iid.bytes, &obj), kResultOk);
  EXPECT_EQ(obj, late);
  // The test held two references, its own addRef and the successful query. The release to 0
  // further down shows that neither the loop nor the view still holds the stopped timer.
  EXPECT_EQ(late->vtbl->release(late), 1u);
  EXPECT_EQ(late->vtbl->queryInterface(late, IPlugView_iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(late->vtbl->queryInterface(late, nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(late->vtbl->release(late), 0u);

  // The view is attached with a working run loop here, so these errors come from the zero interval
  // and the null callback alone.
  EXPECT_TRUE(
      ctx.StartTimer(std::chrono::nanoseconds(0), [] {}).error().Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(ctx.StartTimer(std::chrono::milliseconds(5), nullptr)
                  .error()
                  .Is(ErrorKind::kInvalidArgument));

  // The 16 ms timer the editor started was never stopped by it; removal does that and returns the
  // last reference to the loop.
  EXPECT_EQ(v->vtbl->removed(v), kResultOk);
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_TRUE(loop.Refs().Balanced());
  loop.FireTimers();
  EXPECT_EQ(Log().ticks, 2);
  EXPECT_TRUE(
      ctx.StartTimer(std::chrono::milliseconds(16), [] {}).error().Is(ErrorKind::kNotImplemented))
      << "after removed";
  v->vtbl->release(v);
}

TEST_F(Timers, ATickMayStopItselfOrLoseItsViewToTheHost) {
  IPlugView* v = Create();
  v->vtbl->setFrame(v, frame.Iface());
  ASSERT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk);
  // A copy, because the timer callback below goes on using it while the host drops the view.
  EditorContext ctx = Log().ctx;

  heddle::editor::StopFunc stop;
  int self_stopping = 0;
  ITimerHandler* handler = nullptr;
  uint32_t refs_after_stop = 0;
  // The callback captures stop and handler by reference. Both are filled in after StartTimer
  // returns, so the loop must not be fired before that.
  auto started = ctx.StartTimer(std::chrono::milliseconds(10), [&] {
    stop();
    ++self_stopping;
    // The release in this addRef and release pair returns the current count, read after stop() but
    // still inside the tick.
    handler->vtbl->addRef(handler);
    refs_after_stop = handler->vtbl->release(handler);
  });
  ASSERT_TRUE(started.Ok());
  stop = started.value();
  handler = loop.Timers().at(0).handler;
  loop.FireTimers();
  loop.FireTimers();
  // The second FireTimers finds nothing to call.
  EXPECT_EQ(self_stopping, 1);
  EXPECT_EQ(refs_after_stop, 2u) << "the timer holds itself through its tick, beside the loop";
  EXPECT_EQ(loop.TimerCount(), 0u);

  bool alive_after_host_release = false;
  // Runs inside the frame's resize call, so the host removes and releases the view while a tick of
  // that view is still on the stack.
  during_resize = [&] {
    v->vtbl->removed(v);
    v->vtbl->release(v);
  };
  ASSERT_TRUE(ctx.StartTimer(std::chrono::milliseconds(10),
                             [&] {
                               EXPECT_FALSE(ctx.RequestResize({640, 480}));
                               // destroyed must still be false at this point. The tick keeps the
                               // view alive until it returns, and only then does the view go, as
                               // the checks after FireTimers show.
                               alive_after_host_release = !Log().destroyed;
                             })
                  .Ok());
  loop.FireTimers();
  EXPECT_TRUE(alive_after_host_release) << "the view outlives the tick that lost it";
  EXPECT_TRUE(Log().destroyed);
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_TRUE(frame.Refs().Balanced());
  EXPECT_TRUE(loop.Refs().Balanced());
}

TEST_F(Timers, NoRunLoopOrARefusingOneFailsTheAttach) {
  processor->setup.timer_on_attach = true;
  IPlugView* v = Create();
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultFalse) << "no frame";
  // A frame that accepts every resize but offers no run loop, so the timer the editor wants cannot
  // be started.
  hostkit::PlugFrame without_loop([](int32_t, int32_t) { return true; });
  v->vtbl->setFrame(v, without_loop.Iface());
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultFalse);
  v->vtbl->setFrame(v, frame.Iface());
  // Setting another frame released this one.
  EXPECT_TRUE(without_loop.Refs().Balanced());
  loop.RefuseTimers(kResultFalse);
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultFalse);
  // The first two attempts found no loop to ask, so this single request is the one the loop
  // refused.
  EXPECT_EQ(loop.TimerRequests(), std::vector<uint64_t>{16});
  EXPECT_TRUE(loop.Refs().Balanced()) << "the refused registration gave its run loop back";
  loop.RefuseTimers(kResultOk);
  // Three failed attaches leave the view detached and usable, so the same object succeeds once the
  // loop cooperates.
  EXPECT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk);
  EXPECT_EQ(loop.TimerCount(), 1u);
  v->vtbl->release(v);
}

TEST_F(Timers, LastReleaseWhileAttachedRemovesOnceAndUnregistersAll) {
  processor->setup.timer_on_attach = true;
  IPlugView* v = Create();
  v->vtbl->setFrame(v, frame.Iface());
  ASSERT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk);
  // A second timer beside the editor's own, to show that teardown goes through all of them.
  ASSERT_TRUE(Log().ctx.StartTimer(std::chrono::milliseconds(40), [] {}).Ok());
  ASSERT_EQ(loop.TimerCount(), 2u);
  EXPECT_EQ(v->vtbl->release(v), 0u);
  EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "remove"), 1);
  EXPECT_EQ(loop.TimerRequests().size(), 2u);
  EXPECT_EQ(loop.TimerCount(), 0u) << "both served timers were unregistered";
  EXPECT_TRUE(loop.Refs().Balanced());
  EXPECT_TRUE(frame.Refs().Balanced());
}

TEST_F(Sizes, GetSizeAndOnSize) {
  IPlugView* v = Create();
  // Filled with 9 so that every field getSize writes is noticed.
  ViewRect r{9, 9, 9, 9};
  ASSERT_EQ(v->vtbl->getSize(v, &r), kResultOk);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(v->vtbl->getSize(v, nullptr), kInvalidArgument);
  EXPECT_EQ(v->vtbl->onSize(v, nullptr), kInvalidArgument);

  const int32_t big = std::numeric_limits<int32_t>::max();
  // Empty, reversed and too large. The last is 2 * 2147483647 wide, which doesn't fit int32_t, so
  // the width can't be computed with plain 32-bit arithmetic.
  ViewRect invalid[] = {{0, 0, 0, 100}, {10, 0, 5, 100}, {0, 0, 100, 0}, {-big, 0, big, 10}};
  for (ViewRect& bad : invalid) EXPECT_EQ(v->vtbl->onSize(v, &bad), kInvalidArgument);
  EXPECT_TRUE(Log().resizes.empty());

  ViewRect moved{20, 30, 620, 430};
  ASSERT_EQ(v->vtbl->onSize(v, &moved), kResultOk);
  ASSERT_EQ(v->vtbl->getSize(v, &r), kResultOk);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 620);
  EXPECT_EQ(r.bottom, 430);
  // The editor gets only the size, 620 - 20 by 430 - 30. The position stays with the view and
  // comes back from getSize.
  EXPECT_EQ(Log().resizes, (std::vector<EditorSize>{{600, 400}}));
  v->vtbl->release(v);

  processor->setup.resize_error = heddle::Errorf("fixed");
  IPlugView* fixed = Create();
  ViewRect other{0, 0, 640, 480};
  EXPECT_EQ(fixed->vtbl->onSize(fixed, &other), kResultFalse);
  ASSERT_EQ(fixed->vtbl->getSize(fixed, &r), kResultOk);
  EXPECT_EQ(r.right, 300) << "a refused size keeps the previous rectangle";
  EXPECT_EQ(r.bottom, 200);
  fixed->vtbl->release(fixed);
}

TEST_F(Sizes, ConstraintsOnlyForResizableEditors) {
  IPlugView* v = Create();
  ViewRect r{0, 0, 400, 300};
  EXPECT_EQ(v->vtbl->canResize(v), kResultFalse);
  EXPECT_EQ(v->vtbl->checkSizeConstraint(v, &r), kResultFalse);
  // The null check comes before the question whether the editor can be resized.
  EXPECT_EQ(v->vtbl->checkSizeConstraint(v, nullptr), kInvalidArgument);
  v->vtbl->release(v);

  processor->setup.resizable = true;
  std::vector<EditorSize> asked;
  // Rounds down to whole hundreds. Width 1 gives an unusable size and width 7 a larger one, for
  // the cases below.
  processor->setup.constrain = [&asked](EditorSize s) {
    asked.push_back(s);
    if (s.width == 1) return EditorSize{0, 50};
    if (s.width == 7) return EditorSize{200, 200};
    return EditorSize{s.width - s.width % 100, s.height - s.height % 100};
  };
  IPlugView* rv = Create();
  EXPECT_EQ(rv->vtbl->canResize(rv), kResultTrue);
  ViewRect moved{10, 20, 465, 390};
  ASSERT_EQ(rv->vtbl->checkSizeConstraint(rv, &moved), kResultOk);
  EXPECT_EQ(moved.left, 10);
  EXPECT_EQ(moved.top, 20);
  // 465 - 10 = 455 wide becomes 400, and 390 - 20 = 370 high becomes 300. Adding left and top
  // again gives 410 and 320.
  EXPECT_EQ(moved.right, 410) << "rewritten from left/top";
  EXPECT_EQ(moved.bottom, 320);

  ViewRect degenerate{0, 0, 1, 10};
  EXPECT_EQ(rv->vtbl->checkSizeConstraint(rv, &degenerate), kResultFalse);
  EXPECT_EQ(degenerate.right, 1) << "untouched";

  const int32_t big = std::numeric_limits<int32_t>::max();
  // 150 wide becomes 100, so the right edge moves inward and still fits.
  ViewRect edge{big - 150, 0, big, 500};
  EXPECT_EQ(rv->vtbl->checkSizeConstraint(rv, &edge), kResultOk);
  EXPECT_EQ(edge.right, big - 50);
  // 7 wide becomes 200, and big - 10 + 200 is past the int32_t range. The rectangle is left as it
  // was.
  ViewRect growing{big - 10, 0, big - 3, 300};
  EXPECT_EQ(rv->vtbl->checkSizeConstraint(rv, &growing), kResultFalse) << "right edge overflows";
  EXPECT_EQ(growing.right, big - 3);
  ViewRect beyond{-big, 0, big, 10};
  EXPECT_EQ(rv->vtbl->checkSizeConstraint(rv, &beyond), kInvalidArgument);

  ViewRect negative{50, 50, 40, 40};
  EXPECT_EQ(rv->vtbl->checkSizeConstraint(rv, &negative), kResultFalse);
  // The editor's rule decides about negative sizes. Here -10 % 100 is -10, so the rule returns 0
  // by 0, which is refused as unusable.
  EXPECT_EQ(asked.back(), (EditorSize{-10, -10})) << "passed on as it is";
  rv->vtbl->release(rv);
}

TEST_F(Sizes, ResizeRequestsGoToTheFrameAndWaitForOnSize) {
  IPlugView* v = Create();
  EditorContext& ctx = Log().ctx;
  Error err = ctx.RequestResize({640, 480});
  // A missing frame gives the same text as a frame that refuses, as seen further down.
  EXPECT_EQ(err.Text(), "host resizeView returned 1") << "no frame";

  v->vtbl->setFrame(v, frame.Iface());
  // Moves the view off the origin, so the request must keep left and top: 5 + 640 = 645 and 6 +
  // 480 = 486.
  ViewRect moved{5, 6, 305, 206};
  ASSERT_EQ(v->vtbl->onSize(v, &moved), kResultOk);
  uint32_t refs_during = 0;
  ViewRect size_during{};
  during_resize = [&] {
    refs_during = RefsOf(v);
    v->vtbl->getSize(v, &size_during);
  };
  EXPECT_FALSE(ctx.RequestResize({640, 480}));
  ASSERT_EQ(frame.ResizeRequests().size(), 1u);
  const auto& [view, asked] = frame.ResizeRequests()[0];
  EXPECT_EQ(view, v);
  EXPECT_EQ(asked.left, 5);
  EXPECT_EQ(asked.top, 6);
  EXPECT_EQ(asked.right, 645);
  EXPECT_EQ(asked.bottom, 486);
  EXPECT_EQ(refs_during, 2u) << "the view is held during the host call";
  EXPECT_EQ(size_during.right, 305) << "unchanged until the host answers with onSize";
  EXPECT_EQ(frame.Refs().count(), 2u);
  ViewRect r{};
  v->vtbl->getSize(v, &r);
  EXPECT_EQ(r.right, 645) << "the frame's onSize";
  // The first entry is the test's own onSize. The second came through the frame, so a request
  // alone does not resize the editor.
  EXPECT_EQ(Log().resizes, (std::vector<EditorSize>{{300, 200}, {640, 480}}));

  window_takes = false;
  EXPECT_EQ(ctx.RequestResize({640, 480}).Text(), "host resizeView returned 1");
  frame.SetView(nullptr);  // a frame that serves some other view
  EXPECT_EQ(ctx.RequestResize({640, 480}).Text(), "host resizeView returned 2");
  EXPECT_TRUE(ctx.RequestResize({0, 480}).Is(ErrorKind::kInvalidArgument));
  // The view's left edge is at 5, so adding the largest int32_t to it would overflow the right
  // edge.
  EXPECT_TRUE(
      ctx.RequestResize({std::numeric_limits<int32_t>::max(), 10}).Is(ErrorKind::kInvalidArgument));
  // The accepted, the refused and the wrong-view request. The two invalid sizes were stopped
  // before the frame.
  EXPECT_EQ(frame.ResizeRequests().size(), 3u);
  v->vtbl->release(v);
}

TEST_F(Sizes, HostReleasingTheViewDuringAResizeRequestLeavesNothingDangling) {
  processor->setup.timer_on_attach = true;
  IPlugView* v = Create();
  v->vtbl->setFrame(v, frame.Iface());
  ASSERT_EQ(v->vtbl->attached(v, Parent(5), "X11EmbedWindowID"), kResultOk);
  // Copied, since it is used again after the view is gone.
  EditorContext ctx = Log().ctx;
  during_resize = [&] {
    v->vtbl->removed(v);
    v->vtbl->release(v);
  };
  EXPECT_FALSE(ctx.RequestResize({640, 480})) << "the host's answer still comes back";
  EXPECT_TRUE(Log().destroyed);
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_TRUE(frame.Refs().Balanced());
  // The context outlives its view and answers as if the host offered no such service.
  EXPECT_TRUE(ctx.RequestResize({640, 480}).Is(ErrorKind::kNotImplemented));
}

TEST_F(Edits, GestureReachesTheHandlerClampedAndChangesTheValueAtOnce) {
  IPlugView* v = Create();
  // Installed after the view was created, yet the edits below reach it, so the handler must not be
  // looked up just once at creation.
  ASSERT_EQ(instance.controller->vtbl->setComponentHandler(instance.controller, handler.Iface()),
            kResultOk);
  heddle::editor::ParameterAccess& params = *Log().ctx.parameters;
  EXPECT_FALSE(params.BeginEdit(1));
  EXPECT_FALSE(params.PerformEdit(1, 1.7));
  EXPECT_DOUBLE_EQ(processor->registry.Find(1)->GetNormalized(), 1.0);
  EXPECT_EQ(params.Normalized(1), 1.0);
  EXPECT_FALSE(params.PerformEdit(1, -0.25));
  EXPECT_EQ(params.Normalized(1), 0.0);
  EXPECT_FALSE(params.PerformEdit(1, 0.375));
  // Clamping covers finite values only. NaN and infinity are errors, reach no handler and leave
  // the value at 0.375.
  EXPECT_TRUE(params.PerformEdit(1, std::nan("")).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(params.PerformEdit(1, INFINITY).Is(ErrorKind::kInvalidArgument));
  EXPECT_FALSE(params.EndEdit(1));
  // The handler is given the clamped values, 1.7 as 1.0 and -0.25 as 0.0, so host and plugin
  // agree.
  const std::vector<HandlerCall> expected = {{HandlerCall::kBeginEdit, 1},
                                             {HandlerCall::kPerformEdit, 1, 1.0},
                                             {HandlerCall::kPerformEdit, 1, 0.0},
                                             {HandlerCall::kPerformEdit, 1, 0.375},
                                             {HandlerCall::kEndEdit, 1}};
  EXPECT_EQ(handler.Calls(), expected);
  EXPECT_EQ(processor->registry.Find(1)->GetNormalized(), 0.375);

  handler.ClearCalls();
  EXPECT_EQ(params.Normalized(99), std::nullopt);
  // Unknown IDs are refused before the handler is called, which the empty call list confirms.
  EXPECT_TRUE(params.BeginEdit(99).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(params.PerformEdit(99, 0.5).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(params.EndEdit(99).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(handler.Calls().empty());
  EXPECT_TRUE(Log().ctx.MarkDirty().Is(ErrorKind::kNotImplemented))
      << "this handler has no IComponentHandler2";

  instance.controller->vtbl->setComponentHandler(instance.controller, nullptr);
  EXPECT_FALSE(params.PerformEdit(0, 0.5)) << "without a handler the value still changes";
  EXPECT_EQ(params.Normalized(0), 0.5);
  EXPECT_TRUE(handler.Calls().empty());
  v->vtbl->release(v);
}

TEST_F(Edits, AContextKeptPastTheReleasesAnswersDefinedResults) {
  processor->setup.scalable = true;
  IPlugView* v = Create();
  v->vtbl->setFrame(v, frame.Iface());
  instance.controller->vtbl->setComponentHandler(instance.controller, handler.Iface());
  const EditorContext ctx = Log().ctx;

  // The host lets go of the component first; the view keeps it alive.
  instance.ReleaseAll();
  // The handler's own reference plus the one held by the component, which is alive only through
  // the view.
  EXPECT_EQ(handler.Refs().count(), 2u) << "still installed";
  heddle::editor::ParameterAccess& params = *ctx.parameters;
  EXPECT_FALSE(params.PerformEdit(0, 0.25));
  EXPECT_EQ(handler.Calls().size(), 1u);

  // One release ends the chain: the view goes, then its hold on the component, and with that the
  // handler.
  v->vtbl->release(v);
  EXPECT_TRUE(handler.Refs().Balanced()) << "the last release of the component dropped the handler";
  EXPECT_TRUE(frame.Refs().Balanced());

  EXPECT_EQ(params.Normalized(0), std::nullopt);
  // Parameter calls now answer as for an unknown ID, while the host services below report
  // kNotImplemented.
  EXPECT_TRUE(params.BeginEdit(0).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(params.PerformEdit(0, 0.5).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(ctx.RequestResize({10, 10}).Is(ErrorKind::kNotImplemented));
  EXPECT_TRUE(
      ctx.StartTimer(std::chrono::milliseconds(16), [] {}).error().Is(ErrorKind::kNotImplemented));
  EXPECT_TRUE(ctx.MarkDirty().Is(ErrorKind::kNotImplemented));
  EXPECT_EQ(handler.Calls().size(), 1u);
}

TEST(EditorContext, WithoutHostServicesAnswersNotImplemented) {
  EditorContext ctx;
  EXPECT_TRUE(ctx.RequestResize({10, 10}).Is(ErrorKind::kNotImplemented));
  EXPECT_TRUE(
      ctx.StartTimer(std::chrono::milliseconds(16), [] {}).error().Is(ErrorKind::kNotImplemented));
  EXPECT_TRUE(ctx.MarkDirty().Is(ErrorKind::kNotImplemented));
  // Even a default context has a parameters object, so editors can use the pointer without a null
  // check.
  EXPECT_EQ(ctx.parameters->Normalized(0), std::nullopt);
}

}  // namespace
}  // namespace viewtest
