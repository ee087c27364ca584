// The editor's snapshot, its change detection, and the tone and wave-shape curves.
#include <gtest/gtest.h>

#include "tarnel/reference_cabinets.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "tarnel/processor.h"
#include "tarnel/response/curves.h"
#include "tarnel/response/sounding.h"

namespace tarnel::response {
namespace {

using complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

const dsp::Values kDefaults{0, 0, 0, 0, 0, 100, 0, -75};

dsp::Values with(dsp::Values v, size_t index, double value) {
  v[index] = value;
  return v;
}

double single(double x) {
  return static_cast<float>(x);
}

// The tone path, written out from the engine's formulas.
using tarnel_test::Cabinet;
using tarnel_test::kCabinets;
using tarnel_test::onePole;

double expectedDecibels(double rate, int model, double hpf, double resonance, bool latch,
                        double f) {
  const double omega = std::min(2 * pi * hpf / rate, 3.141);
  const double sine = std::sin(omega), cosine = std::cos(omega);
  const double bandwidth = 1.1 - 0.01 * resonance;
  const double alpha = sine == 0
                           ? 0
                           : sine * std::sinh(std::log(2.0) / 2 * std::sqrt((1 + cosine) / 2) *
                                              bandwidth * omega / sine);
  const double b0 = (1 + cosine) / 2 / (1 + alpha);
  const double a1 = -2 * cosine / (1 + alpha);
  const double a2 = (1 - alpha) / (1 + alpha);

  const Cabinet& cab = kCabinets[model];
  double lp = 0, hp = 0;
  if (latch || rate != 44100 || model != 0) {
    if (cab.lowpass > 0) lp = single(onePole(cab.lowpass, rate));
    hp = single(onePole(cab.highpass, rate));
  }
  const double trim = single(cab.trim * std::pow(1 - lp, 4));

  const double w = 2 * pi * f / rate;
  const complex z = std::polar(1.0, w);  // e^(jw); negative powers are delays
  auto delay = [&](double n) { return std::pow(z, -n); };
  complex h =
      trim * (b0 - 2 * b0 * delay(1) + b0 * delay(2)) / (1.0 + a1 * delay(1) + a2 * delay(2));
  complex comb = 1.0;
  for (int i = 0; i < 2; ++i) {
    const double taps = std::fmod(std::nearbyint(cab.delays[i] * rate), 1000);
    comb += static_cast<double>(static_cast<float>(cab.mix[i])) * delay(taps);
  }
  h *= comb / std::pow(1.0 - lp * delay(1), 4);
  h *= hp * (1.0 - delay(1)) / (1.0 - hp * delay(1));
  return 20 * std::log10(std::abs(h));
}

std::vector<double> frequencies() {
  std::vector<double> f;
  for (double x = 20; x < 20000; x *= 1.37) f.push_back(x);
  return f;
}

TEST(Tone, DefaultsAt48kHz) {
  const tone t = sounding{kDefaults, 0, 48000}.tone();
  EXPECT_FALSE(t.silent());
  EXPECT_NEAR(t.decibels(20), -43.4, 0.05);
  EXPECT_NEAR(t.decibels(100), -5.1, 0.05);
  EXPECT_NEAR(t.decibels(1000), -6.0, 0.05);
}

TEST(Tone, MatchesTheTransferFunctions) {
  struct Case {
    double rate;
    int model;
    double hpf, resonance;
    uint32_t flags;
  };
  const Case cases[] = {
      {48000, 0, 100, 0, 0},    {44100, 0, 100, 0, dsp::modelLatch},
      {44100, 1, 100, 0, 0},    {44100, 2, 565, 9, 0},
      {48000, 3, 565, 9, 0},    {96000, 4, 2, 100, 0},
      {44100, 5, 20000, 50, 0}, {32000, 6, 300, 80, dsp::stereoTrim},
      {192000, 6, 1000, 20, 0}, {48000, 2, 40, 0, dsp::driveWasSoft | dsp::modelLatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, model " << c.model << ", " << c.hpf
                                    << " Hz at " << c.resonance << " %");
    dsp::Values v = with(with(with(kDefaults, 0, c.model), 5, c.hpf), 6, c.resonance);
    const tone t = sounding{v, c.flags, c.rate}.tone();
    ASSERT_FALSE(t.silent());
    for (double f : frequencies()) {
      if (f >= c.rate / 2) break;
      const double want = expectedDecibels(c.rate, c.model, c.hpf, c.resonance,
                                           (c.flags & dsp::modelLatch) != 0, f);
      EXPECT_NEAR(t.decibels(f), want, 1e-7 * std::max(1.0, std::fabs(want))) << f << " Hz";
    }
  }
}

TEST(Tone, IgnoresDriveOutputAndTrimHistory) {
  const dsp::Values base = with(kDefaults, 0, 4);
  const tone reference = sounding{base, 0, 48000}.tone();
  const sounding variants[] = {
      {with(base, 1, -100), 0, 48000},
      {with(base, 1, 70), 0, 48000},
      {with(base, 3, 12), 0, 48000},
      {base, dsp::driveSoft | dsp::driveWasSoft | dsp::stereoTrim, 48000},
  };
  for (const sounding& s : variants) {
    const tone t = s.tone();
    for (double f : frequencies()) EXPECT_EQ(t.decibels(f), reference.decibels(f)) << f;
  }
}

TEST(Tone, FollowsModelFilterAndRate) {
  const sounding base{with(kDefaults, 0, 4), 0, 48000};
  const sounding variants[] = {
      {with(base.values, 0, 5), 0, 48000},
      {with(base.values, 5, 400), 0, 48000},
      {with(base.values, 6, 60), 0, 48000},
      {base.values, 0, 44100},
  };
  const tone reference = base.tone();
  for (const sounding& s : variants) {
    const tone t = s.tone();
    bool differs = false;
    for (double f : frequencies()) differs = differs || t.decibels(f) != reference.decibels(f);
    EXPECT_TRUE(differs);
  }
}

TEST(Tone, SilentOnlyForTheUnlatchedDirectInputAt44100) {
  struct Case {
    dsp::Values values;
    uint32_t flags;
    double rate;
    bool silent;
  };
  const Case cases[] = {
      {kDefaults, 0, 44100, true},
      {kDefaults, dsp::driveSoft | dsp::driveWasSoft | dsp::stereoTrim, 44100, true},
      {with(kDefaults, 0, 0.49), 0, 44100, true},
      {kDefaults, dsp::modelLatch, 44100, false},
      {kDefaults, 0, 48000, false},
      {with(kDefaults, 0, 1), 0, 44100, false},
  };
  for (const Case& c : cases) {
    const tone t = sounding{c.values, c.flags, c.rate}.tone();
    EXPECT_EQ(t.silent(), c.silent);
    if (c.silent) {
      EXPECT_EQ(t.decibels(1000), -std::numeric_limits<double>::infinity());
    }
  }
}

TEST(Tone, SilenceEndsOnceAnotherModelWasChosen) {
  processor p;
  ASSERT_FALSE(p.Initialize(44100, 256));
  EXPECT_TRUE(p.heard().tone().silent());
  heddle::param::Parameter& model = *p.GetParameters()->Get(0);
  model.SetNormalized(1.0 / 6);
  p.ControllerParameterChanged(0, 1.0 / 6);
  model.SetNormalized(0);
  p.ControllerParameterChanged(0, 0);
  EXPECT_FALSE(p.heard().tone().silent());
}

TEST(Shape, SineThroughDriveAndClipper) {
  auto hard = [](double drive) { return std::pow(10.0, 0.035 * drive - 1.4); };
  const double g100 = single(hard(100));
  const double g100hpf = single(hard(100) * (0.1 * hard(100) + 1));
  const double g50 = single(hard(50));
  struct Case {
    double drive, hpf;
    double (*expected)(double sine, double gain);
    double gain;
  };
  auto plain = [](double s, double) { return s; };
  auto clamped = [](double s, double g) { return std::clamp(g * s, -0.5, 0.5) / 0.5; };
  auto soft = [](double s, double g) {
    const double y = g * s;
    return (y / (std::fabs(y) + 1)) / (g / (g + 1));
  };
  const Case cases[] = {
      {0, 100, plain, 1},           {20, 100, plain, 1},     {100, 100, clamped, g100},
      {100, 565, clamped, g100hpf}, {50, 100, clamped, g50}, {-100, 100, soft, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drive " << c.drive << ", HPF " << c.hpf);
    const dsp::Values v = with(with(kDefaults, 1, c.drive), 5, c.hpf);
    const waveShape shape = sounding{v, dsp::driveWasSoft | dsp::stereoTrim, 48000}.shape();
    EXPECT_DOUBLE_EQ(shape(0.25), 1);
    EXPECT_DOUBLE_EQ(shape(0.75), -1);
    for (double phase = 0; phase <= 1; phase += 1.0 / 64) {
      const double sine = std::sin(2 * pi * phase);
      EXPECT_NEAR(shape(phase), c.expected(sine, c.gain), 1e-12) << phase;
    }
  }
}

TEST(Heard, SnapshotOfTheProcessor) {
  processor p;
  const sounding fresh = p.heard();
  EXPECT_EQ(fresh.rate, 44100);  // not initialized yet
  EXPECT_EQ(fresh.values, kDefaults);
  EXPECT_EQ(fresh.flags, 0u);
  EXPECT_EQ(p.heard(), fresh);

  ASSERT_FALSE(p.Initialize(44100, 64));
  EXPECT_EQ(p.heard(), fresh);  // the same rate as the stand-in
  ASSERT_FALSE(p.Initialize(48000, 64));
  sounding s = p.heard();
  EXPECT_EQ(s.rate, 48000);
  EXPECT_EQ(s.flags, dsp::modelLatch);
  EXPECT_NE(s, fresh);
}

TEST(Heard, EveryFieldCountsAsAChange) {
  processor p;
  sounding last = p.heard();
  auto changed = [&] {
    const sounding now = p.heard();
    const bool differs = now != last;
    last = now;
    return differs;
  };
  for (uint32_t id = 0; id < controlCount; ++id) {
    p.GetParameters()->Get(id)->SetNormalized(0.3);
    EXPECT_TRUE(changed()) << "control " << id;
  }
  EXPECT_FALSE(changed());
  p.ControllerParameterChanged(4, 0.3);  // Process updates no flags
  EXPECT_FALSE(changed());
  p.ControllerParameterChanged(1, 0.3);  // Drive -40: driveSoft
  EXPECT_TRUE(changed());
  p.ControllerParameterChanged(3, 0.3);  // driveWasSoft follows
  EXPECT_TRUE(changed());
  p.ControllerParameterChanged(3, 0.3);
  EXPECT_FALSE(changed());
  ASSERT_FALSE(p.Initialize(96000, 64));
  EXPECT_TRUE(changed());
}

TEST(Curves, RebuiltOnlyWhenTheSnapshotChanges) {
  curves c;
  const sounding a{kDefaults, 0, 44100};
  const sounding b{kDefaults, dsp::modelLatch, 44100};
  EXPECT_TRUE(c.update(a));
  EXPECT_TRUE(c.tone().silent());
  EXPECT_FALSE(c.update(a));
  EXPECT_TRUE(c.update(b));
  EXPECT_FALSE(c.tone().silent());
  EXPECT_EQ(c.heard(), b);
  EXPECT_EQ(c.tone().decibels(1000), b.tone().decibels(1000));
  EXPECT_EQ(c.shape()(0.1), std::sin(2 * pi * 0.1));
  EXPECT_FALSE(c.update(b));
  EXPECT_TRUE(c.update(a));
  EXPECT_TRUE(c.tone().silent());
}

}  // namespace
}  // namespace tarnel::response
