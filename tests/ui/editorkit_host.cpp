// The whole editor path as a host sees it: a plug view whose editor is built with the kit,
// attached to a window of a private X server, ticked through the host's run loop, with a
// mouse drag arriving at the host's component handler as one gesture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "formats/vst3/view_host.h"
#include "support/skip.h"
#include "support/xserver.h"
#include "ui/editorkit/kit.h"
#include "ui/editorkit/view.h"

namespace {

using namespace viewtest;
namespace kit = ui::editorkit;
namespace native = ui::native;

// A vertical fader for parameter 0: drag up to raise it, 100 logical units for the range.
class Fader : public kit::Content {
 public:
  // drag_ keeps a raw pointer to the object that params_ owns, so params_ has to stay a member for
  // as long as drag_ can be used. It is also declared first, which means it is destroyed last.
  explicit Fader(std::shared_ptr<heddle::editor::ParameterAccess> params)
      : params_(std::move(params)) {
    drag_.params = params_.get();
    drag_.range = 100;
  }
  EditorSize LogicalSize() override { return {200, 100}; }
  void Paint(kit::Frame& frame) override {
    ++paints;
    last_frame = frame.rgba.Bounds();
  }
  bool Event(kit::Kit& k, const native::Event& e) override {
    // A press registers the drag with the kit before beginning it, so that the kit can end the
    // gesture itself on focus loss or removal. Begin returns an error that is true when set, hence
    // the negation: the press counts as used when the gesture began.
    switch (e.kind) {
      case native::kEventPointerDown:
        k.Track(drag_);
        k.Capture();
        return !drag_.Begin(0, e.x, e.y);
      case native::kEventPointerMove:
        if (!drag_.Active()) return false;
        // Begin leaves the negated press position in Last(), so up the screen is positive. Pressed
        // at y = 80 and moved to y = 55, this gives 0 + (-55 + 80) / 100 = 0.25. Set does the
        // clamping, so the sum may leave 0..1 here.
        drag_.Set(start_ + (-e.y - drag_.Last()) / drag_.range);
        k.Invalidate();
        return true;
      case native::kEventPointerUp:
        drag_.End();
        k.ReleaseCapture();
        return true;
      default:
        return false;
    }
  }
  void Attached(kit::Kit&) override { start_ = params_->Normalized(0).value_or(0); }
  void Detached(kit::Kit&) override {}

  int paints = 0;
  pixels::Rect last_frame;

 private:
  std::shared_ptr<heddle::editor::ParameterAccess> params_;
  kit::ParamDrag drag_;
  double start_ = 0;
};

class KitProcessor : public ViewProcessor {
 public:
  // The processor keeps its own reference to the fader, so a test can read the paint count while
  // the view uses the same object. The options name no constrain function, which makes the editor
  // fixed in size; onSize with other dimensions is refused for that reason.
  std::unique_ptr<heddle::editor::EditorView> MakeEditor(const EditorContext& ctx) {
    fader = std::make_shared<Fader>(ctx.parameters);
    kit::Options o;
    o.input = native::kInputHover;
    return std::make_unique<kit::View>(ctx, fader, o);
  }
  std::shared_ptr<Fader> fader;
};

struct EditorHost : ::testing::Test {
  void SetUp() override {
    if (!uitest::XServer::get().Running())
      TARNEL_SKIP_MISSING() << "no X server for the hosted editor: " << uitest::kXvfb
                            << " is missing or could not start";
    x = std::make_unique<uitest::Client>();
  }
  std::unique_ptr<uitest::Client> x;
};

// Follows one view through create, attach, drag, remove and release. The handler is set on the
// controller first, because the gesture is checked by the calls that arrive there.
TEST_F(EditorHost, DragBecomesAGestureAtTheHostAndRemovalCleansUp) {
  ViewHost host;
  Instance<KitProcessor> instance;
  instance.controller->vtbl->setComponentHandler(instance.controller, host.handler.Iface());
  KitProcessor* processor = instance.processor;

  IPlugView* v = instance.controller->vtbl->createView(instance.controller, "editor");
  ASSERT_NE(v, nullptr);
  ViewRect r{};
  ASSERT_EQ(v->vtbl->getSize(v, &r), kResultOk);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);
  EXPECT_EQ(v->vtbl->setFrame(v, host.frame.Iface()), kResultOk);

  const xcb_window_t parent = x->Parent(400, 300);
  // The host interface takes the X window id as the pointer's value, not as the address of an id.
  // Going through uintptr_t first widens the 32-bit id to pointer size.
  ASSERT_EQ(v->vtbl->attached(v, reinterpret_cast<void*>(uintptr_t(parent)), "X11EmbedWindowID"),
            kResultOk);
  // Attaching has already registered the timer and painted the first frame, before the loop has
  // fired once. Later paint counts build on this 1.
  ASSERT_EQ(host.loop.TimerCount(), 1u);
  EXPECT_EQ(host.loop.Timers()[0].milliseconds, 16u);
  EXPECT_EQ(processor->fader->paints, 1);
  const auto children = x->Children(parent);
  ASSERT_EQ(children.size(), 1u);
  const xcb_window_t w = children[0];

  ViewRect doubled{0, 0, 400, 200};
  EXPECT_EQ(v->vtbl->onSize(v, &doubled), kResultFalse) << "a fixed-size editor";

  // Events go to the view's child window, not to the parent. They wait there until the timer
  // fires, so all four are handled in a single tick.
  x->Send(w, XCB_EVENT_MASK_BUTTON_PRESS, uitest::ButtonEvent(XCB_BUTTON_PRESS, w, 1, 50, 80));
  // 25 units up: a quarter of the range; then far beyond the top.
  x->Send(w, XCB_EVENT_MASK_BUTTON_MOTION, uitest::MotionEvent(w, 50, 55, XCB_BUTTON_MASK_1));
  // From the press at 80 to -200 is 280 units up, so the fader asks for 2.8, and the host must see
  // 1.0.
  x->Send(w, XCB_EVENT_MASK_BUTTON_MOTION, uitest::MotionEvent(w, 50, -200, XCB_BUTTON_MASK_1));
  x->Send(w, XCB_EVENT_MASK_BUTTON_RELEASE, uitest::ButtonEvent(XCB_BUTTON_RELEASE, w, 1, 50, 80));
  host.loop.FireTimers();

  const double start = 0;  // parameter 0's default
  // The order matters as much as the values: one begin, both moves, one end. A begin without its
  // end would leave the host with an open edit on the parameter.
  const std::vector<HandlerCall> expected = {{HandlerCall::kBeginEdit, 0},
                                             {HandlerCall::kPerformEdit, 0, start + 0.25},
                                             {HandlerCall::kPerformEdit, 0, 1.0},
                                             {HandlerCall::kEndEdit, 0}};
  EXPECT_EQ(host.handler.Calls(), expected);
  EXPECT_EQ(processor->registry.Find(0)->GetNormalized(), 1.0) << "the value changed at once";
  EXPECT_EQ(processor->fader->paints, 2) << "the moves of one tick make one repaint";

  EXPECT_EQ(v->vtbl->removed(v), kResultOk);
  EXPECT_EQ(host.loop.TimerCount(), 0u);
  x->Sync();
  EXPECT_TRUE(x->Children(parent).empty()) << "the child window is gone";
  // Release returns the remaining reference count, so 0 means the view is gone and v must not be
  // used again. The reference balances are read after this, once the view can no longer hold the
  // frame or the loop.
  EXPECT_EQ(v->vtbl->release(v), 0u);
  EXPECT_TRUE(host.frame.Refs().Balanced());
  EXPECT_TRUE(host.loop.Refs().Balanced());
}

// With no reachable X server the host gets a plain refusal and a line on stderr, and the view
// stays usable: removing it (once or twice) and releasing it answer as for a detached view.
TEST(EditorHostWithoutServer, UnreachableDisplayRefusesTheAttachWithADiagnostic) {
  // The value is copied because setenv may invalidate the pointer getenv returned. The optional
  // keeps an unset variable apart from one set to an empty string, so that the end of the test can
  // restore either state.
  std::optional<std::string> display;
  if (const char* d = std::getenv("DISPLAY")) display = d;
  ASSERT_NE(access("/tmp/.X11-unix/X9999", F_OK), 0) << "display :9999 must not exist here";
  setenv("DISPLAY", ":9999", 1);
  {
    ViewHost host;
    Instance<KitProcessor> instance;
    KitProcessor* processor = instance.processor;
    IPlugView* v = instance.controller->vtbl->createView(instance.controller, "editor");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->vtbl->setFrame(v, host.frame.Iface()), kResultOk);
    // Taken just before the attach, so the later comparison covers just what the failed connection
    // opened.
    const int fds = uitest::OpenDescriptors();
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        v->vtbl->attached(v, reinterpret_cast<void*>(uintptr_t(0x200001)), "X11EmbedWindowID"),
        kResultFalse);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("heddle: "), std::string::npos) << err;
    EXPECT_NE(err.find("native: X11 connection failed"), std::string::npos) << err;
    EXPECT_EQ(err.find("exception"), std::string::npos) << err;
    EXPECT_EQ(uitest::OpenDescriptors(), fds) << "no connection left open";
    EXPECT_EQ(host.loop.TimerCount(), 0u);
    EXPECT_EQ(processor->fader->paints, 0);
    // The attach failed, so there is nothing to remove, and both calls get the same refusal as on
    // a view that was never attached.
    EXPECT_EQ(v->vtbl->removed(v), kResultFalse);
    EXPECT_EQ(v->vtbl->removed(v), kResultFalse);
    EXPECT_EQ(v->vtbl->release(v), 0u);
    EXPECT_TRUE(host.frame.Refs().Balanced());
    EXPECT_TRUE(host.loop.Refs().Balanced());
  }
  // The environment belongs to the whole process, so tests that run later would otherwise look for
  // their server at the wrong display.
  if (display) {
    setenv("DISPLAY", display->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

// A second removed is refused; a host that never calls removed still gets the window closed
// and the timer stopped when it releases the view.
TEST_F(EditorHost, RemovedTwiceOrNeverLeavesNothingBehind) {
  ViewHost host;
  Instance<KitProcessor> instance;
  IPlugView* v = instance.controller->vtbl->createView(instance.controller, "editor");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->vtbl->setFrame(v, host.frame.Iface()), kResultOk);
  const xcb_window_t parent = x->Parent(400, 300);
  void* handle = reinterpret_cast<void*>(uintptr_t(parent));

  ASSERT_EQ(v->vtbl->attached(v, handle, "X11EmbedWindowID"), kResultOk);
  EXPECT_EQ(v->vtbl->removed(v), kResultOk);
  EXPECT_EQ(v->vtbl->removed(v), kResultFalse);
  x->Sync();
  EXPECT_TRUE(x->Children(parent).empty());

  // The same view object is attached a second time, to the same parent. This shows that removal
  // resets the state and does not use the view up.
  ASSERT_EQ(v->vtbl->attached(v, handle, "X11EmbedWindowID"), kResultOk) << "attachable again";
  x->Sync();
  EXPECT_EQ(x->Children(parent).size(), 1u);
  EXPECT_EQ(host.loop.TimerCount(), 1u);
  // No removed call comes first here, so the release itself has to close the window and stop the
  // timer. The checks below therefore look at the host's side and at the parent, not at v.
  EXPECT_EQ(v->vtbl->release(v), 0u) << "released while attached";
  EXPECT_EQ(host.loop.TimerCount(), 0u);
  x->Sync();
  EXPECT_TRUE(x->Children(parent).empty()) << "the child window is gone";
  EXPECT_TRUE(host.frame.Refs().Balanced());
  EXPECT_TRUE(host.loop.Refs().Balanced());
}

}  // namespace
