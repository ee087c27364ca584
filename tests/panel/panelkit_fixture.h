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

  std::optional<double> Normalized(uint32_t id) const override {
    return registry->GetNormalized(id);
  }
  heddle::Error BeginEdit(uint32_t id) override {
    if (refuseBegin) return heddle::Error::message("host refused");
    calls.push_back("begin " + std::to_string(id));
    return {};
  }
  heddle::Error PerformEdit(uint32_t id, double value) override {
    calls.push_back("perform " + std::to_string(id) + " " + heddle::formatG(value));
    registry->Get(id)->SetNormalized(value);
    return {};
  }
  heddle::Error EndEdit(uint32_t id) override {
    calls.push_back("end " + std::to_string(id));
    return {};
  }

  std::shared_ptr<heddle::param::Registry> registry;
  std::vector<std::string> calls;
  bool refuseBegin = false;
};

class FakeWindow final : public pk::Window {
 public:
  bool Capture() override {
    ++captures;
    return grantCapture;
  }
  void CloseList() override { ++listsClosed; }
  void Focus() override { ++focusRequests; }
  void Invalidate() override { ++invalidations; }
  void InvalidateList() override { ++listInvalidations; }
  bool OpenList(double x, double y, double w, double h) override {
    opened.push_back({x, y, w, h});
    return grantList;
  }
  void ReleaseCapture() override { ++releases; }
  void RequestClipboardText() override { ++pasteRequests; }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }

  struct area {
    double x, y, w, h;
  };
  bool grantCapture = true;
  bool grantList = true;
  int captures = 0, releases = 0, focusRequests = 0, invalidations = 0;
  int listsClosed = 0, listInvalidations = 0, pasteRequests = 0;
  std::vector<area> opened;
  std::optional<std::string> clipboard;
};

// Drive (1): 0..10; HPF Frequency (5): 2..20000 Hz, logarithmic; Model (0): seven options;
// Time (9): 1..1000 ms; Steps (11): 0..6 in steps; Meter (12): read-only (the host's 0x2 flag).
inline std::shared_ptr<heddle::param::Registry> testRegistry() {
  using heddle::param::Builder;
  auto r = heddle::param::NewRegistry();
  std::vector<heddle::param::ChoiceOption> models;
  const char* names[] = {"D.I.", "Spkr Sim", "Radio", "MB 1", "MB 8", "4x12 ^", "4x12 >"};
  for (int i = 0; i < 7; ++i) models.push_back({double(i), names[i], {}});
  auto check = [](heddle::param::Built b) {
    EXPECT_FALSE(b.err) << b.err.text();
    return b.parameter;
  };
  const heddle::Error err = r->Add({
      check(heddle::param::New(1, "Drive").Range(0, 10).Default(5).TryBuild()),
      check(heddle::param::New(5, "HPF Frequency")
                .Range(2, 20000)
                .Unit("Hz")
                .Logarithmic(1000)
                .Default(100)
                .TryBuild()),
      check(heddle::param::Choice(0, "Model", models).TryBuild()),
      check(heddle::param::New(9, "Time").Range(1, 1000).Unit("ms").Default(10).TryBuild()),
      check(heddle::param::New(11, "Steps").Range(0, 6).Steps(6).Default(0).TryBuild()),
      check(heddle::param::New(12, "Meter").AddFlags(0x2).TryBuild()),
  });
  EXPECT_FALSE(err) << err.text();
  return r;
}

// The amp head's text of a frequency: one decimal below 100 Hz, none above.
inline std::string frequencyText(const Parameter& p, double normalized) {
  const double plain = p.Denormalize(normalized);
  return heddle::param::formatFixed(plain, plain < 100 ? 1 : 0) + " Hz";
}

inline native::Event eventOf(native::EventKind kind) {
  native::Event e;
  e.Kind = kind;
  return e;
}

inline native::Event pointer(native::EventKind kind, double x, double y,
                             native::Modifiers mods = 0) {
  native::Event e;
  e.Kind = kind;
  e.X = x;
  e.Y = y;
  e.Button = native::ButtonLeft;
  e.Clicks = 1;
  e.Mods = mods;
  return e;
}

inline native::Event keyDown(native::Key key, native::Modifiers mods = 0, int32_t rune = 0,
                             uint32_t raw = 0) {
  native::Event e;
  e.Kind = native::EventKeyDown;
  e.Key = key;
  e.Mods = mods;
  e.Rune = rune;
  e.RawKey = raw;
  return e;
}

inline native::Event typedRune(char32_t c) {
  return keyDown(native::KeyNone, 0, int32_t(c), uint32_t(c));
}

inline native::Event wheelEvent(double x, double y, double dy, double dx = 0,
                                native::Modifiers mods = 0) {
  native::Event e;
  e.Kind = native::EventWheel;
  e.X = x;
  e.Y = y;
  e.WheelY = dy;
  e.WheelX = dx;
  e.Mods = mods;
  return e;
}

class PanelTest : public ::testing::Test {
 protected:
  using clock = std::chrono::steady_clock;

  PanelTest() : registry(testRegistry()), params(std::make_shared<RecordingParams>(registry)) {}

  Parameter& param(uint32_t id) { return *registry->Get(id); }
  double normalized(uint32_t id) { return param(id).GetNormalized(); }

  // Builds and attaches the panel; fails the test when the layout is refused.
  void build(pk::Layout layout) {
    auto made = pk::New(params, pk::RegistrySource(*registry), std::move(layout));
    ASSERT_TRUE(made.ok()) << made.error().text();
    panel = std::move(made.value());
    panel->SetClock([this] { return now; });
    panel->Attach(window);
  }

  bool send(const native::Event& e) { return panel->Event(e); }
  bool click(double x, double y, native::Modifiers mods = 0) {
    const bool used = send(pointer(native::EventPointerDown, x, y, mods));
    send(pointer(native::EventPointerUp, x, y, mods));
    return used;
  }
  void type(std::string_view text) {
    for (char c : text) send(typedRune(char32_t(c)));
  }
  void later(int ms) { now += std::chrono::milliseconds(ms); }

  std::shared_ptr<heddle::param::Registry> registry;
  std::shared_ptr<RecordingParams> params;
  FakeWindow window;
  std::unique_ptr<pk::Panel> panel;
  clock::time_point now = clock::time_point() + std::chrono::hours(1);
};

// Controls of the tests, placed apart from one another.
inline std::shared_ptr<pk::Dial> dialAt(uint32_t id, double x, double y = 100) {
  auto d = std::make_shared<pk::Dial>();
  d->ID = id;
  d->X = x;
  d->Y = y;
  d->Radius = 40;
  return d;
}

inline std::shared_ptr<pk::Selector> selectorAt(uint32_t id, double x, double y, double w) {
  auto s = std::make_shared<pk::Selector>();
  s->ID = id;
  s->X = x;
  s->Y = y;
  s->W = w;
  return s;
}

}  // namespace panelkit_test
