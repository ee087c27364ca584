// The LV2 edition's editor library as an LV2 host embeds it, in a window of a private X
// server: it paints, follows port events, sends a drag as port writes inside touch gestures,
// shows what the trim flags monitor reports, and closes when its parent window vanishes.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/ui/ui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/lv2_host.h"
#include "support/skip.h"
#include "support/xserver.h"

namespace {

struct Write {
  uint32_t port;
  float value;
};

// The host's side of one editor: its features, and what the editor sent through them.
class Host {
 public:
  explicit Host(xcb_window_t parent) : parent_(parent) {}

  // Null without a parent feature when parent is false.
  LV2UI_Handle Instantiate(bool with_parent = true) {
    std::vector<const LV2_Feature*> features = {map_.Feature(), log_.Feature(), &resize_f_,
                                                &touch_f_};
    if (with_parent) features.push_back(&parent_f_);
    features.push_back(nullptr);
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(
        dlsym(lv2test::Library("Tarnel_ui.so"), "lv2ui_descriptor"));
    d_ = entry ? entry(0) : nullptr;
    if (!d_) return nullptr;
    handle_ = d_->instantiate(d_, lv2test::kPluginUri, TARNEL_LV2_BUNDLE "/", WriteFn, this,
                              &widget, features.data());
    return handle_;
  }
  ~Host() {
    if (handle_) d_->cleanup(handle_);
  }
  void Cleanup() {
    d_->cleanup(handle_);
    handle_ = nullptr;
  }
  int Idle() const {
    const auto* idle =
        static_cast<const LV2UI_Idle_Interface*>(d_->extension_data(LV2_UI__idleInterface));
    return idle->idle(handle_);
  }
  void Port(uint32_t port, float value) const { d_->port_event(handle_, port, 4, 0, &value); }
  void RawPort(uint32_t port, uint32_t size, uint32_t format, const void* buffer) const {
    d_->port_event(handle_, port, size, format, buffer);
  }
  const LV2UI_Descriptor& Desc() const { return *d_; }

  LV2UI_Widget widget = nullptr;
  std::vector<Write> writes;
  std::vector<std::pair<uint32_t, bool>> touches;
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::string>& Errors() { return log_.errors; }

 private:
  static void WriteFn(LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol,
                      const void* buffer) {
    ASSERT_EQ(size, sizeof(float));
    ASSERT_EQ(protocol, 0u);
    float v;
    std::memcpy(&v, buffer, sizeof v);
    static_cast<Host*>(c)->writes.push_back({port, v});
  }
  static int ResizeFn(LV2UI_Feature_Handle h, int w, int height) {
    static_cast<Host*>(h)->sizes.emplace_back(w, height);
    return 0;
  }
  static void TouchFn(LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
    static_cast<Host*>(h)->touches.emplace_back(port, grabbed);
  }

  xcb_window_t parent_;
  lv2test::UridMap map_;
  lv2test::Log log_{map_};
  LV2UI_Resize resize_{this, ResizeFn};
  LV2UI_Touch touch_{this, TouchFn};
  LV2_Feature parent_f_{LV2_UI__parent, reinterpret_cast<void*>(uintptr_t(parent_))};
  LV2_Feature resize_f_{LV2_UI__resize, &resize_};
  LV2_Feature touch_f_{LV2_UI__touch, &touch_};
  const LV2UI_Descriptor* d_ = nullptr;
  LV2UI_Handle handle_ = nullptr;
};

class Lv2Ui : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lv2test::Library("Tarnel_ui.so"), nullptr) << "Tarnel.lv2 is not built";
    if (!uitest::XServer::get().Running()) TARNEL_SKIP_MISSING() << "no Xvfb could be started";
  }
  uitest::Client client_;
};

using Pixels = std::vector<uint32_t>;

// A rectangle of a window: x, y, width, height.
using Rect = std::array<int, 4>;

// The Drive knob's tile, and the screen with its curves.
constexpr Rect kDrive = {36, 210, 114, 149};
constexpr Rect kScreen = {338, 60, 378, 120};

// An editor embedded in a parent window and painted.
class Lv2UiEmbedded : public Lv2Ui {
 protected:
  void SetUp() override {
    Lv2Ui::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    parent_ = client_.Parent(768, 512);
    host_ = std::make_unique<Host>(parent_);
    ASSERT_NE(host_->Instantiate(), nullptr) << (host_->Errors().empty() ? "" : host_->Errors()[0]);
    child_ = xcb_window_t(uintptr_t(host_->widget));
    auto painted = [&] {
      Pixels sample = client_.Pixels(child_, 768, 512);
      std::sort(sample.begin(), sample.end());
      return std::unique(sample.begin(), sample.end()) - sample.begin() > 500;
    };
    ASSERT_TRUE(uitest::Until([&] { EXPECT_EQ(host_->Idle(), 0); }, painted));
  }

  Pixels Area(const Rect& r) const {
    const Pixels all = client_.Pixels(child_, 768, 512);
    Pixels out;
    for (int row = r[1]; row < r[1] + r[3] && !all.empty(); ++row)
      out.insert(out.end(), all.begin() + row * 768 + r[0], all.begin() + row * 768 + r[0] + r[2]);
    return out;
  }
  // Idles the editor until the area shows something else than `from`.
  bool ChangesFrom(const Pixels& from, const Rect& r) {
    return uitest::Until([&] { host_->Idle(); }, [&] { return Area(r) != from; });
  }
  // Idles the editor until the area shows `to`.
  bool Shows(const Pixels& to, const Rect& r) {
    return uitest::Until([&] { host_->Idle(); }, [&] { return Area(r) == to; });
  }

  xcb_window_t parent_ = 0, child_ = 0;
  std::unique_ptr<Host> host_;
};

TEST_F(Lv2Ui, WithoutAParentWindowTheEditorIsRefused) {
  Host host(0);
  EXPECT_EQ(host.Instantiate(false), nullptr);
  EXPECT_EQ(host.Errors(), std::vector<std::string>{
                               "heddle: instantiate editor: the host gives no parent window\n"});
}

TEST_F(Lv2UiEmbedded, IsItsHostsWidgetAndClosesOnCleanup) {
  EXPECT_EQ(client_.Children(parent_), std::vector<xcb_window_t>{child_})
      << "the widget is its window";
  EXPECT_EQ(host_->sizes, (std::vector<std::pair<int, int>>{{768, 512}}));
  host_->Cleanup();
  client_.Sync();
  EXPECT_TRUE(client_.Children(parent_).empty()) << "cleanup closes the editor's window";
}

TEST_F(Lv2UiEmbedded, KnobsFollowFloatPortEventsOnly) {
  const Pixels knob = Area(kDrive);
  host_->Port(1, 100);
  EXPECT_TRUE(ChangesFrom(knob, kDrive));
  const Pixels turned = Area(kDrive);
  // Values of another size or protocol are not float port values.
  const double wide = 0;
  const float zero = 0;
  host_->RawPort(1, sizeof wide, 0, &wide);
  host_->RawPort(1, sizeof zero, 7, &zero);
  host_->RawPort(1, sizeof zero, 0, nullptr);
  for (int i = 0; i < 5; ++i) {
    host_->Idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  client_.Sync();
  EXPECT_EQ(Area(kDrive), turned);
  host_->Port(1, 0);
  EXPECT_TRUE(ChangesFrom(turned, kDrive));
  EXPECT_TRUE(Shows(knob, kDrive)) << "back at 0, the knob looks as it did";
}

TEST_F(Lv2UiEmbedded, TheScreenFollowsTheMonitorPorts) {
  // No model latch at 44100 Hz with D.I.: the amplifier is silent, and the screen says so.
  const Pixels screen = Area(kScreen);
  host_->Port(lv2test::kRatePort, 44100);
  host_->Port(lv2test::kTrimFlagsPort, 0);
  EXPECT_TRUE(ChangesFrom(screen, kScreen));
  host_->Port(lv2test::kTrimFlagsPort, 8);
  EXPECT_TRUE(Shows(screen, kScreen)) << "with the model latch back, the curves are back";
}

TEST_F(Lv2UiEmbedded, SendsADragAsOneTouchedGesture) {
  // Drive sits at 93, 270; 40 units upward drag a fifth of its 200.
  constexpr uint16_t kButton1 = XCB_BUTTON_MASK_1;
  client_.Send(child_, XCB_EVENT_MASK_BUTTON_PRESS,
               uitest::ButtonEvent(XCB_BUTTON_PRESS, child_, 1, 93, 270));
  host_->Idle();
  for (int y = 265; y >= 230; y -= 5) {
    client_.Send(child_, XCB_EVENT_MASK_POINTER_MOTION,
                 uitest::MotionEvent(child_, 93, y, kButton1));
    host_->Idle();
  }
  client_.Send(child_, XCB_EVENT_MASK_BUTTON_RELEASE,
               uitest::ButtonEvent(XCB_BUTTON_RELEASE, child_, 1, 93, 230, kButton1));
  ASSERT_TRUE(
      uitest::Until([&] { host_->Idle(); },
                    [&] { return !host_->touches.empty() && !host_->touches.back().second; }));
  EXPECT_EQ(host_->touches, (std::vector<std::pair<uint32_t, bool>>{{1, true}, {1, false}}));
  ASSERT_FALSE(host_->writes.empty());
  float last = 0;
  for (const Write& w : host_->writes) {
    EXPECT_EQ(w.port, 1u);
    EXPECT_GE(w.value, last) << "an upward drag only raises Drive";
    last = w.value;
  }
  EXPECT_NEAR(last, 40, 1e-4);
  EXPECT_EQ(host_->Idle(), 0);
}

TEST_F(Lv2UiEmbedded, AVanishedParentClosesTheEditor) {
  xcb_destroy_window(client_.c, parent_);
  client_.Sync();
  EXPECT_TRUE(uitest::Until([] {}, [&] { return host_->Idle() == 1; }))
      << "idle reports the editor closed";
  EXPECT_EQ(host_->Idle(), 1);
  host_->Port(1, 50);
}

}  // namespace
