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
  for (const Case& c : {Case{2700, 0.42382577f}, Case{382, 0.8823713f}, Case{25, 0.9918382f}}) {
    SCOPED_TRACE(c.frequency);
    EXPECT_EQ(asSingle(cabinetPole(c.frequency, 44100)), static_cast<double>(c.pole));
  }
}

TEST(InputHighpass, MatchesWorkedValuesAt44100) {
  const Coefficients c = inputHighpass(44100, 100, 0);
  EXPECT_EQ(c.B0, 0.9944163097538423);
  EXPECT_EQ(c.B1, -2 * 0.9944163097538423);
  EXPECT_EQ(c.B2, 0.9944163097538423);
  EXPECT_EQ(c.A1, -1.9887316859702842);
  EXPECT_EQ(c.A2, 0.9889335530450853);
}

TEST(InputHighpass, ZeroFrequencyPassesEverything) {
  // sine = 0 takes the alpha = 0 branch instead of dividing by zero.
  const Coefficients c = inputHighpass(48000, 0, 50);
  EXPECT_EQ(c.B0, 1);
  EXPECT_EQ(c.B1, -2);
  EXPECT_EQ(c.B2, 1);
  EXPECT_EQ(c.A1, -2);
  EXPECT_EQ(c.A2, 1);
}

TEST(InputHighpass, AngleStopsJustBelowNyquist) {
  // Both frequencies exceed the 3.141 rad cap, so they give the same section.
  const Coefficients a = inputHighpass(44100, 30000, 20);
  const Coefficients b = inputHighpass(44100, 40000, 20);
  EXPECT_EQ(a.B0, b.B0);
  EXPECT_EQ(a.A1, b.A1);
  EXPECT_EQ(a.A2, b.A2);
  EXPECT_TRUE(std::isfinite(a.B0) && a.B0 > 0);
}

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
    EXPECT_EQ(modelNumber(c.value), c.model);
  }
}

TEST(AsSingle, RoundsToFloatAndOverflowsToInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  const double floatMax = std::numeric_limits<float>::max();
  EXPECT_EQ(asSingle(0.1), static_cast<double>(0.1f));
  EXPECT_EQ(asSingle(floatMax), floatMax);
  EXPECT_EQ(asSingle(0x1.fffffefffffffp127), floatMax);  // just below halfway to 2^128
  EXPECT_EQ(asSingle(0x1.ffffffp127), inf);              // halfway: ties to even, 2^128
  EXPECT_EQ(asSingle(1e39), inf);
  EXPECT_EQ(asSingle(-1e39), -inf);
  EXPECT_TRUE(std::isnan(asSingle(std::nan(""))));
}

TEST(RoundHalfEven, TiesGoToEvenNeighbour) {
  struct Case {
    double x, r;
  };
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-2.5, -2}, Case{44.9, 45},
                        Case{7.49, 7}, Case{1078.65, 1079}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(roundHalfEven(c.x), c.r);
  }
}

}  // namespace
}  // namespace tarnel::dsp
