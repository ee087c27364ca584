// The editor kit driven as the plug view drives it, with host services written here and,
// for everything that opens a window, a private X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "support/skip.h"
#include "support/xserver.h"
#include "ui/editorkit/kit.h"
#include "ui/editorkit/view.h"

namespace ui::editorkit {
namespace {

using heddle::Error;
using heddle::editor::EditorContext;
using heddle::editor::EditorView;
using uitest::Client;
using uitest::XServer;

// A frame as painted, without its pixels.
struct Painted {
  pixels::Rect bounds;
  EditorSize logical;
  double scale_x = 0;
  double scale_y = 0;
  bool kept = false;
  std::vector<pixels::Rect> changed;  // as the kit handed it over
  bool blank = false;                 // every pixel transparent black when handed over
};

// What the content saw, kept outside the content itself. The fixture owns it, so counts carry on
// across views and contents made in the same test.
struct ContentLog {
  std::vector<native::Event> events;
  int paints = 0;
  std::vector<Painted> frames;
  // Address of the first pixel of each painted frame. It is compared to tell whether the image was
  // reused and is never read through, since the image may be gone by then.
  std::vector<const uint8_t*> pixels;
  int ticks = 0;
  int attached = 0;
  int detached = 0;
};

// A content that fills its frame with one colour and writes down what the kit does to it. Tests
// steer it through the public fields while the view is running. It does not own the log, which
// must outlive it.
class TestContent : public Content {
 public:
  TestContent(EditorSize logical, ContentLog* log) : logical_(logical), log_(log) {}

  EditorSize LogicalSize() override { return logical_; }
  // The order inside is deliberate: blankness is tested before the fill overwrites the pixels, and
  // the list of changes is logged before narrow replaces it. The log thus shows the frame as the
  // kit handed it over.
  void Paint(Frame& frame) override {
    ++log_->paints;
    const pixels::Rect r = frame.rgba.Bounds();
    log_->pixels.push_back(frame.rgba.At(r.min.x, r.min.y));
    bool blank = true;
    for (int y = r.min.y; y < r.max.y; ++y) {
      const uint8_t* row = frame.rgba.At(r.min.x, y);
      blank = blank && std::all_of(row, row + 4 * r.Width(), [](uint8_t b) { return b == 0; });
    }
    for (int y = r.min.y; y < r.max.y; ++y) {
      for (int x = r.min.x; x < r.max.x; ++x) std::memcpy(frame.rgba.At(x, y), colour, 4);
    }
    log_->frames.push_back(
        {r, frame.logical, frame.scale_x, frame.scale_y, frame.kept, frame.changed, blank});
    // Replaces the kit's list with this single rectangle. An empty rectangle therefore reports
    // that nothing changed, which differs from leaving narrow unset, where the kit's own list
    // stands.
    if (narrow) frame.changed.assign(1, *narrow);
  }
  bool Event(Kit& kit, const native::Event& e) override {
    log_->events.push_back(e);
    // Without a handler a press counts as used and other events do not, which is why an unhandled
    // wheel event comes back as false.
    return on_event ? on_event(kit, e) : e.kind == native::kEventPointerDown;
  }
  void Tick(Kit& kit) override {
    ++log_->ticks;
    if (invalidate_on_tick) kit.Invalidate();
  }
  void Attached(Kit&) override { ++log_->attached; }
  void Detached(Kit&) override { ++log_->detached; }

  std::function<bool(Kit&, const native::Event&)> on_event;
  bool invalidate_on_tick = false;
  // Four bytes in the order red, green, blue, alpha, so this default reads back from the window as
  // 0x204080. Paint copies exactly four bytes, so a colour may contain zero bytes.
  const char* colour = "\x20\x40\x80\xFF";
  std::optional<pixels::Rect> narrow;  // what the content says it changed, when set

 private:
  EditorSize logical_;
  ContentLog* log_;
};

// Takes host keys as well. The answer depends on the character alone, so the tests can tell the
// returned value apart from the key code, and each key invalidates whether it was used or not.
class KeyContent : public TestContent {
 public:
  using TestContent::TestContent;
  bool HostKey(Kit& kit, EditorKey key, bool down) override {
    keys.push_back({key, down});
    kit.Invalidate();
    return key.character == 'q';
  }
  std::vector<std::pair<EditorKey, bool>> keys;
};

// The host side of the editor context: a run loop the test ticks by hand and a frame that
// records resize requests.
struct Services {
  std::vector<std::chrono::nanoseconds> intervals;
  heddle::editor::TickFunc tick;
  // Stopping clears this flag but leaves tick in place. A handler may remove the view from inside
  // a tick, and destroying the callable while it runs would pull it away under its own feet.
  bool live = false;  // the timer has not been stopped
  int stops = 0;
  Error timer_error;
  // Runs while the view is still waiting for its timer, before an error or a stop function is
  // returned, so a test can interfere with an attach that is half done.
  std::function<void()> during_start_timer;
  std::vector<EditorSize> resizes;
  Error resize_error;

  // The callbacks capture this, so the Services object must outlive the views built from its
  // context. In the fixture it does, as views are local to the test bodies. There is one slot for
  // a tick, so a later registration replaces an earlier one.
  EditorContext Context() {
    return EditorContext(
        std::make_shared<heddle::editor::EditorParameters>(),
        [this](EditorSize s) {
          resizes.push_back(s);
          return resize_error;
        },
        [this](std::chrono::nanoseconds interval,
               heddle::editor::TickFunc t) -> heddle::Result<heddle::editor::StopFunc> {
          // Recorded before the timer can fail, so intervals counts requests, not running timers.
          intervals.push_back(interval);
          if (during_start_timer) during_start_timer();
          if (timer_error) return timer_error;
          tick = std::move(t);
          live = true;
          return heddle::editor::StopFunc([this] {
            ++stops;
            live = false;
          });
        },
        nullptr);
  }
  void Fire() {
    if (live) tick();
  }
};

// Parameters 1 and 2 exist and all others are unknown. PerformEdit logs the value without storing
// it, so Normalized keeps giving the starting value however often a test drags.
struct FakeParams : Params {
  std::map<uint32_t, double> values{{1, 0.25}, {2, 0.5}};
  std::vector<std::string> calls;
  Error begin_error;

  std::optional<double> Normalized(uint32_t id) const override {
    auto it = values.find(id);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  Error BeginEdit(uint32_t id) override {
    calls.push_back("begin " + std::to_string(id));
    // The call is logged even when it is refused, which lets a test see that a failed begin is not
    // followed by an end.
    return begin_error;
  }
  Error PerformEdit(uint32_t id, double v) override {
    calls.push_back("perform " + std::to_string(id) + " " + heddle::FormatG(v));
    return {};
  }
  Error EndEdit(uint32_t id) override {
    calls.push_back("end " + std::to_string(id));
    return {};
  }
};

struct KitTest : ::testing::Test {
  ContentLog log;
  Services host;
  std::shared_ptr<TestContent> content;

  // Each call replaces content, so the field refers to the view made last, while the log is shared
  // by all of them. The options are taken by value, so changing them afterwards leaves existing
  // views alone.
  std::unique_ptr<EditorView> Make(EditorSize logical, Options options = {}) {
    content = std::make_shared<TestContent>(logical, &log);
    return std::make_unique<View>(host.Context(), content, std::move(options));
  }
};

// An Error is true when something went wrong, so EXPECT_FALSE on a call that returns one means
// that it succeeded. The same reading holds throughout these tests.
TEST_F(KitTest, DefaultsOfANewView) {
  auto v = Make({600, 300});
  EXPECT_EQ(v->InitialSize(), (EditorSize{600, 300}));
  EXPECT_TRUE(v->SupportsPlatform(EditorPlatform::kX11));
  EXPECT_FALSE(v->Resizable());
  EXPECT_TRUE(v->ScalesContent()) << "the host always offers its factor";
  EXPECT_FALSE(v->SetScaleFactor(1)) << "scale 1 is always fine";
  EXPECT_EQ(v->SetScaleFactor(2).Text(), "editorkit: content scaling not supported");
}

// The refused factors must leave the scale alone. The last entry of the table, 1.5, is accepted,
// and so the size afterwards is 600 * 1.5 by 300 * 1.5, or 900 by 450.
TEST_F(KitTest, ScaleRangeIsInclusiveAndTargetsRoundHalfAway) {
  Options o;
  o.scalable = true;
  auto v = Make({600, 300}, o);
  struct Case {
    float f;
    bool ok;
  } cases[] = {{0.5f, true},  {0.49f, false}, {8.0f, true}, {8.01f, false},
               {9.0f, false}, {NAN, false},   {-1, false},  {1.5f, true}};
  for (const Case& c : cases) {
    Error err = v->SetScaleFactor(c.f);
    EXPECT_EQ(!err, c.ok) << c.f;
    if (err) {
      EXPECT_EQ(err.Text(), "editorkit: scale out of range");
    }
  }
  EXPECT_EQ(v->InitialSize(), (EditorSize{900, 450}));
  EXPECT_TRUE(host.resizes.empty()) << "no host call before attaching";

  auto odd = Make({301, 3}, o);
  ASSERT_FALSE(odd->SetScaleFactor(1.25f));
  EXPECT_EQ(odd->InitialSize(), (EditorSize{376, 4})) << "376.25 and 3.75";

  o.min_scale = 2;
  o.max_scale = 3;
  auto narrow = Make({10, 10}, o);
  // 1.5 lies inside the default range but below this view's minimum of 2, while 3 equals its
  // maximum and passes.
  EXPECT_TRUE(narrow->SetScaleFactor(1.5f));
  EXPECT_FALSE(narrow->SetScaleFactor(3));
}

TEST_F(KitTest, FixedAndConstrainedSizes) {
  auto fixed = Make({600, 300});
  EXPECT_FALSE(fixed->Resize({600, 300}));
  EXPECT_EQ(fixed->Resize({601, 300}).Text(), "editorkit: the editor has a fixed size");
  // This size also differs from the fixed one, yet the answer is about validity: the check for
  // positive dimensions comes before the fixed-size check.
  EXPECT_EQ(fixed->Resize({0, 300}).Text(), "editorkit: invalid size");
  EXPECT_EQ(fixed->Resize({600, -1}).Text(), "editorkit: invalid size");

  Options o;
  // For small sizes this deliberately returns dimensions no window can have. The view must raise
  // each to at least 1, so 50 by 50 becomes 0 by -5 and then 1 by 1.
  o.constrain = [](EditorSize s) { return s.width > 100 ? s : EditorSize{0, -5}; };
  auto v = Make({600, 300}, o);
  ASSERT_TRUE(v->Resizable());
  EXPECT_EQ(v->ConstrainSize({50, 50}), (EditorSize{1, 1}));
  EXPECT_EQ(v->ConstrainSize({700, 350}), (EditorSize{700, 350}));
  EXPECT_FALSE(v->Resize({800, 400}));
  EXPECT_EQ(v->InitialSize(), (EditorSize{800, 400}));
}

// Needs no X server, because a parent of 0 is turned down before a connection or a timer is asked
// for. Wheel and focus calls on a detached view must not reach the content either.
TEST_F(KitTest, AttachRefusesWhatItCannotOpen) {
  auto v = Make({600, 300});
  EXPECT_EQ(v->Attach(EditorPlatform::kX11, 0).Text(), "editorkit: invalid attachment");
  EXPECT_TRUE(host.intervals.empty());
  EXPECT_FALSE(v->OnWheel(1)) << "no window";
  v->OnFocus(true);
  EXPECT_TRUE(log.events.empty());
}

TEST(ParamDrag, GesturesAreBalancedAndClamped) {
  FakeParams params;
  ParamDrag drag;
  drag.params = &params;
  // An unknown parameter fails before the host hears of it. Set and End then find no active
  // gesture and do nothing, so the call list stays empty.
  EXPECT_EQ(drag.Begin(9, 1, 2).Text(), "editorkit: unknown parameter");
  EXPECT_FALSE(drag.Active());
  drag.Set(0.5);
  drag.End();
  EXPECT_TRUE(params.calls.empty());

  ASSERT_FALSE(drag.Begin(1, 5, 7));
  EXPECT_TRUE(drag.Active());
  EXPECT_EQ(drag.ID(), 1u);
  EXPECT_EQ(drag.Value(), 0.25);
  EXPECT_EQ(drag.Last(), -7) << "vertical drags measure up the screen";
  // Three values give two edits: 1.3 is clamped to 1, NaN is dropped without a call, and -0.5 is
  // clamped to 0.
  drag.Set(1.3);
  drag.Set(NAN);
  drag.Set(-0.5);
  drag.horizontal = true;
  // Parameter 1 is still being dragged here. Begin must end that gesture before starting the next,
  // which is why "end 1" precedes "begin 2" in the expected calls.
  ASSERT_FALSE(drag.Begin(2, 5, 7));
  EXPECT_EQ(drag.Last(), 5);
  drag.Set(0.75);
  EXPECT_EQ(drag.Value(), 0.75);
  drag.End();
  drag.End();
  drag.Set(0.1);
  const std::vector<std::string> calls = {"begin 1", "perform 1 1",    "perform 1 0", "end 1",
                                          "begin 2", "perform 2 0.75", "end 2"};
  EXPECT_EQ(params.calls, calls);

  params.calls.clear();
  params.begin_error = heddle::Errorf("host said no");
  // The host's refusal is passed on unchanged and the drag stays inactive, so the End below must
  // not send an end for an edit that never began.
  EXPECT_EQ(drag.Begin(1, 0, 0).Text(), "host said no");
  EXPECT_FALSE(drag.Active());
  drag.End();
  EXPECT_EQ(params.calls, std::vector<std::string>{"begin 1"});
}

// Everything below opens windows.
struct WindowTest : KitTest {
  std::unique_ptr<Client> x;
  xcb_window_t parent = 0;

  void SetUp() override {
    if (!XServer::get().Running())
      TARNEL_SKIP_MISSING() << "no X server for the editor kit's window tests: " << uitest::kXvfb
                            << " is missing or could not start";
    x = std::make_unique<Client>();
    parent = x->Parent(1000, 700);
  }
  // Gives 0 unless the parent has exactly one child, so a leftover window shows up as a failure
  // just as a missing one does.
  xcb_window_t Child() {
    auto c = x->Children(parent);
    return c.size() == 1 ? c[0] : 0;
  }
  // A window that no longer exists yields no reply and is reported as 0 by 0. The reply is
  // allocated by xcb with malloc, so it is released with free.
  std::pair<int, int> Geometry(xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(x->c, xcb_get_geometry(x->c, w), nullptr);
    if (!g) return {0, 0};
    std::pair<int, int> r{g->width, g->height};
    std::free(g);
    return r;
  }
  // Sends the event to the window; the content does not see it until host.Fire() makes the view
  // read its queue.
  void Press(xcb_window_t w, int px, int py) {
    x->Send(w, XCB_EVENT_MASK_BUTTON_PRESS, uitest::ButtonEvent(XCB_BUTTON_PRESS, w, 1, px, py));
  }
  void Move(xcb_window_t w, int px, int py) {
    x->Send(w, XCB_EVENT_MASK_BUTTON_MOTION, uitest::MotionEvent(w, px, py, XCB_BUTTON_MASK_1));
  }
  // The pointer events the content saw, in order; exposures and crossings are left out.
  std::vector<native::Event> Pointer() const {
    // Filtering by kind matters because the server adds events of its own, whose number and timing
    // a test cannot fix.
    std::vector<native::Event> out;
    for (const native::Event& e : log.events)
      if (e.kind == native::kEventPointerDown || e.kind == native::kEventPointerMove ||
          e.kind == native::kEventWheel)
        out.push_back(e);
    return out;
  }
};

TEST_F(WindowTest, AttachOpensPaintsOnceAndRepaintsOnlyWhenDirty) {
  auto v = Make({600, 300});
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  const xcb_window_t w = Child();
  ASSERT_NE(w, 0u);
  EXPECT_EQ(Geometry(w), (std::pair<int, int>{600, 300}));
  EXPECT_EQ(host.intervals, std::vector<std::chrono::nanoseconds>{std::chrono::milliseconds(16)});
  EXPECT_EQ(log.attached, 1);
  ASSERT_EQ(log.paints, 1);
  EXPECT_EQ(log.frames[0].bounds, (pixels::Rect{{0, 0}, {600, 300}}));
  EXPECT_EQ(log.frames[0].logical, (EditorSize{600, 300}));
  EXPECT_EQ(log.frames[0].scale_x, 1);
  x->Sync();
  const auto px = x->Pixels(w, 4, 4);
  ASSERT_EQ(px.size(), 16u);
  // Pixel 5 of a 4 by 4 block is the second in the second row. The mask drops the top byte, which
  // carries no colour.
  EXPECT_EQ(px[5] & 0xFFFFFF, 0x204080u) << "the painted frame was presented";

  host.Fire();
  host.Fire();
  EXPECT_EQ(log.ticks, 2);
  EXPECT_EQ(log.paints, 1) << "nothing invalidated, nothing painted";
  // The content invalidates inside its tick, and the paint follows in the same Fire, as ticking
  // comes before painting.
  content->invalidate_on_tick = true;
  host.Fire();
  EXPECT_EQ(log.paints, 2);
  EXPECT_EQ(log.pixels[1], log.pixels[0]) << "the frame is reused at the same size";

  EXPECT_EQ(v->Attach(EditorPlatform::kX11, parent).Text(), "editorkit: invalid attachment");
  EXPECT_FALSE(v->Resize({600, 300})) << "a fixed view accepts its own size";
  EXPECT_EQ(log.paints, 3) << "and repaints";

  v->Remove();
  EXPECT_EQ(host.stops, 1);
  EXPECT_EQ(log.detached, 1);
  x->Sync();
  EXPECT_EQ(Child(), 0u);
  v->Remove();
  EXPECT_EQ(log.detached, 1) << "nothing left to remove";

  // Attaching after a removal registers a fresh timer, so the second interval is expected; the
  // first timer stays stopped.
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent)) << "attaching again";
  EXPECT_EQ(log.attached, 2);
  EXPECT_EQ(host.intervals.size(), 2u);
}

// The kit says whether the frame still holds the last picture and presents only what the
// content says it changed.
TEST_F(WindowTest, PresentsOnlyWhatTheContentChanged) {
  auto v = Make({60, 30});
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  const xcb_window_t w = Child();
  const pixels::Rect whole{{0, 0}, {60, 30}};
  ASSERT_EQ(log.paints, 1);
  EXPECT_FALSE(log.frames[0].kept) << "a new frame";
  EXPECT_TRUE(log.frames[0].blank);
  EXPECT_EQ(log.frames[0].changed, std::vector<pixels::Rect>{whole});

  content->colour = "\xFF\x00\x00\xFF";
  // The content still fills the whole frame with red but claims just this part, 10 wide and 4
  // high. The other pixels on the window must stay in the old colour, which proves that the kit
  // presents the claimed area and not the frame.
  content->narrow = pixels::Rect{{10, 5}, {20, 9}};
  content->invalidate_on_tick = true;
  host.Fire();
  ASSERT_EQ(log.paints, 2);
  EXPECT_TRUE(log.frames[1].kept);
  EXPECT_EQ(log.frames[1].changed, std::vector<pixels::Rect>{whole}) << "the whole, to narrow";
  x->Sync();
  const auto px = x->Pixels(w, 60, 30);
  ASSERT_EQ(px.size(), 60u * 30);
  for (int y = 0; y < 30; ++y) {
    for (int xx = 0; xx < 60; ++xx) {
      const bool inside = content->narrow->Contains(xx, y);
      ASSERT_EQ(px[y * 60 + xx] & 0xFFFFFF, inside ? 0xFF0000u : 0x204080u) << xx << "," << y;
    }
  }

  // Nothing changed: nothing is sent, and the window keeps its picture.
  content->narrow = pixels::Rect{};
  // The frame in memory turns green while the window must not, because the empty rectangle says
  // there is nothing to present.
  content->colour = "\x00\xFF\x00\xFF";
  host.Fire();
  x->Sync();
  EXPECT_EQ(x->Pixels(w, 60, 30)[0] & 0xFFFFFF, 0x204080u);

  // A new window gets a new frame, blank whatever memory it reuses, and shows all of it.
  v->Remove();
  // Without this reset narrow would still be empty, and the first frame of the new window would
  // never be shown.
  content->narrow.reset();
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  EXPECT_FALSE(log.frames.back().kept);
  EXPECT_TRUE(log.frames.back().blank);
  x->Sync();
  const auto again = x->Pixels(Child(), 60, 30);
  ASSERT_EQ(again.size(), 60u * 30);
  for (size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i] & 0xFFFFFF, 0x00FF00u) << i;
}

// The window keeps no pixels: what the server lost comes again from the last frame, without a
// new paint.
TEST_F(WindowTest, ExposedWindowShowsTheLastFrameAgain) {
  auto v = Make({60, 30});
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  const xcb_window_t w = Child();
  ASSERT_EQ(log.paints, 1);
  // A width and height of 0 mean up to the window's edge, and the first 0 after the connection
  // suppresses the expose event. The server's copy is lost without the view being told, so the
  // check below confirms that the picture is really gone.
  xcb_clear_area(x->c, 0, w, 0, 0, 0, 0);  // back to the black background, no expose
  x->Sync();
  ASSERT_EQ(x->Pixels(w, 60, 30)[0] & 0xFFFFFF, 0u);

  // The expose is made by hand, so the test decides when the view learns of the loss. The pixels
  // can come back from the retained frame alone, since the paint count must stay at 1.
  xcb_expose_event_t expose{};
  expose.response_type = XCB_EXPOSE;
  expose.window = w;
  expose.width = 60;
  expose.height = 30;
  x->Send(w, XCB_EVENT_MASK_EXPOSURE, expose);
  host.Fire();
  x->Sync();
  EXPECT_EQ(log.paints, 1) << "presented again, not painted";
  const auto px = x->Pixels(w, 60, 30);
  ASSERT_EQ(px.size(), 60u * 30);
  for (uint32_t p : px) ASSERT_EQ(p & 0xFFFFFF, 0x204080u);
}

TEST_F(WindowTest, ScaledViewConvertsPointerPositionsToLogicalUnits) {
  Options o;
  o.scalable = true;
  o.input = native::kInputHover;
  auto v = Make({600, 300}, o);
  // Before attaching, the factor is stored and the host is not asked. The window first opens at
  // the logical size, and the request for 900 by 450 goes out during the attach.
  ASSERT_FALSE(v->SetScaleFactor(1.5f));
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  EXPECT_EQ(Geometry(Child()), (std::pair<int, int>{600, 300})) << "opened at its current size";
  EXPECT_EQ(host.resizes, (std::vector<EditorSize>{{900, 450}})) << "then asks the host";

  // The resize callback here merely records the request, so the test plays the host's part and
  // confirms the size. Until then window and frame keep their old dimensions.
  ASSERT_FALSE(v->Resize({900, 450}));  // the host's onSize
  x->Sync();
  EXPECT_EQ(Geometry(Child()), (std::pair<int, int>{900, 450}));
  ASSERT_EQ(log.frames.back().bounds, (pixels::Rect{{0, 0}, {900, 450}}));
  EXPECT_EQ(log.frames.back().scale_x, 1.5);
  EXPECT_EQ(log.frames.back().scale_y, 1.5);
  EXPECT_NE(log.pixels.back(), log.pixels.front()) << "a new image for a new size";

  // Window positions are divided by the scale: 300 / 1.5 = 200 and 150 / 1.5 = 100.
  Press(Child(), 300, 150);
  Move(Child(), 10, 20);
  host.Fire();
  auto seen = Pointer();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, native::kEventPointerDown);
  EXPECT_EQ(seen[0].x, 200);
  EXPECT_EQ(seen[0].y, 100);
  EXPECT_EQ(seen[1].kind, native::kEventPointerMove);

  log.events.clear();
  // A wheel call from the host carries no position, so the view uses that of the last pointer
  // event. This is the move to 10, 20, or about 6.67, 13.33 in logical units.
  EXPECT_FALSE(v->OnWheel(-1)) << "the content did not use it";
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].kind, native::kEventWheel);
  EXPECT_EQ(log.events[0].wheel_y, -1);
  EXPECT_DOUBLE_EQ(log.events[0].x, 600.0 * 10 / 900);
  EXPECT_DOUBLE_EQ(log.events[0].y, 300.0 * 20 / 450);

  host.resize_error = heddle::Errorf("host resizeView returned 1");
  // The request is worked out from the logical size, 600 * 2 by 300 * 2, not from the current 900
  // by 450. When the host refuses, its error is returned and the old scale stays in force.
  EXPECT_EQ(v->SetScaleFactor(2).Text(), "host resizeView returned 1");
  EXPECT_EQ(v->InitialSize(), (EditorSize{900, 450})) << "a refused resize keeps the scale";
  EXPECT_EQ(host.resizes.back(), (EditorSize{1200, 600}));
}

TEST_F(WindowTest, RefusedResizeAtAttachKeepsTheOpenedSize) {
  Options o;
  o.scalable = true;
  auto v = Make({600, 300}, o);
  ASSERT_FALSE(v->SetScaleFactor(2));
  host.resize_error = heddle::Errorf("no");
  // Opening succeeded, so a host that will not grow the editor does not make the attach fail. The
  // view falls back from the wanted 1200 by 600 to the size it opened with.
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent)) << "the resize error is not returned";
  EXPECT_EQ(v->InitialSize(), (EditorSize{600, 300}));
}

TEST_F(WindowTest, FocusLossEndsTrackedGesturesBeforeTheContentHearsOfIt) {
  auto v = Make({600, 300});
  FakeParams params;
  ParamDrag drag;
  drag.params = &params;
  // Starts as true so that the test also fails if the focus-out event never reaches the handler.
  bool active_at_focus_out = true;
  content->on_event = [&](Kit& kit, const native::Event& e) {
    if (e.kind == native::kEventPointerDown) {
      // Tracking the same drag twice must not end its gesture twice; the single "end 2" below
      // shows that.
      kit.Track(drag);
      kit.Track(drag);
      EXPECT_TRUE(kit.Capture());
      EXPECT_FALSE(drag.Begin(2, e.x, e.y));
      drag.Set(0.75);
    }
    if (e.kind == native::kEventFocusOut) active_at_focus_out = drag.Active();
    return true;
  };
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  Press(Child(), 30, 40);
  host.Fire();
  ASSERT_TRUE(drag.Active());
  v->OnFocus(false);
  EXPECT_FALSE(active_at_focus_out);
  EXPECT_EQ(params.calls, (std::vector<std::string>{"begin 2", "perform 2 0.75", "end 2"}));
  v->OnFocus(false);
  EXPECT_EQ(params.calls.size(), 3u) << "ended once";
  EXPECT_EQ(log.events.back().kind, native::kEventFocusOut);
  v->OnFocus(true);
  EXPECT_EQ(log.events.back().kind, native::kEventFocusIn);

  // This gesture starts outside the event handler and is not tracked again. It is ended by the
  // removal because the tracking from the press is still in force.
  ASSERT_FALSE(drag.Begin(1, 0, 0));
  v->Remove();
  EXPECT_EQ(params.calls.back(), "end 1") << "removal ends gestures too";
}

TEST_F(WindowTest, HostKeysReachOnlyAContentThatTakesThem) {
  auto plain = Make({600, 300});
  ASSERT_FALSE(plain->Attach(EditorPlatform::kX11, parent));
  EXPECT_FALSE(plain->OnKey({'q', heddle::editor::Key::kCharacter, 0}, true));
  // The first view is removed before the second attaches, as both share the parent window and the
  // one tick slot in the host services.
  plain->Remove();

  auto key_content = std::make_shared<KeyContent>(EditorSize{600, 300}, &log);
  // Built by hand because Make creates a plain TestContent. The content field still refers to the
  // earlier view's content.
  auto v = std::make_unique<View>(host.Context(), key_content, Options{});
  EXPECT_FALSE(v->OnKey({'q', heddle::editor::Key::kCharacter, 0}, true)) << "no window yet";
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  const int paints = log.paints;
  // True comes from the character 'q' even though the key code says something else; the struct is
  // handed over field for field.
  EXPECT_TRUE(v->OnKey({'q', heddle::editor::Key::kPageDown, 2}, true));
  EXPECT_FALSE(v->OnKey({'w', heddle::editor::Key::kOther, 0}, false));
  ASSERT_EQ(key_content->keys.size(), 2u);
  EXPECT_EQ(key_content->keys[0].first, (EditorKey{'q', heddle::editor::Key::kPageDown, 2}));
  EXPECT_FALSE(key_content->keys[1].second);
  // No tick was fired between the keys, so both paints must have happened inside OnKey.
  EXPECT_EQ(log.paints, paints + 2) << "each key flushes what it invalidated";
}

TEST_F(WindowTest, DestroyedParentDetachesTheView) {
  auto v = Make({600, 300});
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  // Destroying the parent takes the child window with it, and this happens on the server without a
  // call to the view. The view finds out at its next tick and cleans up from inside it.
  xcb_destroy_window(x->c, parent);
  x->Sync();
  host.Fire();
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.back().kind, native::kEventDestroyed);
  EXPECT_EQ(host.stops, 1) << "its timer is stopped";
  EXPECT_EQ(log.detached, 1);
  EXPECT_FALSE(v->OnWheel(1));
  v->Remove();
  EXPECT_EQ(log.detached, 1);
}

TEST_F(WindowTest, AFailedTimerClosesTheWindowAgain) {
  auto v = Make({600, 300});
  // The window is already open when the timer is requested, so this failure has to undo it. The
  // content must hear nothing: no attach notice and no paint.
  host.timer_error = Error::OfKind(heddle::ErrorKind::kNotImplemented);
  Error err = v->Attach(EditorPlatform::kX11, parent);
  EXPECT_TRUE(err.Is(heddle::ErrorKind::kNotImplemented));
  x->Sync();
  EXPECT_EQ(Child(), 0u);
  EXPECT_EQ(log.attached, 0);
  EXPECT_EQ(log.paints, 0);
}

TEST_F(WindowTest, RemovalDuringTimerRegistrationStopsTheAttach) {
  auto v = Make({600, 300});
  // Remove runs inside Attach, before the view has received the stop function. The attach must
  // notice this when registration returns and stop the timer itself, because the removal could
  // not.
  host.during_start_timer = [&] { v->Remove(); };
  EXPECT_EQ(v->Attach(EditorPlatform::kX11, parent).Text(),
            "editorkit: view removed during timer registration");
  EXPECT_EQ(host.stops, 1) << "the new timer is stopped at once";
  x->Sync();
  EXPECT_EQ(Child(), 0u);
  EXPECT_EQ(log.attached, 0);
}

TEST_F(WindowTest, AHandlerRemovingTheViewEndsTheTick) {
  auto v = Make({600, 300});
  content->invalidate_on_tick = true;
  content->on_event = [&](Kit&, const native::Event& e) {
    // Closes the window from inside the event loop that is reading it. The view object stays
    // alive, but nothing after this call may rely on its window.
    if (e.kind == native::kEventPointerDown) v->Remove();
    return true;
  };
  ASSERT_FALSE(v->Attach(EditorPlatform::kX11, parent));
  const xcb_window_t w = Child();
  // Both presses are queued before the tick, so the second is waiting when the first removes the
  // view. It must not be delivered, and the invalidation set up for the tick must not lead to a
  // second paint.
  Press(w, 1, 1);
  Press(w, 2, 2);
  host.Fire();
  EXPECT_EQ(Pointer().size(), 1u) << "the pump stops with the window";
  EXPECT_EQ(log.ticks, 0) << "the content's tick is skipped";
  EXPECT_EQ(log.paints, 1);
  EXPECT_EQ(log.detached, 1);
}

}  // namespace
}  // namespace ui::editorkit
