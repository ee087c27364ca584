/*
 * Checks the text written into Turtle files: numbers must survive a round trip and strings must be
 * escaped.
 */
#include "formats/lv2/turtle.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>

namespace {

TEST(Lv2Turtle, DecimalsReadBackAsTheSameFloat) {
  for (const float v :
       {0.0f, -75.0f, 3.9f, 43.5f, 20000.0f, 1e-7f, -1e-30f, 0.1f, FLT_MAX, FLT_MIN, 16777217.0f}) {
    const std::string text = lv2::wrapper::Decimal(v);
    EXPECT_NE(text.find('.'), std::string::npos) << text << ": a Turtle decimal has a point";
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  EXPECT_EQ(lv2::wrapper::Decimal(3.9f), "3.9");
  EXPECT_EQ(lv2::wrapper::Decimal(-75), "-75.0");
}

TEST(Lv2Turtle, StringsEscapeQuotesBackslashesAndNewlines) {
  EXPECT_EQ(lv2::wrapper::Quoted("MB 1\""), "\"MB 1\\\"\"");
  // Angle brackets need no escape inside a quoted string.
  EXPECT_EQ(lv2::wrapper::Quoted("S <> H"), "\"S <> H\"");
  EXPECT_EQ(lv2::wrapper::Quoted("a\\b\nc"), "\"a\\\\b\\nc\"");
}

}  // namespace
