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
  // Draws nothing and keeps a copy of the states, in the order of the layout's controls.
  void Paint(pixels::RgbaView, double, const std::vector<pk::State>& s,
             std::vector<pixels::Rect>*) override {
    states = s;
  }
  // True asks the panel for another repaint even if no widget changed.
  bool Tick() override { return animate; }
  std::vector<pk::State> states;
  bool animate = false;
};

class WidgetTest : public PanelTest {
 protected:
  // A dial on Drive at (100, 100), radius 40: knob within 44 units, value field (52, 144, 96, 20).
  void BuildDrive() {
    pk::Layout l{"Test", 400, 300, {DialAt(1, 100)}, nullptr};
    Build(std::move(l));
  }
  // Paints once and returns what the skin was given. The layout must have been built with skin_,
  // otherwise the states stay empty. The image may be smaller than the panel because this skin
  // touches no pixels.
  std::vector<pk::State> PaintStates() {
    pixels::RgbaImage img(pixels::Rect{{0, 0}, {64, 64}});
    panel_->Paint(img, 1);
    return skin_->states;
  }
  // Held by the test as well as by the layout, so that the states can be read after a paint.
  std::shared_ptr<RecordingSkin> skin_ = std::make_shared<RecordingSkin>();
};

TEST_F(WidgetTest, VerticalDragSweepsTheRangeOver200Units) {
  // Each case starts at 0.25 and adds travel / 200, or travel / 2000 with Shift: 100 units give
  // 0.25 + 0.5 = 0.75, or 0.25 + 0.05 = 0.30 with Shift. Results outside 0 to 1 are clamped.
  struct {
    // In units, upwards positive. Since y grows downwards, the move goes to 100 - travel.
    double travel;
    native::Modifiers mods;
    double want;
  } cases[] = {
      {100, 0, 0.75},                  // half the range
      {300, 0, 1.0},                   // stops at the top
      {100, native::kModShift, 0.30},  // ten times finer
      {-100, 0, 0.0},                  // downwards
  };
  for (const auto& c : cases) {
    // A new panel for each case. The clock stands still, so a second press on the same panel would
    // count as a double click and reset the value.
    BuildDrive();
    Param(1).SetNormalized(0.25);
    params_->calls.clear();
    Send(Pointer(native::kEventPointerDown, 100, 100));
    EXPECT_TRUE(Send(Pointer(native::kEventPointerMove, 130, 100 - c.travel, c.mods)));
    // The release carries no Shift, even in the fine case. It must not work out the value again at
    // full speed, or 0.30 would jump to 0.75.
    EXPECT_TRUE(Send(Pointer(native::kEventPointerUp, 130, 100 - c.travel)));
    EXPECT_NEAR(Normalized(1), c.want, 1e-12) << c.travel;
    // One begin, one perform for the single move, and one end.
    ASSERT_EQ(params_->calls.size(), 3u) << c.travel;
    EXPECT_EQ(params_->calls.front(), "begin 1");
    EXPECT_EQ(params_->calls.back(), "end 1");
  }
}

TEST_F(WidgetTest, HorizontalMotionIsIgnoredAndReleaseEndsTheGesture) {
  BuildDrive();
  Param(1).SetNormalized(0.5);
  Send(Pointer(native::kEventPointerDown, 100, 100));
  EXPECT_EQ(window_.captures, 1);
  Send(Pointer(native::kEventPointerMove, 180, 100));
  EXPECT_EQ(Normalized(1), 0.5);
  Send(Pointer(native::kEventPointerUp, 180, 100));
  // The gesture starts with the press, not with the first change, so a drag that changes nothing
  // still gives a begin and an end without a perform.
  EXPECT_THAT(params_->calls, ElementsAre("begin 1", "end 1"));
  EXPECT_EQ(window_.releases, 1);
  // Nothing is held any more.
  EXPECT_FALSE(Send(Pointer(native::kEventPointerMove, 100, 0)));
  EXPECT_FALSE(Send(Pointer(native::kEventPointerUp, 100, 0)));
}

TEST_F(WidgetTest, SteppedDialEditsOnlyWhenTheSnappedValueChanges) {
  Build({"Test", 400, 300, {DialAt(11, 100)}, nullptr});
  Send(Pointer(native::kEventPointerDown, 100, 100));
  // 10 units is 0.05 of the range: still rounds to step 0.
  Send(Pointer(native::kEventPointerMove, 100, 90));
  EXPECT_THAT(params_->calls, ElementsAre("begin 11"));
  // 30 units in all: 0.15, the nearest sixth is 1/6.
  Send(Pointer(native::kEventPointerMove, 100, 70));
  // 31 units in all make 0.155, still nearest to 1/6, so no second perform is logged.
  Send(Pointer(native::kEventPointerMove, 100, 69));
  Send(Pointer(native::kEventPointerUp, 100, 69));
  EXPECT_THAT(params_->calls,
              ElementsAre("begin 11", "perform 11 " + heddle::FormatG(1.0 / 6), "end 11"));
}

TEST_F(WidgetTest, DoubleClickOnTheKnobResetsToTheDefault) {
  BuildDrive();
  Param(1).SetNormalized(0.2);
  Click(100, 100);
  // Within the time a double click allows; the test below shows 401 ms to be too long.
  Later(300);
  params_->calls.clear();
  // Need not hit the same spot: 3 units off in each direction still counts.
  Click(103, 97);
  EXPECT_EQ(Normalized(1), 0.5);  // Drive's default plain 5 of 0..10
  EXPECT_THAT(params_->calls, ElementsAre("begin 1", "perform 1 0.5", "end 1"));

  // A third quick press starts a drag instead.
  Param(1).SetNormalized(0.2);
  // The reset used up both presses, so the next one has no partner and counts as a first press
  // again, however quickly it follows.
  params_->calls.clear();
  const int captures = window_.captures;
  Later(100);
  Click(100, 100);
  EXPECT_EQ(Normalized(1), 0.2);
  EXPECT_EQ(window_.captures, captures + 1);
  // A drag without motion; a second reset would have logged a perform.
  EXPECT_THAT(params_->calls, ElementsAre("begin 1", "end 1"));
}

TEST_F(WidgetTest, DoubleClickNeedsTimeDistanceAndNoDragBetween) {
  BuildDrive();
  Param(1).SetNormalized(0.2);
  Click(100, 100);
  Later(401);
  Click(100, 100);
  EXPECT_EQ(Normalized(1), 0.2) << "too slow";
  // Long enough that the next click starts a new pair instead of joining the last one.
  Later(500);
  Click(100, 100);
  Later(100);
  Click(105, 100);
  EXPECT_EQ(Normalized(1), 0.2) << "too far";

  Later(500);
  Send(Pointer(native::kEventPointerDown, 100, 100));
  Send(Pointer(native::kEventPointerMove, 100, 90));
  Send(Pointer(native::kEventPointerUp, 100, 90));
  const double dragged = Normalized(1);
  // 10 units up add 10 / 200 = 0.05 to the 0.2 from before.
  EXPECT_NEAR(dragged, 0.25, 1e-12);
  Later(100);
  Click(100, 100);
  // Compared exactly, since a click that resets nothing must not write the value at all.
  EXPECT_EQ(Normalized(1), dragged) << "a drag between the presses";

  // The platform's own click count decides too.
  native::Event second = Pointer(native::kEventPointerDown, 100, 100);
  second.clicks = 2;
  // Far too late for the panel's own timing, so only the click count of 2 can cause the reset.
  Later(5000);
  Send(second);
  Send(Pointer(native::kEventPointerUp, 100, 100));
  EXPECT_EQ(Normalized(1), 0.5);
}

TEST_F(WidgetTest, WheelTurnsContinuousDialsByOnePercent) {
  BuildDrive();
  Param(1).SetNormalized(0.5);
  EXPECT_TRUE(Send(WheelEvent(100, 100, 1)));
  EXPECT_NEAR(Normalized(1), 0.51, 1e-12);
  // Two notches in one event: 0.51 - 0.02 = 0.49.
  EXPECT_TRUE(Send(WheelEvent(100, 100, -2)));
  EXPECT_NEAR(Normalized(1), 0.49, 1e-12);
  // Shift makes the step ten times finer, 0.001 instead of 0.01.
  EXPECT_TRUE(Send(WheelEvent(100, 100, 1, 0, native::kModShift)));
  EXPECT_NEAR(Normalized(1), 0.491, 1e-12);
  // Shift turns a horizontal wheel into a vertical one, left being up.
  EXPECT_TRUE(Send(WheelEvent(100, 100, 0, -1, native::kModShift)));
  EXPECT_NEAR(Normalized(1), 0.492, 1e-12);
  EXPECT_FALSE(Send(WheelEvent(300, 250, 1))) << "over no widget";
  // One gesture per notch.
  EXPECT_EQ(params_->calls.size(), 12u);
}

TEST_F(WidgetTest, WheelOverSelectorCarriesHalfNotches) {
  Build({"Test", 400, 300, {SelectorAt(0, 10, 10, 350)}, nullptr});
  Param(0).SetNormalized(3.0 / 6);
  // Half a notch is kept, not rounded away or applied. The second half completes it and moves one
  // choice.
  EXPECT_TRUE(Send(WheelEvent(100, 20, 0.5)));
  EXPECT_EQ(Normalized(0), 3.0 / 6);
  EXPECT_TRUE(Send(WheelEvent(100, 20, 0.5)));
  EXPECT_EQ(Normalized(0), 2.0 / 6) << "upwards selects the previous choice";
  Send(WheelEvent(100, 20, -1));
  Send(WheelEvent(100, 20, -1));
  // Two full notches down from 2 / 6.
  EXPECT_EQ(Normalized(0), 4.0 / 6);
}

TEST_F(WidgetTest, SelectorSegmentsAndGeneratedNames) {
  Build({"Test", 400, 300, {SelectorAt(0, 10, 10, 350)}, nullptr});
  // Seven segments of 50 units: x 170 is in segment 3.
  Click(170, 20);
  // (170 - 10) / 50 = 3.2, so segment 3.
  EXPECT_EQ(Normalized(0), 3.0 / 6);
  // Near the far corner of the box, which spans x 10 to 360 and y 10 to 34; still in the last
  // segment.
  Click(359, 33);
  EXPECT_EQ(Normalized(0), 1.0);
  EXPECT_THAT(params_->calls,
              ElementsAre("begin 0", "perform 0 0.5", "end 0", "begin 0", "perform 0 1", "end 0"));
  // A click on the selected segment writes nothing.
  params_->calls.clear();
  // Also in the last segment, which is already selected.
  Click(355, 20);
  EXPECT_TRUE(params_->calls.empty());
  // The lower edge, 10 + 24, no longer belongs to the box.
  EXPECT_FALSE(Click(359, 34)) << "below the 24-unit box";
}

TEST_F(WidgetTest, TabSkipsReadOnlyWidgetsAndBackTabStartsAtTheEnd) {
  // The dial on parameter 12 shows an output and so is read-only. It comes first in the layout,
  // where a plain walk through the controls would stop at once.
  auto l = pk::Layout{
      "Test", 400, 300, {DialAt(12, 50), DialAt(1, 150), SelectorAt(0, 10, 200, 350)}, skin_};
  Build(std::move(l));
  // Paints anew on each call and collects the ids of all focused widgets, so two with focus at
  // once would show as well.
  auto focused = [&] {
    std::vector<uint32_t> ids;
    for (const auto& s : PaintStates()) {
      if (s.focused) ids.push_back(s.id);
    }
    return ids;
  };
  EXPECT_TRUE(focused().empty());
  EXPECT_TRUE(Send(KeyDown(native::kKeyTab)));
  EXPECT_THAT(focused(), ElementsAre(1u));
  EXPECT_TRUE(Send(KeyDown(native::kKeyTab)));
  EXPECT_THAT(focused(), ElementsAre(0u));
  EXPECT_TRUE(Send(KeyDown(native::kKeyTab)));
  EXPECT_THAT(focused(), ElementsAre(1u)) << "wraps past the read-only meter";
  // States keep the layout's order, so index 0 is the dial on the output.
  EXPECT_TRUE(PaintStates()[0].disabled);

  // Drops the focus, so the next step backwards has no starting point and begins at the last
  // widget.
  Send(EventOf(native::kEventFocusOut));
  EXPECT_TRUE(focused().empty());
  EXPECT_TRUE(Send(KeyDown(native::kKeyTab, native::kModShift)));
  EXPECT_THAT(focused(), ElementsAre(0u));
  Send(EventOf(native::kEventFocusOut));
  // The same step without a modifier, for platforms that report Shift+Tab as a key of its own.
  EXPECT_TRUE(Send(KeyDown(native::kKeyBackTab)));
  EXPECT_THAT(focused(), ElementsAre(0u));
}

TEST_F(WidgetTest, ValueKeysOnAFocusedDial) {
  BuildDrive();
  EXPECT_FALSE(Send(KeyDown(native::kKeyUp))) << "nothing focused";
  Send(KeyDown(native::kKeyTab));
  Param(1).SetNormalized(0.5);
  // The steps build on each other, each starting from the value the one before left: 0.5, 0.51,
  // 0.52, 0.51, then 0.509 by a fine step. Page keys move by 0.1; Home and End jump to the limits.
  struct {
    native::Key key;
    native::Modifiers mods;
    double want;
  } steps[] = {
      {native::kKeyUp, 0, 0.51},      {native::kKeyRight, 0, 0.52},
      {native::kKeyDown, 0, 0.51},    {native::kKeyLeft, native::kModShift, 0.509},
      {native::kKeyPageUp, 0, 0.609}, {native::kKeyPageDown, 0, 0.509},
      {native::kKeyHome, 0, 0},       {native::kKeyEnd, 0, 1},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(Send(KeyDown(s.key, s.mods))) << int(s.key);
    EXPECT_NEAR(Normalized(1), s.want, 1e-12) << int(s.key);
  }
  // With Control held the arrow is not the panel's, and the value stays.
  EXPECT_FALSE(Send(KeyDown(native::kKeyUp, native::kModControl)));
  EXPECT_FALSE(Send(KeyDown(native::kKeySpace, 0, ' '))) << "a dial has a value field";
  EXPECT_EQ(Normalized(1), 1);
}

// Arrows stop at neither surprise nor wrap here; only Space and Enter are sent as "next" keys.
// Unlike on a dial, Up goes back by one choice, since the choices count from the first.
TEST_F(WidgetTest, SelectorKeysStepAndSpaceWraps) {
  Build({"Test", 400, 300, {SelectorAt(0, 10, 10, 350)}, nullptr});
  Send(KeyDown(native::kKeyTab));
  Param(0).SetNormalized(5.0 / 6);
  Send(KeyDown(native::kKeyRight));
  EXPECT_EQ(Normalized(0), 1.0) << "Right selects the next choice";
  Send(KeyDown(native::kKeySpace, 0, ' '));
  EXPECT_EQ(Normalized(0), 0.0) << "Space wraps to the first";
  Send(KeyDown(native::kKeyEnter));
  EXPECT_EQ(Normalized(0), 1.0 / 6);
  Send(KeyDown(native::kKeyUp));
  EXPECT_EQ(Normalized(0), 0.0);
  // Focus from a click: Space is not taken.
  Click(60, 20);
  // The click selected segment 1 and gave the focus, but only focus gained by the keyboard makes
  // the selector take Space.
  EXPECT_FALSE(Send(KeyDown(native::kKeySpace, 0, ' ')));
}

TEST_F(WidgetTest, HeldArrowRepeatsAfter400msThenEvery50ms) {
  auto field = std::make_shared<pk::NumberField>();
  field->id = 9;
  field->x = 100;
  field->y = 100;
  field->w = 120;
  Build({"Test", 400, 300, {field}, nullptr});
  const double start = Normalized(9);
  // Counts steps of 0.01 since the start. Rounding hides the small errors that repeated additions
  // leave.
  auto steps = [&] { return std::lround((Normalized(9) - start) * 100); };
  Send(Pointer(native::kEventPointerDown, 210, 110));  // the plus arrow
  // The press itself makes the first step, before any Tick.
  EXPECT_EQ(steps(), 1);
  // One millisecond short of the first repeat. The clock alone repeats nothing; the Tick after it
  // decides.
  Later(399);
  panel_->Tick();
  EXPECT_EQ(steps(), 1);
  Later(1);
  panel_->Tick();
  EXPECT_EQ(steps(), 2);
  // The same check for the shorter interval: 49 ms is too early, 50 ms is enough.
  Later(49);
  panel_->Tick();
  EXPECT_EQ(steps(), 2);
  Later(1);
  panel_->Tick();
  EXPECT_EQ(steps(), 3);
  Send(Pointer(native::kEventPointerUp, 210, 110));
  // A full interval after the release, to show that the repeat has ended.
  Later(50);
  panel_->Tick();
  EXPECT_EQ(steps(), 3);
  // One gesture around the whole hold.
  EXPECT_EQ(params_->calls.front(), "begin 9");
  EXPECT_EQ(params_->calls.back(), "end 9");
  // A begin, three performs and an end.
  EXPECT_EQ(params_->calls.size(), 5u);

  Send(Pointer(native::kEventPointerDown, 105, 110));  // the minus arrow
  Send(Pointer(native::kEventPointerUp, 105, 110));
  EXPECT_EQ(steps(), 2);
}

TEST_F(WidgetTest, TickInvalidatesOnlyWhenALookChanged) {
  Build({"Test", 400, 300, {DialAt(1, 100)}, skin_});
  // Forgets the requests made while building and attaching.
  window_.invalidations = 0;
  panel_->Tick();
  EXPECT_EQ(window_.invalidations, 1) << "nothing painted since attaching";
  PaintStates();
  // Nothing differs from the states painted last, so no new request.
  panel_->Tick();
  EXPECT_EQ(window_.invalidations, 1);
  // Written past the panel, without any event. Only the comparison that Tick makes with the last
  // painted look can find it.
  Param(1).SetNormalized(0.9);  // automation from the host
  panel_->Tick();
  EXPECT_EQ(window_.invalidations, 2);
  // Painting makes the new look the one to compare with; the Tick below is quiet again for that
  // reason.
  const auto states = PaintStates();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].value, 0.9);
  EXPECT_EQ(states[0].text, "9.00");
  panel_->Tick();
  EXPECT_EQ(window_.invalidations, 2);
  // No widget changed, but a skin in motion gets its repaint all the same.
  skin_->animate = true;
  panel_->Tick();
  EXPECT_EQ(window_.invalidations, 3);
}

TEST_F(WidgetTest, StatesCarryDisplayedValueAndText) {
  auto d = DialAt(5, 100);
  // Without a value function the formatter receives the normalized value, which FrequencyText
  // turns into hertz.
  d->format = [this](double v) { return FrequencyText(Param(5), v); };
  auto s = SelectorAt(0, 10, 200, 350);
  // Maps the normalized value before it is shown: 4 / 6 becomes 1.0, and it is this 1.0 that the
  // formatter below receives and names "HIGH".
  s->value = [](double n) { return n < 0.5 ? 0.0 : 1.0; };
  s->format = [](double v) { return v > 0.5 ? std::string("HIGH") : std::string("LOW"); };
  Build({"Test", 400, 300, {d, s}, skin_});
  Param(5).SetNormalized(Param(5).Normalize(565));
  Param(0).SetNormalized(4.0 / 6);
  const auto states = PaintStates();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].id, 5u);
  EXPECT_EQ(states[0].text, "565 Hz");
  EXPECT_EQ(states[1].id, 0u);
  EXPECT_EQ(states[1].value, 1.0);
  EXPECT_EQ(states[1].text, "HIGH");
  EXPECT_FALSE(states[0].typing);
  Click(100, 154);  // the dial's value text
  const auto typing = PaintStates();
  EXPECT_TRUE(typing[0].typing);
  EXPECT_TRUE(typing[0].focused);
  EXPECT_FALSE(typing[1].typing);
}

TEST_F(WidgetTest, RefusedGestureOrCaptureStartsNoDrag) {
  BuildDrive();
  params_->refuse_begin = true;
  Send(Pointer(native::kEventPointerDown, 100, 100));
  // The gesture comes first and the capture second, so a refused begin means that no capture is
  // requested.
  EXPECT_EQ(window_.captures, 0);
  EXPECT_FALSE(Send(Pointer(native::kEventPointerMove, 100, 0)));
  EXPECT_EQ(Normalized(1), 0.5);

  params_->refuse_begin = false;
  window_.grant_capture = false;
  // Keeps the next press from counting as the second half of a double click.
  Later(1000);
  Send(Pointer(native::kEventPointerDown, 100, 100));
  EXPECT_FALSE(Send(Pointer(native::kEventPointerMove, 100, 0)));
  // The gesture had begun when the capture was refused, so it is closed at once; the host must not
  // be left with an open edit. The first, refused attempt logged nothing.
  EXPECT_THAT(params_->calls, ElementsAre("begin 1", "end 1"));
}

TEST_F(WidgetTest, FocusLossAndDetachEndTheDrag) {
  BuildDrive();
  Send(Pointer(native::kEventPointerDown, 100, 100));
  Send(Pointer(native::kEventPointerMove, 100, 90));
  // Ends the drag, yet reports the event as not taken.
  EXPECT_FALSE(Send(EventOf(native::kEventFocusOut)));
  EXPECT_EQ(params_->calls.back(), "end 1");
  EXPECT_FALSE(Send(Pointer(native::kEventPointerMove, 100, 50)));

  Later(1000);
  Send(Pointer(native::kEventPointerDown, 100, 100));
  // Called in the middle of a drag. The open gesture has to be ended while the panel can still
  // reach the host.
  panel_->Detach();
  EXPECT_EQ(params_->calls.back(), "end 1");
  EXPECT_FALSE(Send(Pointer(native::kEventPointerDown, 100, 100))) << "detached";
  EXPECT_FALSE(Send(WheelEvent(100, 100, 1)));
}

TEST_F(WidgetTest, EditHookReceivesEditsInsteadOfTheHost) {
  auto d = DialAt(1, 100);
  std::vector<double> edits;
  // Takes the place of the whole gesture, so neither begin nor end reaches the host. It only notes
  // the value and leaves the parameter alone.
  d->edit = [&](double v) { edits.push_back(v); };
  Build({"Test", 400, 300, {d}, nullptr});
  Send(WheelEvent(100, 100, 1));
  Send(Pointer(native::kEventPointerDown, 100, 100));
  Send(Pointer(native::kEventPointerMove, 100, 80));
  Send(Pointer(native::kEventPointerUp, 100, 80));
  EXPECT_TRUE(params_->calls.empty());
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_NEAR(edits[0], 0.51, 1e-12);
  // The parameter still stands at 0.5, as the hook did not store the 0.51. The drag of 20 units
  // therefore gives 0.5 + 0.1 = 0.6.
  EXPECT_NEAR(edits[1], 0.6, 1e-12);
}

TEST_F(WidgetTest, DisabledWidgetsAreNotHit) {
  auto d = DialAt(1, 100);
  bool enabled = false;
  // Asked anew as events arrive, so flipping the variable works without building the panel again.
  // The variable must outlive the panel's use of it.
  d->enabled = [&] { return enabled; };
  Build({"Test", 400, 300, {d}, nullptr});
  EXPECT_FALSE(Click(100, 100));
  EXPECT_FALSE(Send(WheelEvent(100, 100, 1)));
  enabled = true;
  EXPECT_TRUE(Send(WheelEvent(100, 100, 1)));
}

TEST_F(WidgetTest, LayoutErrorsNameTitleAndParameter) {
  // Calls BuildPanel directly, because the fixture's Build would fail the test on a refused
  // layout.
  auto unknown = pk::BuildPanel(params_, pk::RegistrySource(*registry_),
                                {"Amp", 400, 300, {DialAt(1, 100), DialAt(77, 200)}, nullptr});
  ASSERT_FALSE(unknown.Ok());
  EXPECT_EQ(unknown.error().Text(), "panelkit: \"Amp\" has no parameter 77");

  // Drive is continuous and has no list of options from which a selector could take its segments.
  auto continuous = pk::BuildPanel(params_, pk::RegistrySource(*registry_),
                                   {"Amp", 400, 300, {SelectorAt(1, 0, 0, 100)}, nullptr});
  ASSERT_FALSE(continuous.Ok());
  EXPECT_EQ(continuous.error().Text(), "panelkit: parameter \"Drive\" has no choices");

  auto named = SelectorAt(1, 0, 0, 100);
  // Names given by the layout stand in for the missing options, so the same parameter is now
  // accepted.
  named->choices = {"Off", "On"};
  EXPECT_TRUE(
      pk::BuildPanel(params_, pk::RegistrySource(*registry_), {"Amp", 400, 300, {named}, nullptr})
          .Ok());
}

}  // namespace
}  // namespace panelkit_test
