// A panel driven without any window system: parameters behind a recording access, a window that
// records what the panel asks of it, and a clock the test moves.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "heddle/param/builder.h"
#include "heddle/param/number.h"
#include "heddle/param/registry.h"
#include "panel/panelkit/panel.h"

namespace panelkit_test {

namespace pk = panel::panelkit;
namespace native = ui::native;
using heddle::param::Parameter;

// Writes straight into the registry's parameters and logs every gesture call.
class RecordingParams final : public ui::editorkit::Params {
 public:
  explicit RecordingParams(std::shared_ptr<heddle::param::Registry> r) : registry(std::move(r)) {}

  // Reads the registry afresh on each call, so a value a test sets through Param shows up here at
  // once.
  std::optional<double> Normalized(uint32_t id) const override {
    return registry->GetNormalized(id);
  }
  // A refused begin returns before the log line and leaves no trace in calls; a test can therefore
  // tell a refused gesture from one that began and ended.
  heddle::Error BeginEdit(uint32_t id) override {
    if (refuse_begin) return heddle::Error::Message("host refused");
    calls.push_back("begin " + std::to_string(id));
    return {};
  }
  // Logs first, then writes the value, so the panel's next read sees its own edit. The value is
  // logged with FormatG, which is why tests build the expected text with the same function. The id
  // has to be a registered one.
  heddle::Error PerformEdit(uint32_t id, double value) override {
    calls.push_back("perform " + std::to_string(id) + " " + heddle::FormatG(value));
    registry->Get(id)->SetNormalized(value);
    return {};
  }
  // Does not check that a begin came before. The order of calls is for the test to verify.
  heddle::Error EndEdit(uint32_t id) override {
    calls.push_back("end " + std::to_string(id));
    return {};
  }

  // Shared with the fixture. A test that sets a parameter directly bypasses calls, just as
  // automation would.
  std::shared_ptr<heddle::param::Registry> registry;
  // Entries read "begin 1", "perform 1 0.5" and "end 1", in the order they arrived. Tests clear
  // the log before the part they want to count.
  std::vector<std::string> calls;
  bool refuse_begin = false;
};

// Counts requests and answers them from the two grant flags. Nothing is sent back to the panel by
// itself: a lost capture or popup has to be fed in by the test as an event.
class FakeWindow final : public pk::Window {
 public:
  // Counts a refused request too, so captures == 0 means that the panel did not even ask.
  bool Capture() override {
    ++captures;
    return grant_capture;
  }
  void CloseList() override { ++lists_closed; }
  void Focus() override { ++focus_requests; }
  void Invalidate() override { ++invalidations; }
  void InvalidateList() override { ++list_invalidations; }
  // Records the area before answering, so a refused popup is in opened as well.
  bool OpenList(double x, double y, double w, double h) override {
    opened.push_back({x, y, w, h});
    return grant_list;
  }
  void ReleaseCapture() override { ++releases; }
  void RequestClipboardText() override { ++paste_requests; }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }

  struct Area {
    double x, y, w, h;
  };
  bool grant_capture = true;
  bool grant_list = true;
  int captures = 0, releases = 0, focus_requests = 0, invalidations = 0;
  int lists_closed = 0, list_invalidations = 0, paste_requests = 0;
  std::vector<Area> opened;
  // Empty until the first copy, which keeps "nothing copied" apart from "an empty text copied".
  std::optional<std::string> clipboard;
};

// Drive (1): 0..10; HPF Frequency (5): 2..20000 Hz, logarithmic; Model (0): seven options;
// Time (9): 1..1000 ms; Steps (11): 0..6 in steps; Meter (12): an output, which no widget edits.
inline std::shared_ptr<heddle::param::Registry> TestRegistry() {
  using heddle::param::Builder;
  auto r = std::make_shared<heddle::param::Registry>();
  std::vector<heddle::param::ChoiceOption> models;
  const char* names[] = {"D.I.", "Spkr Sim", "Radio", "MB 1", "MB 8", "4x12 ^", "4x12 >"};
  // Option i has the plain value i, so with seven options its normalized value is i / 6; the tests
  // write Model's values as such quotients.
  for (int i = 0; i < 7; ++i) models.push_back({double(i), names[i], {}});
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  auto check = [](heddle::param::Built b) {
    EXPECT_FALSE(b.err) << b.err.Text();
    return b.parameter;
  };
  // Positions and ids differ: Model has id 0 but is the third entry. Tests address parameters by
  // id alone.
  const heddle::Error err = r->Add({
      check(heddle::param::Continuous(1, "Drive").Range(0, 10).Default(5).TryBuild()),
      check(heddle::param::Continuous(5, "HPF Frequency")
                .Range(2, 20000)
                .Unit("Hz")
                .Logarithmic(1000)
                .Default(100)
                .TryBuild()),
      check(heddle::param::Choice(0, "Model", models).TryBuild()),
      check(heddle::param::Continuous(9, "Time").Range(1, 1000).Unit("ms").Default(10).TryBuild()),
      check(heddle::param::Continuous(11, "Steps").Range(0, 6).Steps(6).Default(0).TryBuild()),
      check(heddle::param::Continuous(12, "Meter").Output().TryBuild()),
  });
  EXPECT_FALSE(err) << err.Text();
  return r;
}

// The amp head's text of a frequency: one decimal below 100 Hz, none above.
inline std::string FrequencyText(const Parameter& p, double normalized) {
  // The number of decimals follows the plain value, not the normalized one: 565 gives "565 Hz", 50
  // gives "50.0 Hz", and exactly 100 already drops the decimal.
  const double plain = p.Denormalize(normalized);
  return heddle::param::FormatFixed(plain, plain < 100 ? 1 : 0) + " Hz";
}

// For events that carry nothing but their kind, such as a focus loss; the other fields keep their
// defaults.
inline native::Event EventOf(native::EventKind kind) {
  native::Event e;
  e.kind = kind;
  return e;
}

// Reports a single click of the left button whatever came before, so double clicks have to be
// recognised from the test clock and the distance. A test of the platform's own count overwrites
// clicks.
inline native::Event Pointer(native::EventKind kind, double x, double y,
                             native::Modifiers mods = 0) {
  native::Event e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = native::kButtonLeft;
  e.clicks = 1;
  e.mods = mods;
  return e;
}

// A rune of 0 means that the key types nothing. Space is a named key and a character at once, so
// tests pass ' ' along with it.
inline native::Event KeyDown(native::Key key, native::Modifiers mods = 0, int32_t rune = 0,
                             uint32_t raw = 0) {
  native::Event e;
  e.kind = native::kEventKeyDown;
  e.key = key;
  e.mods = mods;
  e.rune = rune;
  e.raw_key = raw;
  return e;
}

inline native::Event TypedRune(char32_t c) {
  return KeyDown(native::kKeyNone, 0, int32_t(c), uint32_t(c));
}

// The vertical amount comes before the horizontal one. A positive dy is upwards: it raises a dial
// but selects the previous choice of a selector.
inline native::Event WheelEvent(double x, double y, double dy, double dx = 0,
                                native::Modifiers mods = 0) {
  native::Event e;
  e.kind = native::kEventWheel;
  e.x = x;
  e.y = y;
  e.wheel_y = dy;
  e.wheel_x = dx;
  e.mods = mods;
  return e;
}

class PanelTest : public ::testing::Test {
 protected:
  using Clock = std::chrono::steady_clock;

  // The second initializer reads registry_, so registry_ must stay declared before params_.
  PanelTest() : registry_(TestRegistry()), params_(std::make_shared<RecordingParams>(registry_)) {}

  Parameter& Param(uint32_t id) { return *registry_->Get(id); }
  double Normalized(uint32_t id) { return Param(id).GetNormalized(); }

  // Builds and attaches the panel; fails the test when the layout is refused.
  void Build(pk::Layout layout) {
    // Checked with ASSERT_TRUE, which is why Build returns void. A test may call Build again; the
    // new panel then replaces the old one and remembers none of its presses.
    auto made = pk::BuildPanel(params_, pk::RegistrySource(*registry_), std::move(layout));
    ASSERT_TRUE(made.Ok()) << made.error().Text();
    panel_ = std::move(made.value());
    // Set before Attach, so that an attached panel runs on the test's time. The lambda reads now_
    // at each call, so Later takes effect without further notice.
    panel_->SetClock([this] { return now_; });
    panel_->Attach(window_);
  }

  // True when the panel took the event, false when it left it to others.
  bool Send(const native::Event& e) { return panel_->Event(e); }
  // Returns what the press gave; the answer to the release is dropped. Both happen at the same
  // instant, and so do two Clicks without Later between them, which can pair up as a double click.
  bool Click(double x, double y, native::Modifiers mods = 0) {
    const bool used = Send(Pointer(native::kEventPointerDown, x, y, mods));
    Send(Pointer(native::kEventPointerUp, x, y, mods));
    return used;
  }
  // Sends one key event per char, so the text has to be plain ASCII.
  void Type(std::string_view text) {
    for (char c : text) Send(TypedRune(char32_t(c)));
  }
  // Only moves the clock. Whatever depends on elapsed time, such as auto-repeat, happens at the
  // next Tick or event.
  void Later(int ms) { now_ += std::chrono::milliseconds(ms); }

  std::shared_ptr<heddle::param::Registry> registry_;
  std::shared_ptr<RecordingParams> params_;
  FakeWindow window_;
  // Declared after registry_, params_ and window_ and so destroyed before them, since it works
  // with all three.
  std::unique_ptr<pk::Panel> panel_;
  // An hour past the epoch, so that a time point still at zero lies far outside the short
  // intervals the tests measure.
  Clock::time_point now_ = Clock::time_point() + std::chrono::hours(1);
};

// Controls of the tests, placed apart from one another.
inline std::shared_ptr<pk::Dial> DialAt(uint32_t id, double x, double y = 100) {
  auto d = std::make_shared<pk::Dial>();
  d->id = id;
  d->x = x;
  d->y = y;
  // Test coordinates depend on this radius: with it, a click 54 units below the centre hits the
  // value text, as (100, 154) does for a dial at (100, 100).
  d->radius = 40;
  return d;
}

// The height stays at its default of 24 units. The width is shared evenly among the choices, so
// 350 gives Model's seven segments 50 units each.
inline std::shared_ptr<pk::Selector> SelectorAt(uint32_t id, double x, double y, double w) {
  auto s = std::make_shared<pk::Selector>();
  s->id = id;
  s->x = x;
  s->y = y;
  s->w = w;
  return s;
}

}  // namespace panelkit_test
