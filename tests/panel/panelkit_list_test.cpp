// A drop-down's popup list: geometry, choosing by pointer and keys, dismissal and the reopen
// guard, and its painting.
#include <gtest/gtest.h>

#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

using ::testing::ElementsAre;

// Events take two routes here: Click and Send go to the panel in its own coordinates, List and
// ListKey go to the popup, whose origin is the top left corner of the list.
class ListTest : public PanelTest {
 protected:
  // A drop-down over the seven models, box (20, 20, 100, 24).
  void SetUp() override {
    auto c = std::make_shared<pk::Choice>();
    c->id = 0;
    c->x = 20;
    c->y = 20;
    c->w = 100;
    Build({"Test", 400, 300, {c}, nullptr});
  }
  // The panel reports a width only while a list is open, which makes it the test for being open.
  bool ListOpen() const { return panel_->ListWidth().has_value(); }
  // True when an open list took the event, even if nothing was chosen; false when there is no
  // list.
  bool List(native::EventKind kind, double x, double y) {
    return panel_->ListEvent(Pointer(kind, x, y));
  }
  bool ListKey(native::Key key) { return panel_->ListEvent(KeyDown(key)); }
  // The middle of row i.
  static double RowY(int i) { return 4 + 24 * i + 12; }
};

TEST_F(ListTest, OpensBelowTheBoxWithARowPerName) {
  EXPECT_TRUE(Click(60, 30));
  ASSERT_EQ(window_.opened.size(), 1u);
  const auto& a = window_.opened[0];
  EXPECT_EQ(a.x, 20);
  // The box ends at 20 + 24 = 44, and the list starts 2 units below it.
  EXPECT_EQ(a.y, 46);
  EXPECT_EQ(a.h, 176) << "seven rows of 24 and 4 units above and below";
  // Only a lower bound, the width of the box.
  EXPECT_GE(a.w, 100);
  EXPECT_EQ(panel_->ListWidth(), a.w);
}

TEST_F(ListTest, ReleaseOnThePressedRowChooses) {
  Click(60, 30);
  // From here on the log holds only what the open list does.
  params_->calls.clear();
  // The frame above the first row is no row.
  EXPECT_TRUE(List(native::kEventPointerDown, 10, 2));
  EXPECT_TRUE(List(native::kEventPointerUp, 10, 2));
  EXPECT_TRUE(ListOpen());
  // Pressed on one row, released on another: nothing.
  List(native::kEventPointerDown, 10, RowY(1));
  // Press and release must agree on the row, so sliding off a row before letting go is a way to
  // change one's mind.
  List(native::kEventPointerUp, 10, RowY(3));
  EXPECT_TRUE(ListOpen());
  EXPECT_TRUE(params_->calls.empty());

  List(native::kEventPointerDown, 10, RowY(2));
  List(native::kEventPointerUp, 10, RowY(2));
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(window_.lists_closed, 1);
  // Rows count from 0, so row 2 of seven is 2 / 6.
  EXPECT_EQ(Normalized(0), 2.0 / 6);
  EXPECT_THAT(params_->calls,
              ElementsAre("begin 0", "perform 0 " + heddle::FormatG(2.0 / 6), "end 0"));
  EXPECT_FALSE(List(native::kEventPointerMove, 10, RowY(1))) << "no list";
}

TEST_F(ListTest, KeysMoveTheHighlightAndChoose) {
  // Row 5 is the last but one: the first Down reaches row 6 and the second has nowhere to go.
  Param(0).SetNormalized(5.0 / 6);
  Click(60, 30);
  const int repaints = window_.list_invalidations;
  EXPECT_TRUE(ListKey(native::kKeyDown));
  EXPECT_TRUE(ListKey(native::kKeyDown));  // stops at the last row
  // The second Down asks for a repaint too, although the highlight did not move.
  EXPECT_EQ(window_.list_invalidations, repaints + 2);
  EXPECT_TRUE(ListKey(native::kKeyEnter));
  EXPECT_EQ(Normalized(0), 1.0);
  EXPECT_FALSE(ListOpen());

  // Opens without any Later in between: a list closed by a choice does not block the next click,
  // unlike one dismissed by a press outside.
  Click(60, 30);
  EXPECT_TRUE(ListKey(native::kKeyHome));
  // Already on the first row, and Up does not wrap to the last; the value 0.0 below shows it.
  EXPECT_TRUE(ListKey(native::kKeyUp));
  // The list leaves this key alone, and the highlight stays on row 0.
  EXPECT_FALSE(ListKey(native::kKeyPageDown));
  EXPECT_TRUE(ListKey(native::kKeySpace));
  EXPECT_EQ(Normalized(0), 0.0);

  // The panel's own key presses go to the open list.
  Later(1000);
  Click(60, 30);
  // Sent to the panel, not to the popup. It moves the highlight to row 1, so the unchanged 0.0
  // below proves that Escape closes without choosing.
  EXPECT_TRUE(Send(KeyDown(native::kKeyDown)));
  EXPECT_TRUE(Send(KeyDown(native::kKeyEscape)));
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(Normalized(0), 0.0);
}

TEST_F(ListTest, HoverFollowsThePointer) {
  Click(60, 30);
  const int repaints = window_.list_invalidations;
  List(native::kEventPointerMove, 10, RowY(4));
  List(native::kEventPointerMove, 12, RowY(4));  // same row: no repaint
  List(native::kEventPointerMove, 10, 1);        // no row: the highlight stays
  // Three moves, one repaint: only the first one changed the highlighted row.
  EXPECT_EQ(window_.list_invalidations, repaints + 1);
  // Pointer and keys share one highlight, so Enter chooses the row last hovered.
  ListKey(native::kKeyEnter);
  EXPECT_EQ(Normalized(0), 4.0 / 6);
}

TEST_F(ListTest, PressOutsideDismissesWithoutReopeningOnTheSameButton) {
  Click(60, 30);
  // The popup receives presses outside its own area; x -5 lies left of it. The press is taken and
  // closes the list.
  EXPECT_TRUE(List(native::kEventPointerDown, -5, 40));
  EXPECT_FALSE(ListOpen());
  // The same press reaches the drop-down: not reopened within 250 ms.
  Later(100);
  Click(60, 30);
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(window_.opened.size(), 1u);
  // Now 350 ms after the dismissal, past the guard.
  Later(250);
  Click(60, 30);
  EXPECT_TRUE(ListOpen());
  EXPECT_EQ(window_.opened.size(), 2u);
}

TEST_F(ListTest, PressOnTheDropDownWhileOpenClosesIt) {
  Click(60, 30);
  ASSERT_TRUE(ListOpen());
  // The press goes to the panel this time, not to the popup. It must close the list and not open a
  // second one, hence still one entry in opened.
  Later(10);
  Click(60, 30);
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(window_.opened.size(), 1u);
}

TEST_F(ListTest, RefusedPopupLeavesTheDropDownClosed) {
  // Has to be set before the click, because the panel asks for the popup during the press.
  window_.grant_list = false;
  Click(60, 30);
  EXPECT_FALSE(ListOpen());
  // A refused popup must leave no half-open list that would still take events.
  EXPECT_FALSE(List(native::kEventPointerDown, 10, RowY(1)));
}

TEST_F(ListTest, LossOfThePopupClosesTheList) {
  for (native::EventKind kind : {native::kEventCaptureLost, native::kEventDestroyed}) {
    // Keeps the rounds apart, so that neither the reopen guard nor a double click plays into the
    // next one.
    Later(1000);
    Click(60, 30);
    ASSERT_TRUE(ListOpen());
    EXPECT_TRUE(panel_->ListEvent(EventOf(kind)));
    EXPECT_FALSE(ListOpen());
  }
  Later(1000);
  Click(60, 30);
  // This one reaches the panel's own window; the popup itself gets no event.
  Send(EventOf(native::kEventFocusOut));
  EXPECT_FALSE(ListOpen()) << "the editor lost focus";
}

TEST_F(ListTest, WheelTurnsTheDropDownButNotWhileOpen) {
  Param(0).SetNormalized(3.0 / 6);
  // Downwards is the next choice: from 3 / 6 to 4 / 6.
  Send(WheelEvent(60, 30, -1));
  EXPECT_EQ(Normalized(0), 4.0 / 6);
  Click(60, 30);
  // The event is still taken, so it does not travel on to whatever lies behind, but the value
  // stays.
  EXPECT_TRUE(Send(WheelEvent(60, 30, -1)));
  EXPECT_EQ(Normalized(0), 4.0 / 6);
}

TEST_F(ListTest, PaintMarksTheChosenRow) {
  Param(0).SetNormalized(2.0 / 6);
  Click(60, 30);
  const double width = *panel_->ListWidth();
  // The width may be a fraction, so the image is rounded up to hold the last partial column; 176
  // is the list's height at scale 1.
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {int(std::ceil(width)), 176}});
  panel_->PaintList(img, 1);
  auto rgb = [&](int x, int y) {
    const uint8_t* p = img.At(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(0, 100), (std::vector<int>{0x43, 0x43, 0x48})) << "frame";
  EXPECT_EQ(rgb(2, 100), (std::vector<int>{0x1D, 0x1D, 0x1F})) << "ground";
  // Row 2 is chosen and highlighted: a dot at (14, 64) on the hover ground.
  EXPECT_EQ(rgb(14, 64), (std::vector<int>{0xF2, 0xA9, 0x3B}));
  EXPECT_EQ(rgb(8, 64), (std::vector<int>{0x32, 0x32, 0x36}));
  EXPECT_EQ(rgb(8, 40), (std::vector<int>{0x1D, 0x1D, 0x1F})) << "row 1 is plain";
}

}  // namespace
}  // namespace panelkit_test
