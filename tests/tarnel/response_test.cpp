// The editor's snapshot, its change detection, and the tone and wave-shape curves.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "tarnel/processor.h"
#include "tarnel/readout_of.h"
#include "tarnel/reference_cabinets.h"
#include "tarnel/response/curves.h"
#include "tarnel/response/sounding.h"

namespace tarnel::response {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// In control order: model, drive, bias, output, process, HPF frequency, resonance, noise.
const dsp::Values kDefaults{0, 0, 0, 0, 0, 100, 0, -75};

dsp::Values With(dsp::Values v, Control c, double value) {
  v[c] = value;
  return v;
}

// Rounds to float32 and back, as the expected coefficients are held in single precision. A
// relative error of 6e-8 is about 5e-7 dB, more than the 1e-7 dB floor of the tolerance below.
double Single(double x) {
  return static_cast<float>(x);
}

// The tone path, written out from the engine's formulas.
using tarnel_test::Cabinet;
using tarnel_test::kCabinets;
using tarnel_test::OnePole;

// Multiplies the stages' transfer functions at one point of the unit circle: a trimmed
// second-order high-pass, a two-tap comb, four equal one-pole low-passes and a one-pole high-pass.
// The product's magnitude is returned in dB.
double ExpectedDecibels(double rate, int model, double hpf, double resonance, bool latch,
                        double f) {
  // The cap just under pi keeps the corner below half the sample rate; 20000 Hz at a rate of 32000
  // would give 3.93.
  const double omega = std::min(2 * kPi * hpf / rate, 3.141);
  const double sine = std::sin(omega), cosine = std::cos(omega);
  // In octaves: resonance 0 gives 1.1 and 100 gives 0.1. A narrower band means a smaller alpha and
  // a sharper peak.
  const double bandwidth = 1.1 - 0.01 * resonance;
  // The square root equals cos(omega / 2), which narrows the band as the corner nears half the
  // rate. A zero sine is handled first because omega / sine would divide by it.
  const double alpha = sine == 0
                           ? 0
                           : sine * std::sinh(std::log(2.0) / 2 * std::sqrt((1 + cosine) / 2) *
                                              bandwidth * omega / sine);
  const double b0 = (1 + cosine) / 2 / (1 + alpha);
  const double a1 = -2 * cosine / (1 + alpha);
  const double a2 = (1 - alpha) / (1 + alpha);

  const Cabinet& cab = kCabinets[model];
  double lp = 0, hp = 0;
  // Model 0 at 44100 without the latch skips this, so hp stays 0, the last factor makes h zero and
  // the result is minus infinity dB.
  if (latch || rate != 44100 || model != 0) {
    if (cab.lowpass > 0) lp = Single(OnePole(cab.lowpass, rate));
    hp = Single(OnePole(cab.highpass, rate));
  }
  // Each low-pass pole has gain 1 / (1 - lp) at zero frequency, so the fourth power cancels all
  // four and leaves the cabinet's own trim.
  const double trim = Single(cab.trim * std::pow(1 - lp, 4));

  const double w = 2 * kPi * f / rate;
  const Complex z = std::polar(1.0, w);  // e^(jw); negative powers are delays
  auto delay = [&](double n) { return std::pow(z, -n); };
  Complex h =
      trim * (b0 - 2 * b0 * delay(1) + b0 * delay(2)) / (1.0 + a1 * delay(1) + a2 * delay(2));
  Complex comb = 1.0;
  for (int i = 0; i < 2; ++i) {
    // Delays are whole samples: for model 3 at 48000, 48000 / 7345 = 6.54 becomes 7 and 48000 /
    // 1193 = 40.2 becomes 40.
    const double taps = std::fmod(std::nearbyint(cab.delays[i] * rate), 1000);
    comb += static_cast<double>(static_cast<float>(cab.mix[i])) * delay(taps);
  }
  h *= comb / std::pow(1.0 - lp * delay(1), 4);
  h *= hp * (1.0 - delay(1)) / (1.0 - hp * delay(1));
  return 20 * std::log10(std::abs(h));
}

// Steps by a constant ratio, so the 22 points from 20 Hz to about 14900 Hz are evenly spaced on a
// logarithmic axis.
std::vector<double> Frequencies() {
  std::vector<double> f;
  for (double x = 20; x < 20000; x *= 1.37) f.push_back(x);
  return f;
}

// Fixed figures that don't depend on the formula above. At 1000 Hz the filters barely matter, and
// model 0's trim of 0.5 gives 20·log10(0.5) = -6.0 dB.
TEST(Tone, DefaultsAt48kHz) {
  const Tone t = Sounding{kDefaults, 0, 48000}.tone();
  EXPECT_FALSE(t.Silent());
  EXPECT_NEAR(t.Decibels(20), -43.4, 0.05);
  EXPECT_NEAR(t.Decibels(100), -5.1, 0.05);
  EXPECT_NEAR(t.Decibels(1000), -6.0, 0.05);
}

TEST(Tone, MatchesTheTransferFunctions) {
  struct Case {
    double rate;
    int model;
    double hpf, resonance;
    uint32_t flags;
  };
  const Case cases[] = {
      {48000, 0, 100, 0, 0},    {44100, 0, 100, 0, dsp::kModelLatch},
      {44100, 1, 100, 0, 0},    {44100, 2, 565, 9, 0},
      {48000, 3, 565, 9, 0},    {96000, 4, 2, 100, 0},
      {44100, 5, 20000, 50, 0}, {32000, 6, 300, 80, dsp::kStereoTrim},
      {192000, 6, 1000, 20, 0}, {48000, 2, 40, 0, dsp::kDriveWasSoft | dsp::kModelLatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, model " << c.model << ", " << c.hpf
                                    << " Hz at " << c.resonance << " %");
    dsp::Values v =
        With(With(With(kDefaults, Control::kModel, c.model), Control::kHpfFrequency, c.hpf),
             Control::kHpfResonance, c.resonance);
    const Tone t = Sounding{v, c.flags, c.rate}.tone();
    ASSERT_FALSE(t.Silent());
    for (double f : Frequencies()) {
      if (f >= c.rate / 2) break;
      const double want = ExpectedDecibels(c.rate, c.model, c.hpf, c.resonance,
                                           (c.flags & dsp::kModelLatch) != 0, f);
      EXPECT_NEAR(t.Decibels(f), want, 1e-7 * std::max(1.0, std::fabs(want))) << f << " Hz";
    }
  }
}

// The comparison has no tolerance. The base has to be audible, because two silent tones would
// match at minus infinity whatever the variants did.
TEST(Tone, IgnoresDriveOutputAndTrimHistory) {
  const dsp::Values base = With(kDefaults, Control::kModel, 4);
  const Tone reference = Sounding{base, 0, 48000}.tone();
  const Sounding variants[] = {
      {With(base, Control::kDrive, -100), 0, 48000},
      {With(base, Control::kDrive, 70), 0, 48000},
      {With(base, Control::kOutput, 12), 0, 48000},
      {base, dsp::kDriveSoft | dsp::kDriveWasSoft | dsp::kStereoTrim, 48000},
  };
  for (const Sounding& s : variants) {
    const Tone t = s.tone();
    for (double f : Frequencies()) EXPECT_EQ(t.Decibels(f), reference.Decibels(f)) << f;
  }
}

TEST(Tone, FollowsModelFilterAndRate) {
  const Sounding base{With(kDefaults, Control::kModel, 4), 0, 48000};
  const Sounding variants[] = {
      {With(base.values, Control::kModel, 5), 0, 48000},
      {With(base.values, Control::kHpfFrequency, 400), 0, 48000},
      {With(base.values, Control::kHpfResonance, 60), 0, 48000},
      {base.values, 0, 44100},
  };
  const Tone reference = base.tone();
  for (const Sounding& s : variants) {
    const Tone t = s.tone();
    bool differs = false;
    for (double f : Frequencies()) differs = differs || t.Decibels(f) != reference.Decibels(f);
    EXPECT_TRUE(differs);
  }
}

// Silence needs three conditions at once: a model that rounds to 0, as 0.49 does, no latch, and a
// rate of 44100. The last three cases break one condition each.
TEST(Tone, SilentOnlyForTheUnlatchedDirectInputAt44100) {
  struct Case {
    dsp::Values values;
    uint32_t flags;
    double rate;
    bool silent;
  };
  const Case cases[] = {
      {kDefaults, 0, 44100, true},
      {kDefaults, dsp::kDriveSoft | dsp::kDriveWasSoft | dsp::kStereoTrim, 44100, true},
      {With(kDefaults, Control::kModel, 0.49), 0, 44100, true},
      {kDefaults, dsp::kModelLatch, 44100, false},
      {kDefaults, 0, 48000, false},
      {With(kDefaults, Control::kModel, 1), 0, 44100, false},
  };
  for (const Case& c : cases) {
    const Tone t = Sounding{c.values, c.flags, c.rate}.tone();
    EXPECT_EQ(t.Silent(), c.silent);
    if (c.silent) {
      EXPECT_EQ(t.Decibels(1000), -std::numeric_limits<double>::infinity());
    }
  }
}

// Each model change takes two steps, the value and then the notification, which updates the flags.
// Choosing model 1 (1/6 of the range 0 to 6) sets the latch, and returning to model 0 leaves it
// set, so the same model is now audible.
TEST(Tone, SilenceEndsOnceAnotherModelWasChosen) {
  AmpProcessor p;
  ASSERT_FALSE(p.Initialize(44100, 256));
  EXPECT_TRUE(tarneltest::ReadoutOf(p)->Heard().tone().Silent());
  heddle::param::Parameter& model = *p.GetParameters()->Get(Id(Control::kModel));
  model.SetNormalized(1.0 / 6);
  p.ControllerParameterChanged(0, 1.0 / 6);
  model.SetNormalized(0);
  p.ControllerParameterChanged(0, 0);
  EXPECT_FALSE(tarneltest::ReadoutOf(p)->Heard().tone().Silent());
}

TEST(Shape, SineThroughDriveAndClipper) {
  // The gain is 1 at drive 40, about 2.24 at 50 and 126 at 100. At 20 it is 0.2, too little to
  // reach the 0.5 clip level, so the scaled curve is a plain sine.
  auto hard = [](double drive) { return std::pow(10.0, 0.035 * drive - 1.4); };
  const double g100 = Single(hard(100));
  // With the HPF at 565 the gain gets a further factor, here 0.1 · 125.9 + 1 = 13.6, and rises to
  // about 1711.
  const double g100hpf = Single(hard(100) * (0.1 * hard(100) + 1));
  const double g50 = Single(hard(50));
  struct Case {
    double drive, hpf;
    double (*expected)(double sine, double gain);
    double gain;
  };
  auto plain = [](double s, double) { return s; };
  auto clamped = [](double s, double g) { return std::clamp(g * s, -0.5, 0.5) / 0.5; };
  // Dividing by g / (g + 1), the value at the sine's peak, scales the curve to reach 1.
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
    const dsp::Values v =
        With(With(kDefaults, Control::kDrive, c.drive), Control::kHpfFrequency, c.hpf);
    const WaveShape shape = Sounding{v, dsp::kDriveWasSoft | dsp::kStereoTrim, 48000}.Shape();
    EXPECT_DOUBLE_EQ(shape(0.25), 1);
    EXPECT_DOUBLE_EQ(shape(0.75), -1);
    for (double phase = 0; phase <= 1; phase += 1.0 / 64) {
      const double sine = std::sin(2 * kPi * phase);
      EXPECT_NEAR(shape(phase), c.expected(sine, c.gain), 1e-12) << phase;
    }
  }
}

TEST(Heard, SnapshotOfTheProcessor) {
  AmpProcessor p;
  const Sounding fresh = tarneltest::ReadoutOf(p)->Heard();
  EXPECT_EQ(fresh.rate, 44100);  // not initialized yet
  EXPECT_EQ(fresh.values, kDefaults);
  EXPECT_EQ(fresh.flags, 0u);
  EXPECT_EQ(tarneltest::ReadoutOf(p)->Heard(), fresh);

  ASSERT_FALSE(p.Initialize(44100, 64));
  EXPECT_EQ(tarneltest::ReadoutOf(p)->Heard(), fresh);  // the same rate as the stand-in
  ASSERT_FALSE(p.Initialize(48000, 64));
  Sounding s = tarneltest::ReadoutOf(p)->Heard();
  EXPECT_EQ(s.rate, 48000);
  EXPECT_EQ(s.flags, dsp::kModelLatch);
  EXPECT_NE(s, fresh);
}

TEST(Heard, EveryFieldCountsAsAChange) {
  AmpProcessor p;
  Sounding last = tarneltest::ReadoutOf(p)->Heard();
  // Compares with the previous call's snapshot and then replaces it, so each expectation covers
  // only what happened since the last call.
  auto changed = [&] {
    const Sounding now = tarneltest::ReadoutOf(p)->Heard();
    const bool differs = now != last;
    last = now;
    return differs;
  };
  // 0.3 differs from every control's default position; Drive, for one, starts at 0.5. Only values
  // move here, as the flags wait for the notifications further down.
  for (uint32_t id = 0; id < kControlCount; ++id) {
    p.GetParameters()->Get(id)->SetNormalized(0.3);
    EXPECT_TRUE(changed()) << "control " << id;
  }
  EXPECT_FALSE(changed());
  p.ControllerParameterChanged(4, 0.3);  // Process updates no flags
  EXPECT_FALSE(changed());
  p.ControllerParameterChanged(1, 0.3);  // Drive -40: kDriveSoft
  EXPECT_TRUE(changed());
  p.ControllerParameterChanged(3, 0.3);  // kDriveWasSoft follows
  EXPECT_TRUE(changed());
  p.ControllerParameterChanged(3, 0.3);
  EXPECT_FALSE(changed());
  ASSERT_FALSE(p.Initialize(96000, 64));
  EXPECT_TRUE(changed());
}

// Update returns true for the first snapshot and for one that differs from the latest. Here a and
// b differ only in the latch, and going back to a counts as a change again.
TEST(Curves, RebuiltOnlyWhenTheSnapshotChanges) {
  Curves c;
  const Sounding a{kDefaults, 0, 44100};
  const Sounding b{kDefaults, dsp::kModelLatch, 44100};
  EXPECT_TRUE(c.Update(a));
  EXPECT_TRUE(c.tone().Silent());
  EXPECT_FALSE(c.Update(a));
  EXPECT_TRUE(c.Update(b));
  EXPECT_FALSE(c.tone().Silent());
  EXPECT_EQ(c.Heard(), b);
  EXPECT_EQ(c.tone().Decibels(1000), b.tone().Decibels(1000));
  EXPECT_EQ(c.Shape()(0.1), std::sin(2 * kPi * 0.1));
  EXPECT_FALSE(c.Update(b));
  EXPECT_TRUE(c.Update(a));
  EXPECT_TRUE(c.tone().Silent());
}

}  // namespace
}  // namespace tarnel::response
