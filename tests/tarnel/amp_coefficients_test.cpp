// Coefficient formulas against their documented worked values.
#include "tarnel/dsp/amp_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnel::dsp {
namespace {

TEST(CabinetPole, MatchesWorkedValuesAt44100) {
  struct Case {
    double frequency;
    float pole;
  };
  // AsSingle narrows the computed pole to float32 and widens it again, so comparing for equality
  // with a widened float literal is exact.
  for (const Case& c : {Case{2700, 0.42382577f}, Case{382, 0.8823713f}, Case{25, 0.9918382f}}) {
    SCOPED_TRACE(c.frequency);
    EXPECT_EQ(AsSingle(CabinetPole(c.frequency, 44100)), static_cast<double>(c.pole));
  }
}

// The numerator b0 * (1, -2, 1) sums to 0, which blocks DC. At Nyquist the gain is 1, since b0 =
// (1 - a1 + a2) / 4: (1 + 1.98873 + 0.98893) / 4 = 0.99442.
TEST(InputHighpass, MatchesWorkedValuesAt44100) {
  const Coefficients c = InputHighpass(44100, 100, 0);
  EXPECT_EQ(c.b0, 0.9944163097538423);
  EXPECT_EQ(c.b1, -2 * 0.9944163097538423);
  EXPECT_EQ(c.b2, 0.9944163097538423);
  EXPECT_EQ(c.a1, -1.9887316859702842);
  EXPECT_EQ(c.a2, 0.9889335530450853);
}

TEST(InputHighpass, ZeroFrequencyPassesEverything) {
  // sine = 0 takes the alpha = 0 branch instead of dividing by zero.
  const Coefficients c = InputHighpass(48000, 0, 50);
  // Numerator and denominator are both 1, -2, 1 and cancel, which leaves a gain of 1.
  EXPECT_EQ(c.b0, 1);
  EXPECT_EQ(c.b1, -2);
  EXPECT_EQ(c.b2, 1);
  EXPECT_EQ(c.a1, -2);
  EXPECT_EQ(c.a2, 1);
}

// Uncapped, the angles would be 2 * pi * 30000 / 44100 = 4.27 and 5.70 rad. The cap lies just
// under pi, so the sine stays above 0.
TEST(InputHighpass, AngleStopsJustBelowNyquist) {
  // Both frequencies exceed the 3.141 rad cap, so they give the same section.
  const Coefficients a = InputHighpass(44100, 30000, 20);
  const Coefficients b = InputHighpass(44100, 40000, 20);
  EXPECT_EQ(a.b0, b.b0);
  EXPECT_EQ(a.a1, b.a1);
  EXPECT_EQ(a.a2, b.a2);
  EXPECT_TRUE(std::isfinite(a.b0) && a.b0 > 0);
}

// The value is narrowed to float32 before rounding: 3.4999999 becomes 3.5, a tie that goes to 4.
// Results are held to 0..6, and NaN gives 0.
TEST(ModelNumber, RoundsAsSingleHalvesToEvenAndClamps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    int model;
  };
  for (const Case& c :
       {Case{0, 0}, Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{4.4, 4},
        Case{6, 6}, Case{3.4999999, 4}, Case{-3, 0}, Case{9, 6}, Case{1e300, 6}, Case{nan, 0}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ModelNumber(c.value), c.model);
  }
}

TEST(AsSingle, RoundsToFloatAndOverflowsToInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  const double float_max = std::numeric_limits<float>::max();
  EXPECT_EQ(AsSingle(0.1), static_cast<double>(0.1f));
  EXPECT_EQ(AsSingle(float_max), float_max);
  EXPECT_EQ(AsSingle(0x1.fffffefffffffp127), float_max);  // just below halfway to 2^128
  EXPECT_EQ(AsSingle(0x1.ffffffp127), inf);               // halfway: ties to even, 2^128
  EXPECT_EQ(AsSingle(1e39), inf);
  EXPECT_EQ(AsSingle(-1e39), -inf);
  EXPECT_TRUE(std::isnan(AsSingle(std::nan(""))));
}

// Ties go to the even side for negative values too, so -2.5 gives -2. Values off a tie go to the
// nearest integer, as 1078.65 does to 1079.
TEST(RoundHalfEven, TiesGoToEvenNeighbour) {
  struct Case {
    double x, r;
  };
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-2.5, -2}, Case{44.9, 45},
                        Case{7.49, 7}, Case{1078.65, 1079}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundHalfEven(c.x), c.r);
  }
}

}  // namespace
}  // namespace tarnel::dsp
