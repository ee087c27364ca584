// The panel as the kit's content in a real child window on a private X server: host keys and
// their hand-over to the window, drags through the pointer grab, and a popup list.
#include <gtest/gtest.h>

#include "panel/panelkit/view.h"
#include "panelkit_fixture.h"
#include "support/skip.h"
#include "support/xserver.h"
#include "ui/editorkit/view.h"

namespace panelkit_test {
namespace {

using heddle::editor::EditorContext;
using heddle::editor::EditorView;
using uitest::Client;
using uitest::XServer;

// A run loop the test ticks by hand, and a frame that grants every size.
struct Host {
  // Empty until the view starts its loop, and again once the view calls the StopFunc.
  heddle::editor::TickFunc tick;
  // The callbacks capture this, so the Host must stay in place and outlive the view that gets the
  // context.
  EditorContext Context() {
    return EditorContext(
        std::make_shared<heddle::editor::EditorParameters>(),
        [](heddle::editor::EditorSize) { return heddle::Error(); },
        [this](std::chrono::nanoseconds,
               heddle::editor::TickFunc t) -> heddle::Result<heddle::editor::StopFunc> {
          tick = std::move(t);
          return heddle::editor::StopFunc([this] { tick = nullptr; });
        },
        nullptr);
  }
  void Fire() {
    if (tick) tick();
  }
};

class EditorTest : public PanelTest {
 protected:
  // Drive at (100, 100) and a drop-down over the models at (20, 250, 100, 24), in a window of
  // twice the logical size.
  void SetUp() override {
    if (!XServer::get().Running()) TARNEL_SKIP_MISSING() << "no X server: " << uitest::kXvfb;
    auto choice = std::make_shared<pk::Choice>();
    choice->id = 0;
    choice->x = 20;
    choice->y = 250;
    choice->w = 100;
    // The dial is listed before the drop-down, and the first Tab lands on it.
    auto made = pk::BuildPanel(params_, pk::RegistrySource(*registry_),
                               {"Tarnel", 400, 300, {DialAt(1, 100), choice}, nullptr});
    ASSERT_TRUE(made.Ok()) << made.error().Text();
    // Borrowed: the panel itself moves into the Editor below, so this pointer is good only as long
    // as view_ keeps that editor.
    panel_view_ = made.value().get();
    // The panel's time comes from the fixture's now_, not from the real clock.
    panel_view_->SetClock([this] { return now_; });
    ui::editorkit::Options options;
    options.title = "Tarnel";
    options.input = native::kInputKeyboard | native::kInputKeyEquivalents;
    options.scalable = true;
    options.backing_resolution = true;
    view_ = std::make_unique<ui::editorkit::View>(
        host_.Context(), std::make_shared<pk::Editor>(std::move(made.value())), options);
    x_ = std::make_unique<Client>();
    parent_ = x_->Parent(1000, 700);
    // These calls return an error, so false means success. The scale is set before attaching, and
    // 800 × 600 is then the 400 × 300 layout at scale 2.
    ASSERT_FALSE(view_->SetScaleFactor(2));
    ASSERT_FALSE(view_->Attach(heddle::editor::EditorPlatform::kX11, parent_));
    ASSERT_FALSE(view_->Resize({800, 600}));
    // The view puts exactly one window under the parent; the tests send their input to it.
    auto children = x_->Children(parent_);
    ASSERT_EQ(children.size(), 1u);
    child_ = children[0];
  }
  void TearDown() override {
    // view_ is null if SetUp stopped early or the test has already reset it. Detaching here comes
    // before the members go, where x_ would be destroyed ahead of view_.
    if (view_) view_->Remove();
  }

  EditorView& Input() { return *view_; }
  // Sends one event and then runs the registered tick once by hand, since no real loop turns here.
  template <typename E>
  void Deliver(xcb_window_t w, uint32_t mask, E ev) {
    x_->Send(w, mask, ev);
    host_.Fire();
  }
  // Positions are window pixels, twice the logical units. X reports the button state from before
  // the event, so a press carries no button and a release still carries button 1.
  void Button(xcb_window_t w, bool down, int px, int py) {
    Deliver(w, down ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
            uitest::ButtonEvent(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, w, 1, px, py,
                                down ? 0 : XCB_BUTTON_MASK_1));
  }
  void Motion(xcb_window_t w, int px, int py) {
    Deliver(w, XCB_EVENT_MASK_BUTTON_MOTION, uitest::MotionEvent(w, px, py, XCB_BUTTON_MASK_1));
  }
  // Which key it is doesn't matter; the test only needs the window to deliver one itself.
  void KeyPress() {
    constexpr uint8_t kAnyKey = 38;
    Deliver(child_, XCB_EVENT_MASK_KEY_PRESS, uitest::KeyEvent(XCB_KEY_PRESS, child_, kAnyKey));
  }
  // A popup is a child of the root window, not of parent_, so it shows up in this list.
  std::vector<xcb_window_t> TopLevels() { return x_->Children(x_->Screen()->root); }

  // Declared before view_ so that it is destroyed after it: the view holds callbacks into this
  // host.
  Host host_;
  pk::Panel* panel_view_ = nullptr;
  std::unique_ptr<EditorView> view_;
  std::unique_ptr<Client> x_;
  xcb_window_t parent_ = 0, child_ = 0;
};

TEST_F(EditorTest, HostKeysActUntilTheWindowDeliversItsOwn) {
  EXPECT_TRUE(Input().OnKey({0, heddle::editor::Key::kTab, 0}, true));    // Tab focuses Drive
  EXPECT_TRUE(Input().OnKey({0, heddle::editor::Key::kHome, 0}, true));   // Home
  EXPECT_FALSE(Input().OnKey({0, heddle::editor::Key::kEnd, 0}, false));  // a key-up does nothing
  EXPECT_EQ(Normalized(1), 0);

  KeyPress();
  // End would have moved Drive to 1, so the value staying at 0 shows that the host's key was
  // refused and not handled twice.
  EXPECT_FALSE(Input().OnKey({0, heddle::editor::Key::kEnd, 0}, true))
      << "the window delivers keys itself now";
  EXPECT_EQ(Normalized(1), 0);

  // Losing the focus ends the window's claim on the keys, and host keys act again.
  Input().OnFocus(false);
  EXPECT_TRUE(Input().OnKey({0, heddle::editor::Key::kTab, 0}, true));
  EXPECT_TRUE(Input().OnKey({0, heddle::editor::Key::kEnd, 0}, true));  // End
  EXPECT_EQ(Normalized(1), 1);
}

TEST_F(EditorTest, DragInWindowPixelsMovesInLogicalUnits) {
  Param(1).SetNormalized(0.25);
  // Empties the log so that it holds this one gesture alone.
  params_->calls.clear();
  Button(child_, true, 200, 200);  // logical (100, 100)
  Motion(child_, 200, 100);        // 50 logical units up
  Button(child_, false, 200, 100);
  // 50 logical units add 0.25, so a full sweep takes 200. Unscaled, the 100 pixels would have
  // added 0.5 and given 0.75.
  EXPECT_DOUBLE_EQ(Normalized(1), 0.5);
  EXPECT_EQ(params_->calls, (std::vector<std::string>{"begin 1", "perform 1 0.5", "end 1"}));
}

TEST_F(EditorTest, DropDownOpensAPopupAndAClickInItChooses) {
  // The popup is found by comparing the top-level windows before and after the click.
  const auto before = TopLevels();
  Button(child_, true, 120, 520);  // logical (60, 260)
  Button(child_, false, 120, 520);
  ASSERT_TRUE(panel_view_->ListWidth().has_value());
  std::vector<xcb_window_t> added;
  for (xcb_window_t w : TopLevels()) {
    if (std::find(before.begin(), before.end(), w) == before.end()) added.push_back(w);
  }
  ASSERT_EQ(added.size(), 1u) << "one popup";
  const xcb_window_t popup = added[0];
  auto* g = xcb_get_geometry_reply(x_->c, xcb_get_geometry(x_->c, popup), nullptr);
  ASSERT_NE(g, nullptr);
  // Seven rows of 24 plus 4 above and below make 176 logical units, or 352 pixels.
  EXPECT_EQ(g->height, 2 * 176) << "seven rows at the window's scale";
  std::free(g);

  // Row 3 of the list, in popup pixels.
  const int row_y = 2 * (4 + 24 * 3 + 12);
  // row_y is 2 × 88 = 176, the middle of row 3 counted from 0.
  Button(popup, true, 20, row_y);
  Button(popup, false, 20, row_y);
  // Seven options lie at sixths of the range, so index 3 gives 0.5.
  EXPECT_EQ(Normalized(0), 3.0 / 6);
  EXPECT_FALSE(panel_view_->ListWidth().has_value());
  x_->Sync();
  EXPECT_FALSE(x_->Exists(popup)) << "closed with the choice";
}

TEST_F(EditorTest, DetachClosesAnOpenList) {
  Button(child_, true, 120, 520);
  Button(child_, false, 120, 520);
  ASSERT_TRUE(panel_view_->ListWidth().has_value());
  view_->Remove();
  // Asked between Remove and reset, while the view still keeps the panel alive.
  EXPECT_FALSE(panel_view_->ListWidth().has_value());
  // Leaves view_ null, so TearDown doesn't remove the view a second time.
  view_.reset();
}

}  // namespace
}  // namespace panelkit_test
