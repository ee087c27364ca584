// Dragging, double-click reset, wheel, focus and keys, auto-repeat, invalidation and gestures of
// a panel fed with synthetic events.
#include <gtest/gtest.h>

#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

using ::testing::ElementsAre;

// Remembers the states of the last paint.
class RecordingSkin final : public pk::Skin {
 public:
  void Paint(panel::gfx::RGBA&, double, const std::vector<pk::State>& s) override { states = s; }
  bool Tick() override { return animate; }
  std::vector<pk::State> states;
  bool animate = false;
};

class WidgetTest : public PanelTest {
 protected:
  // A dial on Drive at (100, 100), radius 40: knob within 44 units, value field (52, 144, 96, 20).
  void buildDrive() {
    pk::Layout l{"Test", 400, 300, {dialAt(1, 100)}, nullptr};
    build(std::move(l));
  }
  std::vector<pk::State> paintStates() {
    panel::gfx::RGBA img(panel::gfx::Rectangle{{0, 0}, {64, 64}});
    panel->Paint(img, 1);
    return skin->states;
  }
  std::shared_ptr<RecordingSkin> skin = std::make_shared<RecordingSkin>();
};

TEST_F(WidgetTest, VerticalDragSweepsTheRangeOver200Units) {
  struct {
    double travel;
    native::Modifiers mods;
    double want;
  } cases[] = {
      {100, 0, 0.75},                 // half the range
      {300, 0, 1.0},                  // stops at the top
      {100, native::ModShift, 0.30},  // ten times finer
      {-100, 0, 0.0},                 // downwards
  };
  for (const auto& c : cases) {
    buildDrive();
    param(1).SetNormalized(0.25);
    params->calls.clear();
    send(pointer(native::EventPointerDown, 100, 100));
    EXPECT_TRUE(send(pointer(native::EventPointerMove, 130, 100 - c.travel, c.mods)));
    EXPECT_TRUE(send(pointer(native::EventPointerUp, 130, 100 - c.travel)));
    EXPECT_NEAR(normalized(1), c.want, 1e-12) << c.travel;
    ASSERT_EQ(params->calls.size(), 3u) << c.travel;
    EXPECT_EQ(params->calls.front(), "begin 1");
    EXPECT_EQ(params->calls.back(), "end 1");
  }
}

TEST_F(WidgetTest, HorizontalMotionIsIgnoredAndReleaseEndsTheGesture) {
  buildDrive();
  param(1).SetNormalized(0.5);
  send(pointer(native::EventPointerDown, 100, 100));
  EXPECT_EQ(window.captures, 1);
  send(pointer(native::EventPointerMove, 180, 100));
  EXPECT_EQ(normalized(1), 0.5);
  send(pointer(native::EventPointerUp, 180, 100));
  EXPECT_THAT(params->calls, ElementsAre("begin 1", "end 1"));
  EXPECT_EQ(window.releases, 1);
  // Nothing is held any more.
  EXPECT_FALSE(send(pointer(native::EventPointerMove, 100, 0)));
  EXPECT_FALSE(send(pointer(native::EventPointerUp, 100, 0)));
}

TEST_F(WidgetTest, SteppedDialEditsOnlyWhenTheSnappedValueChanges) {
  build({"Test", 400, 300, {dialAt(11, 100)}, nullptr});
  send(pointer(native::EventPointerDown, 100, 100));
  // 10 units is 0.05 of the range: still rounds to step 0.
  send(pointer(native::EventPointerMove, 100, 90));
  EXPECT_THAT(params->calls, ElementsAre("begin 11"));
  // 30 units in all: 0.15, the nearest sixth is 1/6.
  send(pointer(native::EventPointerMove, 100, 70));
  send(pointer(native::EventPointerMove, 100, 69));
  send(pointer(native::EventPointerUp, 100, 69));
  EXPECT_THAT(params->calls,
              ElementsAre("begin 11", "perform 11 " + heddle::formatG(1.0 / 6), "end 11"));
}

TEST_F(WidgetTest, DoubleClickOnTheKnobResetsToTheDefault) {
  buildDrive();
  param(1).SetNormalized(0.2);
  click(100, 100);
  later(300);
  params->calls.clear();
  click(103, 97);
  EXPECT_EQ(normalized(1), 0.5);  // Drive's default plain 5 of 0..10
  EXPECT_THAT(params->calls, ElementsAre("begin 1", "perform 1 0.5", "end 1"));

  // A third quick press starts a drag instead.
  param(1).SetNormalized(0.2);
  params->calls.clear();
  const int captures = window.captures;
  later(100);
  click(100, 100);
  EXPECT_EQ(normalized(1), 0.2);
  EXPECT_EQ(window.captures, captures + 1);
  EXPECT_THAT(params->calls, ElementsAre("begin 1", "end 1"));
}

TEST_F(WidgetTest, DoubleClickNeedsTimeDistanceAndNoDragBetween) {
  buildDrive();
  param(1).SetNormalized(0.2);
  click(100, 100);
  later(401);
  click(100, 100);
  EXPECT_EQ(normalized(1), 0.2) << "too slow";
  later(500);
  click(100, 100);
  later(100);
  click(105, 100);
  EXPECT_EQ(normalized(1), 0.2) << "too far";

  later(500);
  send(pointer(native::EventPointerDown, 100, 100));
  send(pointer(native::EventPointerMove, 100, 90));
  send(pointer(native::EventPointerUp, 100, 90));
  const double dragged = normalized(1);
  EXPECT_NEAR(dragged, 0.25, 1e-12);
  later(100);
  click(100, 100);
  EXPECT_EQ(normalized(1), dragged) << "a drag between the presses";

  // The platform's own click count decides too.
  native::Event second = pointer(native::EventPointerDown, 100, 100);
  second.Clicks = 2;
  later(5000);
  send(second);
  send(pointer(native::EventPointerUp, 100, 100));
  EXPECT_EQ(normalized(1), 0.5);
}

TEST_F(WidgetTest, WheelTurnsContinuousDialsByOnePercent) {
  buildDrive();
  param(1).SetNormalized(0.5);
  EXPECT_TRUE(send(wheelEvent(100, 100, 1)));
  EXPECT_NEAR(normalized(1), 0.51, 1e-12);
  EXPECT_TRUE(send(wheelEvent(100, 100, -2)));
  EXPECT_NEAR(normalized(1), 0.49, 1e-12);
  EXPECT_TRUE(send(wheelEvent(100, 100, 1, 0, native::ModShift)));
  EXPECT_NEAR(normalized(1), 0.491, 1e-12);
  // Shift turns a horizontal wheel into a vertical one, left being up.
  EXPECT_TRUE(send(wheelEvent(100, 100, 0, -1, native::ModShift)));
  EXPECT_NEAR(normalized(1), 0.492, 1e-12);
  EXPECT_FALSE(send(wheelEvent(300, 250, 1))) << "over no widget";
  // One gesture per notch.
  EXPECT_EQ(params->calls.size(), 12u);
}

TEST_F(WidgetTest, WheelOverSelectorCarriesHalfNotches) {
  build({"Test", 400, 300, {selectorAt(0, 10, 10, 350)}, nullptr});
  param(0).SetNormalized(3.0 / 6);
  EXPECT_TRUE(send(wheelEvent(100, 20, 0.5)));
  EXPECT_EQ(normalized(0), 3.0 / 6);
  EXPECT_TRUE(send(wheelEvent(100, 20, 0.5)));
  EXPECT_EQ(normalized(0), 2.0 / 6) << "upwards selects the previous choice";
  send(wheelEvent(100, 20, -1));
  send(wheelEvent(100, 20, -1));
  EXPECT_EQ(normalized(0), 4.0 / 6);
}

TEST_F(WidgetTest, SelectorSegmentsAndGeneratedNames) {
  build({"Test", 400, 300, {selectorAt(0, 10, 10, 350)}, nullptr});
  // Seven segments of 50 units: x 170 is in segment 3.
  click(170, 20);
  EXPECT_EQ(normalized(0), 3.0 / 6);
  click(359, 33);
  EXPECT_EQ(normalized(0), 1.0);
  EXPECT_THAT(params->calls,
              ElementsAre("begin 0", "perform 0 0.5", "end 0", "begin 0", "perform 0 1", "end 0"));
  // A click on the selected segment writes nothing.
  params->calls.clear();
  click(355, 20);
  EXPECT_TRUE(params->calls.empty());
  EXPECT_FALSE(click(359, 34)) << "below the 24-unit box";
}

TEST_F(WidgetTest, TabSkipsReadOnlyWidgetsAndBackTabStartsAtTheEnd) {
  auto l = pk::Layout{
      "Test", 400, 300, {dialAt(12, 50), dialAt(1, 150), selectorAt(0, 10, 200, 350)}, skin};
  build(std::move(l));
  auto focused = [&] {
    std::vector<uint32_t> ids;
    for (const auto& s : paintStates()) {
      if (s.Focused) ids.push_back(s.ID);
    }
    return ids;
  };
  EXPECT_TRUE(focused().empty());
  EXPECT_TRUE(send(keyDown(native::KeyTab)));
  EXPECT_THAT(focused(), ElementsAre(1u));
  EXPECT_TRUE(send(keyDown(native::KeyTab)));
  EXPECT_THAT(focused(), ElementsAre(0u));
  EXPECT_TRUE(send(keyDown(native::KeyTab)));
  EXPECT_THAT(focused(), ElementsAre(1u)) << "wraps past the read-only meter";
  EXPECT_TRUE(paintStates()[0].Disabled);

  send(eventOf(native::EventFocusOut));
  EXPECT_TRUE(focused().empty());
  EXPECT_TRUE(send(keyDown(native::KeyTab, native::ModShift)));
  EXPECT_THAT(focused(), ElementsAre(0u));
  send(eventOf(native::EventFocusOut));
  EXPECT_TRUE(send(keyDown(native::KeyBackTab)));
  EXPECT_THAT(focused(), ElementsAre(0u));
}

TEST_F(WidgetTest, ValueKeysOnAFocusedDial) {
  buildDrive();
  EXPECT_FALSE(send(keyDown(native::KeyUp))) << "nothing focused";
  send(keyDown(native::KeyTab));
  param(1).SetNormalized(0.5);
  struct {
    native::Key key;
    native::Modifiers mods;
    double want;
  } steps[] = {
      {native::KeyUp, 0, 0.51},      {native::KeyRight, 0, 0.52},
      {native::KeyDown, 0, 0.51},    {native::KeyLeft, native::ModShift, 0.509},
      {native::KeyPageUp, 0, 0.609}, {native::KeyPageDown, 0, 0.509},
      {native::KeyHome, 0, 0},       {native::KeyEnd, 0, 1},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(send(keyDown(s.key, s.mods))) << int(s.key);
    EXPECT_NEAR(normalized(1), s.want, 1e-12) << int(s.key);
  }
  EXPECT_FALSE(send(keyDown(native::KeyUp, native::ModControl)));
  EXPECT_FALSE(send(keyDown(native::KeySpace, 0, ' '))) << "a dial has a value field";
  EXPECT_EQ(normalized(1), 1);
}

TEST_F(WidgetTest, SelectorKeysStepAndSpaceWraps) {
  build({"Test", 400, 300, {selectorAt(0, 10, 10, 350)}, nullptr});
  send(keyDown(native::KeyTab));
  param(0).SetNormalized(5.0 / 6);
  send(keyDown(native::KeyRight));
  EXPECT_EQ(normalized(0), 1.0) << "Right selects the next choice";
  send(keyDown(native::KeySpace, 0, ' '));
  EXPECT_EQ(normalized(0), 0.0) << "Space wraps to the first";
  send(keyDown(native::KeyEnter));
  EXPECT_EQ(normalized(0), 1.0 / 6);
  send(keyDown(native::KeyUp));
  EXPECT_EQ(normalized(0), 0.0);
  // Focus from a click: Space is not taken.
  click(60, 20);
  EXPECT_FALSE(send(keyDown(native::KeySpace, 0, ' ')));
}

TEST_F(WidgetTest, HeldArrowRepeatsAfter400msThenEvery50ms) {
  auto field = std::make_shared<pk::NumberField>();
  field->ID = 9;
  field->X = 100;
  field->Y = 100;
  field->W = 120;
  build({"Test", 400, 300, {field}, nullptr});
  const double start = normalized(9);
  auto steps = [&] { return std::lround((normalized(9) - start) * 100); };
  send(pointer(native::EventPointerDown, 210, 110));  // the plus arrow
  EXPECT_EQ(steps(), 1);
  later(399);
  panel->Tick();
  EXPECT_EQ(steps(), 1);
  later(1);
  panel->Tick();
  EXPECT_EQ(steps(), 2);
  later(49);
  panel->Tick();
  EXPECT_EQ(steps(), 2);
  later(1);
  panel->Tick();
  EXPECT_EQ(steps(), 3);
  send(pointer(native::EventPointerUp, 210, 110));
  later(50);
  panel->Tick();
  EXPECT_EQ(steps(), 3);
  // One gesture around the whole hold.
  EXPECT_EQ(params->calls.front(), "begin 9");
  EXPECT_EQ(params->calls.back(), "end 9");
  EXPECT_EQ(params->calls.size(), 5u);

  send(pointer(native::EventPointerDown, 105, 110));  // the minus arrow
  send(pointer(native::EventPointerUp, 105, 110));
  EXPECT_EQ(steps(), 2);
}

TEST_F(WidgetTest, TickInvalidatesOnlyWhenALookChanged) {
  build({"Test", 400, 300, {dialAt(1, 100)}, skin});
  window.invalidations = 0;
  panel->Tick();
  EXPECT_EQ(window.invalidations, 1) << "nothing painted since attaching";
  paintStates();
  panel->Tick();
  EXPECT_EQ(window.invalidations, 1);
  param(1).SetNormalized(0.9);  // automation from the host
  panel->Tick();
  EXPECT_EQ(window.invalidations, 2);
  const auto states = paintStates();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].Value, 0.9);
  EXPECT_EQ(states[0].Text, "9.00");
  panel->Tick();
  EXPECT_EQ(window.invalidations, 2);
  skin->animate = true;
  panel->Tick();
  EXPECT_EQ(window.invalidations, 3);
}

TEST_F(WidgetTest, StatesCarryDisplayedValueAndText) {
  auto d = dialAt(5, 100);
  d->Format = [this](double v) { return frequencyText(param(5), v); };
  auto s = selectorAt(0, 10, 200, 350);
  s->Value = [](double n) { return n < 0.5 ? 0.0 : 1.0; };
  s->Format = [](double v) { return v > 0.5 ? std::string("HIGH") : std::string("LOW"); };
  build({"Test", 400, 300, {d, s}, skin});
  param(5).SetNormalized(param(5).Normalize(565));
  param(0).SetNormalized(4.0 / 6);
  const auto states = paintStates();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].ID, 5u);
  EXPECT_EQ(states[0].Text, "565 Hz");
  EXPECT_EQ(states[1].ID, 0u);
  EXPECT_EQ(states[1].Value, 1.0);
  EXPECT_EQ(states[1].Text, "HIGH");
  EXPECT_FALSE(states[0].Typing);
  click(100, 154);  // the dial's value text
  const auto typing = paintStates();
  EXPECT_TRUE(typing[0].Typing);
  EXPECT_TRUE(typing[0].Focused);
  EXPECT_FALSE(typing[1].Typing);
}

TEST_F(WidgetTest, RefusedGestureOrCaptureStartsNoDrag) {
  buildDrive();
  params->refuseBegin = true;
  send(pointer(native::EventPointerDown, 100, 100));
  EXPECT_EQ(window.captures, 0);
  EXPECT_FALSE(send(pointer(native::EventPointerMove, 100, 0)));
  EXPECT_EQ(normalized(1), 0.5);

  params->refuseBegin = false;
  window.grantCapture = false;
  later(1000);
  send(pointer(native::EventPointerDown, 100, 100));
  EXPECT_FALSE(send(pointer(native::EventPointerMove, 100, 0)));
  EXPECT_THAT(params->calls, ElementsAre("begin 1", "end 1"));
}

TEST_F(WidgetTest, FocusLossAndDetachEndTheDrag) {
  buildDrive();
  send(pointer(native::EventPointerDown, 100, 100));
  send(pointer(native::EventPointerMove, 100, 90));
  EXPECT_FALSE(send(eventOf(native::EventFocusOut)));
  EXPECT_EQ(params->calls.back(), "end 1");
  EXPECT_FALSE(send(pointer(native::EventPointerMove, 100, 50)));

  later(1000);
  send(pointer(native::EventPointerDown, 100, 100));
  panel->Detach();
  EXPECT_EQ(params->calls.back(), "end 1");
  EXPECT_FALSE(send(pointer(native::EventPointerDown, 100, 100))) << "detached";
  EXPECT_FALSE(send(wheelEvent(100, 100, 1)));
}

TEST_F(WidgetTest, EditHookReceivesEditsInsteadOfTheHost) {
  auto d = dialAt(1, 100);
  std::vector<double> edits;
  d->Edit = [&](double v) { edits.push_back(v); };
  build({"Test", 400, 300, {d}, nullptr});
  send(wheelEvent(100, 100, 1));
  send(pointer(native::EventPointerDown, 100, 100));
  send(pointer(native::EventPointerMove, 100, 80));
  send(pointer(native::EventPointerUp, 100, 80));
  EXPECT_TRUE(params->calls.empty());
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_NEAR(edits[0], 0.51, 1e-12);
  EXPECT_NEAR(edits[1], 0.6, 1e-12);
}

TEST_F(WidgetTest, DisabledWidgetsAreNotHit) {
  auto d = dialAt(1, 100);
  bool enabled = false;
  d->Enabled = [&] { return enabled; };
  build({"Test", 400, 300, {d}, nullptr});
  EXPECT_FALSE(click(100, 100));
  EXPECT_FALSE(send(wheelEvent(100, 100, 1)));
  enabled = true;
  EXPECT_TRUE(send(wheelEvent(100, 100, 1)));
}

TEST_F(WidgetTest, LayoutErrorsNameTitleAndParameter) {
  auto unknown = pk::New(params, pk::RegistrySource(*registry),
                         {"Amp", 400, 300, {dialAt(1, 100), dialAt(77, 200)}, nullptr});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().text(), "panelkit: \"Amp\" has no parameter 77");

  auto continuous = pk::New(params, pk::RegistrySource(*registry),
                            {"Amp", 400, 300, {selectorAt(1, 0, 0, 100)}, nullptr});
  ASSERT_FALSE(continuous.ok());
  EXPECT_EQ(continuous.error().text(), "panelkit: parameter \"Drive\" has no choices");

  auto named = selectorAt(1, 0, 0, 100);
  named->Choices = {"Off", "On"};
  EXPECT_TRUE(
      pk::New(params, pk::RegistrySource(*registry), {"Amp", 400, 300, {named}, nullptr}).ok());
}

TEST_F(WidgetTest, FlatDialPaintsItsValueArc) {
  build({"", 200, 200, {dialAt(1, 100)}, nullptr});
  panel::gfx::RGBA img(panel::gfx::Rectangle{{0, 0}, {200, 200}});
  auto pixel = [&](int x, int y) {
    const uint8_t* p = img.At(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The top of the 270° track, radius 40 and 8 units wide, lies at (100, 60).
  param(1).SetNormalized(0);
  panel->Paint(img, 1);
  EXPECT_EQ(pixel(2, 2), (std::vector<int>{0x1D, 0x1D, 0x1F}));
  EXPECT_EQ(pixel(100, 60), (std::vector<int>{0x3C, 0x3C, 0x41}));
  param(1).SetNormalized(1);
  panel->Paint(img, 1);
  EXPECT_EQ(pixel(100, 60), (std::vector<int>{0xF2, 0xA9, 0x3B}));
}

}  // namespace
}  // namespace panelkit_test
