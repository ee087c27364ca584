// The panel as the kit's content in a real child window on a private X server: host keys and
// their hand-over to the window, drags through the pointer grab, and a popup list.
#include <gtest/gtest.h>

#include "panel/panelkit/view.h"
#include "panelkit_fixture.h"
#include "ui/xserver.h"

namespace panelkit_test {
namespace {

using heddle::editor::EditorContext;
using heddle::editor::EditorInput;
using heddle::editor::EditorView;
using uitest::Client;
using uitest::XServer;

// A run loop the test ticks by hand, and a frame that grants every size.
struct Host {
  heddle::editor::TickFunc tick;
  EditorContext context() {
    return EditorContext(
        heddle::editor::EditorParameters(),
        [](heddle::editor::EditorSize) { return heddle::Error(); },
        [this](std::chrono::nanoseconds,
               heddle::editor::TickFunc t) -> heddle::Result<heddle::editor::StopFunc> {
          tick = std::move(t);
          return heddle::editor::StopFunc([this] { tick = nullptr; });
        },
        nullptr);
  }
  void fire() {
    if (tick) tick();
  }
};

class EditorTest : public PanelTest {
 protected:
  // Drive at (100, 100) and a drop-down over the models at (20, 250, 100, 24), in a window of
  // twice the logical size.
  void SetUp() override {
    if (!XServer::get().running()) GTEST_SKIP() << "no X server: " << uitest::kXvfb;
    auto choice = std::make_shared<pk::Choice>();
    choice->ID = 0;
    choice->X = 20;
    choice->Y = 250;
    choice->W = 100;
    auto made = pk::New(params, pk::RegistrySource(*registry),
                        {"Tarnel", 400, 300, {dialAt(1, 100), choice}, nullptr});
    ASSERT_TRUE(made.ok()) << made.error().text();
    panelView = made.value().get();
    panelView->SetClock([this] { return now; });
    ui::editorkit::Options options;
    options.Title = "Tarnel";
    options.Input = native::InputKeyboard | native::InputKeyEquivalents;
    options.Scalable = true;
    options.BackingResolution = true;
    view = ui::editorkit::New(host.context(), std::make_shared<pk::editor>(std::move(made.value())),
                              options);
    x = std::make_unique<Client>();
    parent = x->parent(1000, 700);
    ASSERT_FALSE(dynamic_cast<heddle::editor::ScalableEditor&>(*view).SetScaleFactor(2));
    ASSERT_FALSE(view->Attach("X11EmbedWindowID", parent));
    ASSERT_FALSE(view->Resize({800, 600}));
    auto children = x->children(parent);
    ASSERT_EQ(children.size(), 1u);
    child = children[0];
  }
  void TearDown() override {
    if (view) view->Remove();
  }

  EditorInput& input() { return dynamic_cast<EditorInput&>(*view); }
  template <typename E>
  void deliver(xcb_window_t w, uint32_t mask, E ev) {
    x->send(w, mask, ev);
    host.fire();
  }
  void button(xcb_window_t w, bool down, int px, int py) {
    xcb_button_press_event_t ev{};
    ev.response_type = down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    ev.detail = 1;
    ev.event = w;
    ev.event_x = int16_t(px);
    ev.event_y = int16_t(py);
    ev.state = down ? 0 : XCB_BUTTON_MASK_1;
    deliver(w, down ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE, ev);
  }
  void motion(xcb_window_t w, int px, int py) {
    xcb_motion_notify_event_t ev{};
    ev.response_type = XCB_MOTION_NOTIFY;
    ev.event = w;
    ev.event_x = int16_t(px);
    ev.event_y = int16_t(py);
    ev.state = XCB_BUTTON_MASK_1;
    deliver(w, XCB_EVENT_MASK_BUTTON_MOTION, ev);
  }
  void keyPress() {
    xcb_key_press_event_t ev{};
    ev.response_type = XCB_KEY_PRESS;
    ev.detail = 38;  // any key
    ev.event = child;
    deliver(child, XCB_EVENT_MASK_KEY_PRESS, ev);
  }
  std::vector<xcb_window_t> topLevels() { return x->children(x->screen()->root); }

  Host host;
  pk::Panel* panelView = nullptr;
  std::unique_ptr<EditorView> view;
  std::unique_ptr<Client> x;
  xcb_window_t parent = 0, child = 0;
};

TEST_F(EditorTest, HostKeysActUntilTheWindowDeliversItsOwn) {
  EXPECT_TRUE(input().OnKey({0, 2, 0}, true));    // Tab focuses Drive
  EXPECT_TRUE(input().OnKey({0, 10, 0}, true));   // Home
  EXPECT_FALSE(input().OnKey({0, 9, 0}, false));  // a key-up does nothing
  EXPECT_EQ(normalized(1), 0);

  keyPress();
  EXPECT_FALSE(input().OnKey({0, 9, 0}, true)) << "the window delivers keys itself now";
  EXPECT_EQ(normalized(1), 0);

  input().OnFocus(false);
  EXPECT_TRUE(input().OnKey({0, 2, 0}, true));
  EXPECT_TRUE(input().OnKey({0, 9, 0}, true));  // End
  EXPECT_EQ(normalized(1), 1);
}

TEST_F(EditorTest, DragInWindowPixelsMovesInLogicalUnits) {
  param(1).SetNormalized(0.25);
  params->calls.clear();
  button(child, true, 200, 200);  // logical (100, 100)
  motion(child, 200, 100);        // 50 logical units up
  button(child, false, 200, 100);
  EXPECT_DOUBLE_EQ(normalized(1), 0.5);
  EXPECT_EQ(params->calls, (std::vector<std::string>{"begin 1", "perform 1 0.5", "end 1"}));
}

TEST_F(EditorTest, DropDownOpensAPopupAndAClickInItChooses) {
  const auto before = topLevels();
  button(child, true, 120, 520);  // logical (60, 260)
  button(child, false, 120, 520);
  ASSERT_TRUE(panelView->ListWidth().has_value());
  std::vector<xcb_window_t> added;
  for (xcb_window_t w : topLevels()) {
    if (std::find(before.begin(), before.end(), w) == before.end()) added.push_back(w);
  }
  ASSERT_EQ(added.size(), 1u) << "one popup";
  const xcb_window_t popup = added[0];
  auto* g = xcb_get_geometry_reply(x->c, xcb_get_geometry(x->c, popup), nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->height, 2 * 176) << "seven rows at the window's scale";
  std::free(g);

  // Row 3 of the list, in popup pixels.
  const int rowY = 2 * (4 + 24 * 3 + 12);
  button(popup, true, 20, rowY);
  button(popup, false, 20, rowY);
  EXPECT_EQ(normalized(0), 3.0 / 6);
  EXPECT_FALSE(panelView->ListWidth().has_value());
  x->sync();
  EXPECT_FALSE(x->exists(popup)) << "closed with the choice";
}

TEST_F(EditorTest, DetachClosesAnOpenList) {
  button(child, true, 120, 520);
  button(child, false, 120, 520);
  ASSERT_TRUE(panelView->ListWidth().has_value());
  view->Remove();
  EXPECT_FALSE(panelView->ListWidth().has_value());
  view.reset();
}

}  // namespace
}  // namespace panelkit_test
