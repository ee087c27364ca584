// The real bundle's editor embedded in a window of a private X server: a knob dragged with
// synthetic X events reaches the host's component handler as one gesture and changes the
// sound the component renders.
//
// TARNEL_SCREENSHOT=<file.png> also saves a screenshot of the server's screen after the drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/skip.h"
#include "support/xserver.h"

namespace {

using namespace vst3;

// Gets from an interface pointer back to its HostFrame. It reads the pointer stored right after
// the vtable pointer, so FrameIface and LoopIface must both keep `vtbl` first and `self` second.
template <typename Self, typename Iface>
Self* Owner(Iface* i) {
  return *reinterpret_cast<Self**>(reinterpret_cast<char*>(i) + sizeof(void*));
}

// The host's plug frame with a run loop whose timers the test fires by hand.
struct HostFrame {
  // The address of this pair is what the plug-in sees as an IPlugFrame, whose first word must be
  // the vtable pointer. `self` holds the address of this very HostFrame, so a copied or moved
  // frame would still lead back to the old one.
  struct FrameIface {
    const IPlugFrameVtbl* vtbl;
    HostFrame* self;
  } frame{&kFrameVtbl, this};
  struct LoopIface {
    const IRunLoopVtbl* vtbl;
    HostFrame* self;
  } loop{&kLoopVtbl, this};
  // Each entry stands for one reference, taken in RegisterTimer and given back in UnregisterTimer.
  std::vector<ITimerHandler*> timers;

  IPlugFrame* get() { return reinterpret_cast<IPlugFrame*>(&frame); }
  void Fire() {
    // Iterates over a copy, because a handler may register or unregister timers while it runs, and
    // that would invalidate iterators into `timers`.
    const std::vector<ITimerHandler*> now = timers;
    for (ITimerHandler* t : now) t->vtbl->onTimer(t);
  }

  static tresult FrameQuery(IPlugFrame* f, const uint8_t* iid, void** obj) {
    HostFrame* s = Owner<HostFrame>(f);
    // The run loop is a separate object reached by a query on the frame. No count is raised here,
    // as FrameRef and LoopRef are constant.
    if (sameIID(iid, IRunLoop_iid)) {
      *obj = &s->loop;
      return kResultOk;
    }
    if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPlugFrame_iid)) {
      *obj = f;
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  // The frame and loop live for the whole test; counts are not needed.
  static uint32_t FrameRef(IPlugFrame*) { return 1; }
  // This host refuses every resize request, so the view has to stay at the size it was given.
  static tresult ResizeView(IPlugFrame*, IPlugView*, ViewRect*) { return kResultFalse; }
  static constexpr IPlugFrameVtbl kFrameVtbl = {FrameQuery, FrameRef, FrameRef, ResizeView};

  static tresult LoopQuery(IRunLoop*, const uint8_t*, void** obj) {
    *obj = nullptr;
    return kNoInterface;
  }
  static uint32_t LoopRef(IRunLoop*) { return 1; }
  // Descriptor handlers are turned down and only timers are accepted, so Fire is the one way this
  // run loop drives the editor.
  static tresult NoHandlers(IRunLoop*, IEventHandler*, int) { return kNotImplemented; }
  static tresult NoHandler(IRunLoop*, IEventHandler*) { return kNotImplemented; }
  // The requested interval is ignored: a timer runs when the test calls Fire, which keeps the
  // ticks under the test's control.
  static tresult RegisterTimer(IRunLoop* l, ITimerHandler* t, uint64_t) {
    t->vtbl->addRef(t);
    Owner<HostFrame>(l)->timers.push_back(t);
    return kResultOk;
  }
  static tresult UnregisterTimer(IRunLoop* l, ITimerHandler* t) {
    auto& timers = Owner<HostFrame>(l)->timers;
    for (auto it = timers.begin(); it != timers.end(); ++it)
      if (*it == t) {
        // The entry leaves the list before the release, which may destroy the handler. The erase
        // invalidates `it`, so the function returns without going on with the loop.
        timers.erase(it);
        t->vtbl->release(t);
        return kResultOk;
      }
    return kInvalidArgument;
  }
  // The entries are positional and must follow the order of the function pointers in IRunLoopVtbl.
  // LoopRef serves as both addRef and release.
  static constexpr IRunLoopVtbl kLoopVtbl = {LoopQuery, LoopRef,       LoopRef,        NoHandlers,
                                             NoHandler, RegisterTimer, UnregisterTimer};
};

// One block of a 220 Hz sine through the component, both channels.
std::vector<float> Render(hostkit::Plugin& plugin) {
  // The same block size that SetUp announces to SetupProcessing. The result holds 4096 samples,
  // all of the left channel and then all of the right.
  constexpr int kFrames = 2048;
  std::vector<float> in(kFrames), out_l(kFrames), out_r(kFrames);
  // The phase restarts at 0 in each call, so every block gets identical input and two results can
  // be compared sample by sample.
  for (int i = 0; i < kFrames; ++i)
    in[i] = float(0.4 * std::sin(2 * std::numbers::pi * 220 * i / 48000.0));
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {out_l.data(), out_r.data()};
  EXPECT_EQ(plugin.Process(ins, outs, kFrames), kResultOk);
  out_l.insert(out_l.end(), out_r.begin(), out_r.end());
  return out_l;
}

// Builds a button or motion event for window `w`. The root coordinates simply repeat the window
// coordinates. `state` is the button mask from before the event, as X defines it: 0 for the press,
// button 1 for the moves and for the release.
template <typename E>
E PointerEvent(uint8_t type, xcb_window_t w, int x, int y, uint16_t state) {
  E e{};
  e.response_type = type;
  // In a button event the detail is the button number, here 1. In a motion event 0 marks an
  // ordinary move, not a hint.
  e.detail = type == XCB_MOTION_NOTIFY ? 0 : 1;
  e.root = 0;
  e.event = w;
  e.child = 0;
  e.event_x = int16_t(x);
  e.event_y = int16_t(y);
  e.root_x = int16_t(x);
  e.root_y = int16_t(y);
  e.state = state;
  e.same_screen = 1;
  return e;
}

// The real editor over an active instance, embedded in a window of the private X server.
class EditorView : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hostkit::FindTestBundle())
      TARNEL_SKIP_MISSING() << "TARNEL_BUNDLE does not name a built bundle";
    if (!uitest::XServer::get().Running())
      TARNEL_SKIP_MISSING() << "no Xvfb at " << uitest::kXvfb << " could be started";
    plugin_ = hostkit::Plugin::Create(hostkit::OpenTestBundle());
    plugin_->Initialize();
    plugin_->SetupProcessing(48000, 2048);
    plugin_->Activate();
    IEditController* c = plugin_->Controller();
    ASSERT_NE(c, nullptr);
    view_ = c->vtbl->createView(c, "editor");
    ASSERT_NE(view_, nullptr) << "the processor offers no editor";
    client_ = std::make_unique<uitest::Client>();
    parent_ = client_->Parent(768, 512);
    // The frame has to be set before the view is attached, because the view finds the run loop
    // through it. The timer check below shows that it did.
    ASSERT_EQ(view_->vtbl->setFrame(view_, frame_.get()), kResultOk);
    ASSERT_EQ(view_->vtbl->attached(view_, reinterpret_cast<void*>(uintptr_t(parent_)),
                                    "X11EmbedWindowID"),
              kResultOk);
    ASSERT_FALSE(frame_.timers.empty()) << "the editor ticks on the host's run loop";
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed assertion in SetUp, so the view and the plug-in
    // may still be null here.
    if (view_) {
      EXPECT_EQ(view_->vtbl->removed(view_), kResultOk);
      // A timer still registered at this point would be a handler that outlives its removed view.
      // The release that follows must drop the last reference, before the plug-in is closed.
      EXPECT_TRUE(frame_.timers.empty());
      EXPECT_EQ(view_->vtbl->release(view_), 0u);
    }
    if (plugin_) plugin_->Close();
  }

  std::unique_ptr<hostkit::Plugin> plugin_;
  IPlugView* view_ = nullptr;
  HostFrame frame_;
  std::unique_ptr<uitest::Client> client_;
  xcb_window_t parent_ = 0;
};

TEST_F(EditorView, DraggingDriveIsOneGestureThatChangesTheSound) {
  for (int i = 0; i < 4; ++i) Render(*plugin_);  // past the start-up transient
  const std::vector<float> before = Render(*plugin_);
  ViewRect size{};
  ASSERT_EQ(view_->vtbl->getSize(view_, &size), kResultOk);
  EXPECT_EQ(size.right - size.left, 768);
  EXPECT_EQ(size.bottom - size.top, 512);

  // One step of the simulated host: the editor gets its tick, then the test's own connection is
  // synchronised. Until calls this repeatedly while it waits for a condition.
  auto pump = [&] {
    frame_.Fire();
    client_->Sync();
  };
  // The painted head has the photographic plate's many colours.
  xcb_window_t child = 0;
  auto painted = [&] {
    const auto children = client_->Children(parent_);
    if (children.empty()) return false;
    // Also stores the editor's window for the events sent below, so `child` is valid only once
    // this check has passed.
    child = children.front();
    const auto px = client_->Pixels(child, 768, 512);
    if (px.empty()) return false;
    std::vector<uint32_t> sample;
    // Takes every 997th pixel, about 395 of the 393216 in a 768 by 512 image. As 997 is not a
    // multiple of the width, the samples move across the columns. The mask drops the top byte, so
    // only the colour counts.
    for (size_t i = 0; i < px.size(); i += 997) sample.push_back(px[i] & 0xFFFFFF);
    std::sort(sample.begin(), sample.end());
    return std::unique(sample.begin(), sample.end()) - sample.begin() > 60;
  };
  ASSERT_TRUE(uitest::Until(pump, painted)) << "the editor window was never painted";

  // Drops what was recorded while the editor opened, so that the first call left is the begin of
  // this gesture.
  plugin_->Handler().ClearCalls();
  // Drive sits at 93, 270; 40 units upward drag a fifth of the range.
  constexpr uint16_t kButton1 = XCB_BUTTON_MASK_1;
  client_->Send(child, XCB_EVENT_MASK_BUTTON_PRESS,
                PointerEvent<xcb_button_press_event_t>(XCB_BUTTON_PRESS, child, 93, 270, 0));
  pump();
  // Eight moves, from 265 down to 230, with a tick after each one. With the press at 270 the
  // pointer travels 40 units in all.
  for (int y = 265; y >= 230; y -= 5) {
    client_->Send(
        child, XCB_EVENT_MASK_POINTER_MOTION,
        PointerEvent<xcb_motion_notify_event_t>(XCB_MOTION_NOTIFY, child, 93, y, kButton1));
    pump();
  }
  client_->Send(
      child, XCB_EVENT_MASK_BUTTON_RELEASE,
      PointerEvent<xcb_button_release_event_t>(XCB_BUTTON_RELEASE, child, 93, 230, kButton1));
  auto ended = [&] {
    for (const auto& call : plugin_->Handler().Calls())
      if (call.kind == hostkit::HandlerCall::kEndEdit) return true;
    return false;
  };
  ASSERT_TRUE(uitest::Until(pump, ended)) << "no end of the gesture reached the host";

  const auto calls = plugin_->Handler().Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().kind, hostkit::HandlerCall::kBeginEdit);
  EXPECT_EQ(calls.front().id, 1u);
  EXPECT_EQ(calls.back().kind, hostkit::HandlerCall::kEndEdit);
  EXPECT_EQ(calls.back().id, 1u);
  double last = 0;
  for (size_t i = 1; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, hostkit::HandlerCall::kPerformEdit) << i;
    EXPECT_EQ(calls[i].id, 1u) << i;
    EXPECT_GE(calls[i].value, last) << "an upward drag only raises the value";
    last = calls[i].value;
  }
  // 40 of the 200 units that sweep the whole range, from the default 0.5.
  EXPECT_NEAR(last, 0.7, 1e-9);
  // The controller must hold the same value that the handler was told, so the gesture did not just
  // notify the host.
  EXPECT_NEAR(plugin_->Normalized(1), 0.7, 1e-9);

  if (const char* shot = std::getenv("TARNEL_SCREENSHOT")) {
    for (int i = 0; i < 10; ++i) pump();  // the repaint after the release
    const std::string command =
        "import -display " + uitest::XServer::get().Display() + " -window root " + shot;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Four blocks are thrown away again, so the change has settled and both compared blocks follow
  // the same amount of warm-up.
  for (int i = 0; i < 4; ++i) Render(*plugin_);
  const std::vector<float> after = Render(*plugin_);
  double change = 0, energy = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    change += std::fabs(after[i] - before[i]);
    energy += std::fabs(before[i]);
  }
  EXPECT_GT(energy, 1) << "the default sound is not silent";
  // The summed difference must exceed 5% of the summed level: with an energy of 1000, a change of
  // more than 50 is needed.
  EXPECT_GT(change, 0.05 * energy) << "more drive, a different sound";
}

// A program the audio thread applied reaches the host at the editor's next tick, on the UI
// thread, even when the host makes no controller call in between.
TEST_F(EditorView, TickTellsTheHostOfAProgramTheAudioThreadApplied) {
  // This tick delivers anything still pending from SetUp, so the clear below leaves an empty
  // record and later calls belong to the program change.
  frame_.Fire();
  plugin_->Handler().ClearCalls();

  std::thread audio([&] {
    hostkit::ParameterChanges changes(1, 1);
    // Value 1.0 for parameter 8 at sample offset 0, so the change arrives with the block itself
    // and not through the controller.
    changes.Add(8, 0, 1.0);
    std::vector<float> in(2048), out_l(2048), out_r(2048);
    const float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    EXPECT_EQ(plugin_->Process(ins, outs, 2048, &changes), kResultOk);
  });
  // The join makes sure that Process has finished, so the empty record checked next covers the
  // whole block and is read without a race.
  audio.join();
  EXPECT_TRUE(plugin_->Handler().Calls().empty()) << "the audio thread calls no host";
  frame_.Fire();
  const auto calls = plugin_->Handler().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, hostkit::HandlerCall::kRestartComponent);
  EXPECT_EQ(calls[0].flags, kParamValuesChanged);
  // The notice must come from the thread that called Fire, which is the test's own and stands for
  // the UI thread.
  EXPECT_EQ(plugin_->Handler().CallThreads()[0], std::this_thread::get_id());
  frame_.Fire();
  EXPECT_EQ(plugin_->Handler().Calls().size(), 1u) << "told once";
}

}  // namespace
