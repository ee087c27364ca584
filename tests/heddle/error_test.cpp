/*
 * Checks how errors wrap, match and print, and the formatter that builds their messages. A cause
 * given to %w stays reachable through Is across two levels, while %v copies only its text.
 */
#include "heddle/core/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace heddle {
namespace {

TEST(Error, WrapKeepsCauseReachable) {
  Error inner = Error::OfKind(ErrorKind::kShortRead);
  Error mid = Errorf("read parameter count: %w", inner);
  Error outer = Errorf("set state: %w", mid);
  EXPECT_EQ(outer.Text(), "set state: read parameter count: short read");
  EXPECT_TRUE(outer.Is(ErrorKind::kShortRead));
  EXPECT_TRUE(outer.Is(inner));
  EXPECT_FALSE(outer.Is(ErrorKind::kNullStream));
  Error plain = Errorf("register class %d: %v", 3, inner);
  EXPECT_EQ(plain.Text(), "register class 3: short read");
  EXPECT_FALSE(plain.Is(ErrorKind::kShortRead)) << "%v must not wrap";
}

TEST(Format, ShortestG) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},           {1, "1"},
      {0.1, "0.1"},       {100000, "100000"},
      {1e6, "1e+06"},     {1234567, "1.234567e+06"},
      {0.0001, "0.0001"}, {0.00001, "1e-05"},
      {-2.5, "-2.5"},     {44100, "44100"},
      {1e300, "1e+300"},  {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {INFINITY, "+Inf"}, {-INFINITY, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatG(c.v), c.text) << c.v;
  // Widened to double, 0.1f prints as 0.10000000149011612, so the shortest digits have to be found
  // for the float itself.
  EXPECT_EQ(FormatG(0.1f), "0.1");
}

TEST(Format, Verbs) {
  EXPECT_EQ(Format("%s=%d (%g) %v %q 100%%", "a", -7, 2.5, true, "x\"y\n"),
            "a=-7 (2.5) true \"x\\\"y\\n\" 100%");
  // The valid pair c3 a9 passes through; the control byte 01 and the stray ff become escapes.
  EXPECT_EQ(Quote("caf\xc3\xa9\x01\xff"), "\"caf\xc3\xa9\\x01\\xff\"");
}

}  // namespace
}  // namespace heddle
