/*
 * Pins the theme's colour constants to literal values and checks the two helpers that derive
 * colours, Mix and Ink.
 */
#include "panel/panelkit/theme.h"

#include <gtest/gtest.h>

namespace panel::panelkit {
namespace {

TEST(Theme, ColoursFromTheirNumbers) {
  EXPECT_EQ(kColorBody, (Color{50, 50, 54, 255}));
  EXPECT_EQ(kColorBorder, (Color{67, 67, 72, 255}));
  EXPECT_EQ(kColorAccent, (Color{0xF2, 0xA9, 0x3B, 255}));
  EXPECT_EQ(kFocusColor, Rgb(0x9D7130));
}

TEST(Theme, MixRoundsEachChannelAndIsOpaque) {
  struct Case {
    Color a, b;
    double t;
    Color want;
  };
  // In the last case red is 50 + 192 · 0.45 = 136.4, giving 136, and green 50 + 119 · 0.45 =
  // 103.55, giving 104. Input alphas are ignored.
  const Case cases[] = {
      {{0, 0, 0, 0}, {255, 255, 255, 0}, 0.5, {128, 128, 128, 255}},  // 127.5 + 0.5
      {{10, 200, 7, 9}, {20, 100, 7, 9}, 0, {10, 200, 7, 255}},
      {{10, 200, 7, 9}, {20, 100, 7, 9}, 1, {20, 100, 7, 255}},
      {{50, 50, 54, 255}, {242, 169, 59, 255}, 0.45, {136, 104, 56, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(Mix(c.a, c.b, c.t), c.want);
}

TEST(Theme, InkQuietensDisabledWidgets) {
  EXPECT_EQ(Ink(true, kColorText), kColorQuiet);
  EXPECT_EQ(Ink(false, kColorText), kColorText);
}

}  // namespace
}  // namespace panel::panelkit
