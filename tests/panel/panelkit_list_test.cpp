// A drop-down's popup list: geometry, choosing by pointer and keys, dismissal and the reopen
// guard, and its painting.
#include <gtest/gtest.h>

#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

using ::testing::ElementsAre;

class ListTest : public PanelTest {
 protected:
  // A drop-down over the seven models, box (20, 20, 100, 24).
  void SetUp() override {
    auto c = std::make_shared<pk::Choice>();
    c->ID = 0;
    c->X = 20;
    c->Y = 20;
    c->W = 100;
    build({"Test", 400, 300, {c}, nullptr});
  }
  bool listOpen() const { return panel->ListWidth().has_value(); }
  bool list(native::EventKind kind, double x, double y) {
    return panel->ListEvent(pointer(kind, x, y));
  }
  bool listKey(native::Key key) { return panel->ListEvent(keyDown(key)); }
  // The middle of row i.
  static double rowY(int i) { return 4 + 24 * i + 12; }
};

TEST_F(ListTest, OpensBelowTheBoxWithARowPerName) {
  EXPECT_TRUE(click(60, 30));
  ASSERT_EQ(window.opened.size(), 1u);
  const auto& a = window.opened[0];
  EXPECT_EQ(a.x, 20);
  EXPECT_EQ(a.y, 46);
  EXPECT_EQ(a.h, 176) << "seven rows of 24 and 4 units above and below";
  EXPECT_GE(a.w, 100);
  EXPECT_EQ(panel->ListWidth(), a.w);
}

TEST_F(ListTest, ReleaseOnThePressedRowChooses) {
  click(60, 30);
  params->calls.clear();
  // The frame above the first row is no row.
  EXPECT_TRUE(list(native::EventPointerDown, 10, 2));
  EXPECT_TRUE(list(native::EventPointerUp, 10, 2));
  EXPECT_TRUE(listOpen());
  // Pressed on one row, released on another: nothing.
  list(native::EventPointerDown, 10, rowY(1));
  list(native::EventPointerUp, 10, rowY(3));
  EXPECT_TRUE(listOpen());
  EXPECT_TRUE(params->calls.empty());

  list(native::EventPointerDown, 10, rowY(2));
  list(native::EventPointerUp, 10, rowY(2));
  EXPECT_FALSE(listOpen());
  EXPECT_EQ(window.listsClosed, 1);
  EXPECT_EQ(normalized(0), 2.0 / 6);
  EXPECT_THAT(params->calls,
              ElementsAre("begin 0", "perform 0 " + heddle::formatG(2.0 / 6), "end 0"));
  EXPECT_FALSE(list(native::EventPointerMove, 10, rowY(1))) << "no list";
}

TEST_F(ListTest, KeysMoveTheHighlightAndChoose) {
  param(0).SetNormalized(5.0 / 6);
  click(60, 30);
  const int repaints = window.listInvalidations;
  EXPECT_TRUE(listKey(native::KeyDown));
  EXPECT_TRUE(listKey(native::KeyDown));  // stops at the last row
  EXPECT_EQ(window.listInvalidations, repaints + 2);
  EXPECT_TRUE(listKey(native::KeyEnter));
  EXPECT_EQ(normalized(0), 1.0);
  EXPECT_FALSE(listOpen());

  click(60, 30);
  EXPECT_TRUE(listKey(native::KeyHome));
  EXPECT_TRUE(listKey(native::KeyUp));
  EXPECT_FALSE(listKey(native::KeyPageDown));
  EXPECT_TRUE(listKey(native::KeySpace));
  EXPECT_EQ(normalized(0), 0.0);

  // The panel's own key presses go to the open list.
  later(1000);
  click(60, 30);
  EXPECT_TRUE(send(keyDown(native::KeyDown)));
  EXPECT_TRUE(send(keyDown(native::KeyEscape)));
  EXPECT_FALSE(listOpen());
  EXPECT_EQ(normalized(0), 0.0);
}

TEST_F(ListTest, HoverFollowsThePointer) {
  click(60, 30);
  const int repaints = window.listInvalidations;
  list(native::EventPointerMove, 10, rowY(4));
  list(native::EventPointerMove, 12, rowY(4));  // same row: no repaint
  list(native::EventPointerMove, 10, 1);        // no row: the highlight stays
  EXPECT_EQ(window.listInvalidations, repaints + 1);
  listKey(native::KeyEnter);
  EXPECT_EQ(normalized(0), 4.0 / 6);
}

TEST_F(ListTest, PressOutsideDismissesWithoutReopeningOnTheSameButton) {
  click(60, 30);
  EXPECT_TRUE(list(native::EventPointerDown, -5, 40));
  EXPECT_FALSE(listOpen());
  // The same press reaches the drop-down: not reopened within 250 ms.
  later(100);
  click(60, 30);
  EXPECT_FALSE(listOpen());
  EXPECT_EQ(window.opened.size(), 1u);
  later(250);
  click(60, 30);
  EXPECT_TRUE(listOpen());
  EXPECT_EQ(window.opened.size(), 2u);
}

TEST_F(ListTest, PressOnTheDropDownWhileOpenClosesIt) {
  click(60, 30);
  ASSERT_TRUE(listOpen());
  later(10);
  click(60, 30);
  EXPECT_FALSE(listOpen());
  EXPECT_EQ(window.opened.size(), 1u);
}

TEST_F(ListTest, RefusedPopupLeavesTheDropDownClosed) {
  window.grantList = false;
  click(60, 30);
  EXPECT_FALSE(listOpen());
  EXPECT_FALSE(list(native::EventPointerDown, 10, rowY(1)));
}

TEST_F(ListTest, LossOfThePopupClosesTheList) {
  for (native::EventKind kind : {native::EventCaptureLost, native::EventDestroyed}) {
    later(1000);
    click(60, 30);
    ASSERT_TRUE(listOpen());
    EXPECT_TRUE(panel->ListEvent(eventOf(kind)));
    EXPECT_FALSE(listOpen());
  }
  later(1000);
  click(60, 30);
  send(eventOf(native::EventFocusOut));
  EXPECT_FALSE(listOpen()) << "the editor lost focus";
}

TEST_F(ListTest, WheelTurnsTheDropDownButNotWhileOpen) {
  param(0).SetNormalized(3.0 / 6);
  send(wheelEvent(60, 30, -1));
  EXPECT_EQ(normalized(0), 4.0 / 6);
  click(60, 30);
  EXPECT_TRUE(send(wheelEvent(60, 30, -1)));
  EXPECT_EQ(normalized(0), 4.0 / 6);
}

TEST_F(ListTest, PaintMarksTheChosenRow) {
  param(0).SetNormalized(2.0 / 6);
  click(60, 30);
  const double width = *panel->ListWidth();
  panel::gfx::RGBA img(panel::gfx::Rectangle{{0, 0}, {int(std::ceil(width)), 176}});
  panel->PaintList(img, 1);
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
