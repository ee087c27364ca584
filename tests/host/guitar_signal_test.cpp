#include "hostkit/guitar_signal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hostkit {
namespace {

// Lag of the strongest normalized autocorrelation in [min_lag, max_lag].
int StrongestLag(const std::vector<float>& x, size_t from, size_t length, int min_lag,
                 int max_lag) {
  int best = min_lag;
  double best_score = -2;
  for (int lag = min_lag; lag <= max_lag; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from; i < from + length; ++i) {
      xy += double(x[i]) * x[i + size_t(lag)];
      xx += double(x[i]) * x[i];
      yy += double(x[i + size_t(lag)]) * x[i + size_t(lag)];
    }
    const double score = xy / std::sqrt(xx * yy);
    if (score > best_score) best_score = score, best = lag;
  }
  return best;
}

double Rms(const std::vector<float>& x, size_t from, size_t length) {
  double s = 0;
  for (size_t i = from; i < from + length; ++i) s += double(x[i]) * x[i];
  return std::sqrt(s / double(length));
}

TEST(GuitarSignal, StringsRingAtTheirPitch) {
  const double rate = 48000;
  for (double f : {82.40689, 110.0, 196.0, 329.6276}) {
    const auto s = PluckString(f, rate, 24000, 3.0, 7);
    const double period = rate / f;
    // Half a period either side keeps octave errors out of the search.
    const int lag = StrongestLag(s, 4000, 4000, int(period * 0.5), int(period * 1.5));
    EXPECT_NEAR(lag, period, 1.0) << f << " Hz";
  }
}

TEST(GuitarSignal, StringsDecayAtTheirT60) {
  const double rate = 48000;
  const auto s = PluckString(110.0, rate, 96000, 1.0, 3);
  // The loss alone gives -60 dB after one second; the averaging only adds damping.
  const double early = Rms(s, 0, 4800), late = Rms(s, 48000, 4800);
  EXPECT_LT(20 * std::log10(late / early), -55.0);
  EXPECT_GT(early, 0.01);
}

TEST(GuitarSignal, IsReproducibleAndScaledToMinusSixDb) {
  const auto a = GuitarSignal(4.0, 44100);
  const auto b = GuitarSignal(4.0, 44100);
  ASSERT_EQ(a.size(), 4u * 44100u);
  EXPECT_EQ(a, b);
  float peak = 0;
  for (float v : a) peak = std::max(peak, std::abs(v));
  EXPECT_FLOAT_EQ(peak, 0.5f);
  // The second chord starts sounding at two seconds, after the first was muted.
  EXPECT_GT(Rms(a, 88200 + 441, 4410), 4 * Rms(a, 88200 - 220, 200));
}

}  // namespace
}  // namespace hostkit
