#include "panel/panelkit/theme.h"

#include <gtest/gtest.h>

namespace panel::panelkit {
namespace {

TEST(Theme, ColoursFromTheirNumbers) {
  EXPECT_EQ(colorBody, (Color{50, 50, 54, 255}));
  EXPECT_EQ(colorBorder, (Color{67, 67, 72, 255}));
  EXPECT_EQ(colorAccent, (Color{0xF2, 0xA9, 0x3B, 255}));
  EXPECT_EQ(focusColor, rgb(0x9D7130));
}

TEST(Theme, MixRoundsEachChannelAndIsOpaque) {
  struct Case {
    Color a, b;
    double t;
    Color want;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {255, 255, 255, 0}, 0.5, {128, 128, 128, 255}},  // 127.5 + 0.5
      {{10, 200, 7, 9}, {20, 100, 7, 9}, 0, {10, 200, 7, 255}},
      {{10, 200, 7, 9}, {20, 100, 7, 9}, 1, {20, 100, 7, 255}},
      {{50, 50, 54, 255}, {242, 169, 59, 255}, 0.45, {136, 104, 56, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(mix(c.a, c.b, c.t), c.want);
}

TEST(Theme, InkQuietensDisabledWidgets) {
  EXPECT_EQ(ink(true, colorText), colorQuiet);
  EXPECT_EQ(ink(false, colorText), colorText);
}

}  // namespace
}  // namespace panel::panelkit
