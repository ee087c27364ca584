// The CLAP edition's editor inside a window of a private X server, driven as a CLAP host drives
// it: host timers tick it, the X connection's descriptor wakes it, a knob dragged with synthetic
// X events reaches the host as one gesture of output events, and a parent that vanished gets a
// refusal instead of a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"
#include "support/xserver.h"

namespace {

using namespace clap;

class ClapEditor : public testing::Test {
 protected:
  void SetUp() override {
    if (!uitest::XServer::get().Running()) {
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true") FAIL() << "no Xvfb at " << uitest::kXvfb;
      GTEST_SKIP() << "no Xvfb at " << uitest::kXvfb << " could be started";
    }
    setenv("DISPLAY", uitest::XServer::get().Display().c_str(), 1);
    plugin_ = std::make_unique<hostkit::ClapInstance>(hostkit::ClapLibrary::Open(TARNEL_CLAP_FILE),
                                                      host_);
    ASSERT_TRUE(plugin_->Init());
    gui_ = &plugin_->Need<clap_plugin_gui>(CLAP_EXT_GUI);
    client_ = std::make_unique<uitest::Client>();
  }
  void TearDown() override {
    if (gui_) gui_->destroy(Raw());
    EXPECT_TRUE(host_.Timers().empty()) << "the editor's timers go with it";
    EXPECT_TRUE(host_.Fds().empty()) << "and so does its fd watch";
  }
  const clap_plugin* Raw() const { return plugin_->Raw(); }

  // Fires every timer the host holds, as its main loop does, and waits for the server.
  void Tick() {
    const auto& timers = plugin_->Need<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
    for (const auto& [id, period] : host_.Timers()) timers.on_timer(Raw(), id);
    client_->Sync();
  }

  hostkit::ClapHost host_;
  std::unique_ptr<hostkit::ClapInstance> plugin_;
  const clap_plugin_gui* gui_ = nullptr;
  std::unique_ptr<uitest::Client> client_;
};

TEST_F(ClapEditor, DraggingDriveIsOneGestureOfOutputEvents) {
  ASSERT_TRUE(gui_->create(Raw(), "x11", false));
  EXPECT_FALSE(gui_->create(Raw(), "x11", false)) << "one editor at a time";
  const xcb_window_t parent = client_->Parent(768, 512);
  const clap_window window{"x11", {.x11 = parent}};
  ASSERT_TRUE(gui_->set_parent(Raw(), &window));
  EXPECT_FALSE(gui_->set_parent(Raw(), &window)) << "attached already";
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(gui_->get_size(Raw(), &w, &h));
  EXPECT_EQ(w, 768u);
  EXPECT_EQ(h, 512u);
  EXPECT_TRUE(gui_->show(Raw()));
  ASSERT_EQ(host_.Timers().size(), 1u);
  const auto fds = host_.Fds();
  ASSERT_EQ(fds.size(), 1u) << "the X connection is watched";
  EXPECT_EQ(fds.begin()->second, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR);
  const int fd = fds.begin()->first;

  xcb_window_t child = 0;
  auto painted = [&] {
    const auto children = client_->Children(parent);
    if (children.empty()) return false;
    child = children.front();
    const auto px = client_->Pixels(child, 768, 512);
    return !px.empty() && px[768 * 256 + 384] != 0;
  };
  ASSERT_TRUE(uitest::Until([&] { Tick(); }, painted)) << "the editor was never painted";

  // The X events are read when the host says the connection is readable, not at a tick.
  const auto& fd_support = plugin_->Need<clap_plugin_posix_fd_support>(CLAP_EXT_POSIX_FD_SUPPORT);
  auto wake = [&] {
    client_->Sync();
    fd_support.on_fd(Raw(), fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR);  // Carla's mask
  };
  const int flushes = host_.Calls().request_flush;
  client_->Send(child, XCB_EVENT_MASK_BUTTON_PRESS,
                uitest::ButtonEvent(XCB_BUTTON_PRESS, child, 1, 93, 270));
  wake();
  for (int y = 265; y >= 230; y -= 5) {
    client_->Send(child, XCB_EVENT_MASK_POINTER_MOTION,
                  uitest::MotionEvent(child, 93, y, XCB_BUTTON_MASK_1));
    wake();
  }
  client_->Send(child, XCB_EVENT_MASK_BUTTON_RELEASE,
                uitest::ButtonEvent(XCB_BUTTON_RELEASE, child, 1, 93, 230, XCB_BUTTON_MASK_1));
  wake();
  EXPECT_GT(host_.Calls().request_flush, flushes) << "the host is asked to flush";
  EXPECT_EQ(host_.Calls().mark_dirty, 1) << "the gesture's end marks the project changed";

  // Not processing: flush hands the edits over on the main thread, in the order made.
  hostkit::ClapInputEvents none;
  hostkit::ClapOutputEvents out;
  out.Refuse(true);
  const auto& params = plugin_->Need<clap_plugin_params>(CLAP_EXT_PARAMS);
  params.flush(Raw(), none.List(), out.List());
  EXPECT_TRUE(out.Events().empty()) << "a host that takes nothing gets them later";
  out.Refuse(false);
  params.flush(Raw(), none.List(), out.List());
  const auto& events = out.Events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
  double last = -100;
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].param_id, 1u) << i;
    EXPECT_EQ(events[i].time, 0u) << i;
    if (i == 0 || i + 1 == events.size()) continue;
    EXPECT_EQ(events[i].type, CLAP_EVENT_PARAM_VALUE) << i;
    EXPECT_GE(events[i].value, last) << "an upward drag only raises Drive";
    last = events[i].value;
  }
  // 40 of the 200 units that sweep the range, from 0: plain +40.
  EXPECT_NEAR(last, 40, 1e-9);
  double value = 0;
  ASSERT_TRUE(params.get_value(Raw(), 1, &value));
  EXPECT_NEAR(value, 40, 1e-9);
  out.Clear();
  params.flush(Raw(), none.List(), out.List());
  EXPECT_TRUE(out.Events().empty()) << "each edit goes out once";

  if (const char* shot = std::getenv("TARNEL_SCREENSHOT")) {
    for (int i = 0; i < 10; ++i) Tick();
    const std::string command =
        "import -display " + uitest::XServer::get().Display() + " -window root " + shot;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
}

// Scale comes before the parent or not at all (Qtractor); either way sizes are physical pixels
// and the window opens at the size get_size answered.
TEST_F(ClapEditor, ScaleSetsThePhysicalSizeTheWindowOpensAt) {
  uint32_t w = 0, h = 0;
  EXPECT_FALSE(gui_->get_size(Raw(), &w, &h)) << "no editor yet";
  EXPECT_FALSE(gui_->set_scale(Raw(), 2)) << "no editor yet";
  ASSERT_TRUE(gui_->create(Raw(), "x11", false));
  EXPECT_FALSE(gui_->set_scale(Raw(), 0));
  EXPECT_FALSE(gui_->set_scale(Raw(), -1));
  ASSERT_TRUE(gui_->set_scale(Raw(), 2));
  ASSERT_TRUE(gui_->get_size(Raw(), &w, &h));
  EXPECT_EQ(w, 1536u);
  EXPECT_EQ(h, 1024u);
  EXPECT_FALSE(gui_->can_resize(Raw()));
  clap_gui_resize_hints hints;
  ASSERT_TRUE(gui_->get_resize_hints(Raw(), &hints)) << "Qtractor warns without them";
  EXPECT_FALSE(hints.can_resize_horizontally || hints.can_resize_vertically);
  EXPECT_FALSE(gui_->adjust_size(Raw(), &w, &h)) << "a fixed size";
  EXPECT_FALSE(gui_->set_size(Raw(), 800, 600));
  EXPECT_TRUE(gui_->set_size(Raw(), 1536, 1024)) << "its own size";
  const xcb_window_t parent = client_->Parent(1536, 1024, 1);
  const clap_window window{"x11", {.x11 = parent}};
  ASSERT_TRUE(gui_->set_parent(Raw(), &window));
  const auto children = client_->Children(parent);
  ASSERT_EQ(children.size(), 1u);
  auto* geometry =
      xcb_get_geometry_reply(client_->c, xcb_get_geometry(client_->c, children[0]), nullptr);
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->width, 1536);
  EXPECT_EQ(geometry->height, 1024);
  std::free(geometry);
  EXPECT_TRUE(host_.ResizeRequests().empty()) << "nothing to ask for";
  EXPECT_FALSE(gui_->set_transient(Raw(), &window)) << "embedded only";
  gui_->suggest_title(Raw(), "Tarnel");
}

// A parent the host destroyed before set_parent is refused; the editor stays usable.
TEST_F(ClapEditor, AVanishedParentIsRefused) {
  ASSERT_TRUE(gui_->create(Raw(), "x11", false));
  const xcb_window_t gone = client_->Parent(768, 512);
  xcb_destroy_window(client_->c, gone);
  client_->Sync();
  const clap_window vanished{"x11", {.x11 = gone}};
  EXPECT_FALSE(gui_->set_parent(Raw(), &vanished));
  const clap_window wayland{"wayland", {.ptr = nullptr}};
  EXPECT_FALSE(gui_->set_parent(Raw(), &wayland));
  EXPECT_FALSE(gui_->set_parent(Raw(), nullptr));
  EXPECT_TRUE(host_.Timers().empty()) << "nothing left running";
  const xcb_window_t parent = client_->Parent(768, 512);
  const clap_window window{"x11", {.x11 = parent}};
  EXPECT_TRUE(gui_->set_parent(Raw(), &window));
  // The host destroys its window under the editor, then the editor.
  xcb_destroy_window(client_->c, parent);
  client_->Sync();
  for (int i = 0; i < 5; ++i) Tick();
}

}  // namespace
