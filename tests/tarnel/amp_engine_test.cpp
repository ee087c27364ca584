// Engine configuration, block handling, rate checks, reset, decay and recovery from
// non-finite input.
#include "tarnel/dsp/amp_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "tarnel/dsp/amp_core.h"

namespace tarnel::dsp {
namespace {

// Rounds to float32 but returns a double, so expected values match exactly what the engine keeps
// in single precision: 3.7 becomes about 3.70000005.
double Single(double x) {
  return static_cast<float>(x);
}

// Control defaults: D.I., drive 0, bias 0, output 0 dB, mono, 100 Hz, 0 %, -75 dB.
const Values kDefaults{0, 0, 0, 0, 0, 100, 0, -75};

// Works on its own copy, so kDefaults stays unchanged and calls can be nested to set several
// controls.
Values With(Values v, Control c, double value) {
  v[c] = value;
  return v;
}

// Each call starts from a new engine, so nothing from an earlier configuration can hide a value
// that Configure fails to set.
AmpEngine Configured(double rate, const Values& values, uint32_t flags) {
  AmpEngine e;
  e.Configure(rate, values, flags);
  return e;
}

TEST(Configure, ModelReadyConditionAndPoles) {
  struct Case {
    double rate;
    int model;
    uint32_t flags;
    double lowpass, highpass;
  };
  // At exactly 44100 Hz, D.I. without the latch leaves both poles at 0. The last stage scales its
  // output by the high-pass pole, so a pole of 0 means silence. The soft and trim flags do not
  // change this; the latch or another model does. The nonzero poles are the 25, 2700 and 382 Hz
  // cabinet poles at 44100 Hz.
  const Case cases[] = {
      {44100, 0, 0, 0, 0},  // silent D.I.
      {44100, 0, kDriveSoft | kDriveWasSoft | kStereoTrim, 0, 0},
      {44100, 0, kModelLatch, 0, 0.9918382f},
      {44100, 1, 0, 0.42382577f, 0.8823713f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " model " << c.model << " flags " << c.flags);
    const AmpEngine e = Configured(c.rate, With(kDefaults, Control::kModel, c.model), c.flags);
    EXPECT_EQ(e.lowpass, c.lowpass);
    EXPECT_EQ(e.highpass, c.highpass);
  }
  // Any other rate makes D.I. audible without the latch.
  EXPECT_GT(Configured(48000, kDefaults, 0).highpass, 0.99);
  // Half a hertz is enough to count as another rate: 44100.5 is exact in float32 and does not
  // round back to 44100.
  EXPECT_GT(Configured(44100.5, kDefaults, 0).highpass, 0.99);
}

// Taps are delays in whole samples, worked out afresh for each rate. The first tap of model 6 is
// rate / 356 rounded: 44100 / 356 = 123.88 gives 124, and 48000 / 356 = 134.83 gives 135.
TEST(Configure, TapsPerModelAndRate) {
  struct Case {
    double rate;
    std::array<std::array<int, 2>, 7> taps;
  };
  const Case cases[] = {
      {44100, {{{0, 0}, {0, 0}, {7, 10}, {6, 37}, {7, 13}, {45, 18}, {124, 35}}}},
      {48000, {{{0, 0}, {0, 0}, {7, 11}, {7, 40}, {7, 14}, {49, 20}, {135, 38}}}},
  };
  for (const Case& c : cases) {
    for (int model = 0; model < 7; ++model) {
      SCOPED_TRACE(testing::Message() << c.rate << " model " << model);
      const AmpEngine e = Configured(c.rate, With(kDefaults, Control::kModel, model), kModelLatch);
      EXPECT_EQ(e.taps, c.taps[model]);
    }
  }
  // 96000 / 356 = 269.66, hence 270: the quotient is rounded at this rate, not scaled up from a
  // rounded tap at a lower one.
  EXPECT_EQ(Configured(96000, With(kDefaults, Control::kModel, 6), 0).taps, (std::array{270, 76}));
  // 384 kHz / 356 rounds to 1079 samples, which wraps around the 1000-slot ring.
  EXPECT_EQ(Configured(384000, With(kDefaults, Control::kModel, 6), 0).taps, (std::array{79, 304}));
}

TEST(Configure, DriveSelectsClipperGainAndLimit) {
  const double g = 125.89254117941673;  // 10^2.1
  struct Case {
    double drive, hpf;
    bool soft;
    double gain, clip;
  };
  // The limits fit 3.7 - 0.08 * drive, never below 0.5: drive -100 gives 11.7, 40 gives 0.5, and
  // 100 would give -4.3 and stays at 0.5. Above a high-pass frequency of 100 Hz a gain g becomes g
  // * (0.1 * g + 1), so 1 turns into 1.1.
  const Case cases[] = {
      {-100, 100, true, 100, Single(3.7 + 8)},
      {0, 100, false, 1, Single(3.7)},
      {0, 100.5, false, Single(1.1), Single(3.7)},
      {40, 100, false, 1, Single(0.5)},
      {100, 100, false, Single(g), 0.5},
      {100, 101, false, Single(g * (0.1 * g + 1)), 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drive " << c.drive << " hpf " << c.hpf);
    Values v = With(kDefaults, Control::kDrive, c.drive);
    v[Control::kHpfFrequency] = c.hpf;
    const AmpEngine e = Configured(48000, v, 0);
    EXPECT_EQ(e.is_soft, c.soft);
    EXPECT_EQ(e.drive, c.gain);
    EXPECT_EQ(e.clip, c.clip);
  }
}

TEST(Configure, BiasNoiseStereoAndTrim) {
  // Both bias values fit 0.006 * control - 0.0001: 100 gives 0.5999, and the default 0 still
  // leaves a small negative offset.
  const AmpEngine biased = Configured(48000, With(kDefaults, Control::kBias, 100), 0);
  EXPECT_EQ(biased.bias, Single(0.5999));
  EXPECT_EQ(Configured(48000, kDefaults, 0).bias, Single(-0.0001));
  // Noise is set in decibels: 10^(-20 / 20) = 0.1.
  EXPECT_EQ(Configured(48000, With(kDefaults, Control::kNoise, -20), 0).noise, 0.1);
  // Stereo needs a value strictly above 0.5; the midpoint itself is still mono.
  EXPECT_FALSE(Configured(48000, With(kDefaults, Control::kProcess, 0.5), 0).is_stereo);
  EXPECT_TRUE(Configured(48000, With(kDefaults, Control::kProcess, 0.5000001), 0).is_stereo);

  struct Case {
    Values values;
    uint32_t flags;
    double trim;
  };
  // Trim is a product that starts at 0.5. The stereo flag doubles it, and 20 dB of output
  // multiplies it by 10, giving 5. The last two rows add a drive factor, 0.55 at drive -100 and
  // 150.55 at 100, and the whole product is rounded to float32.
  const Case cases[] = {
      {kDefaults, 0, 0.5},
      {kDefaults, kStereoTrim, 1},
      {With(kDefaults, Control::kOutput, 20), 0, 5},
      {With(kDefaults, Control::kDrive, -100), kDriveWasSoft, Single(0.5 * 0.55)},
      {With(kDefaults, Control::kDrive, 100), kDriveWasSoft | kStereoTrim,
       Single(0.5 * 150.55 * 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " trim " << c.trim);
    EXPECT_EQ(Configured(48000, c.values, c.flags).trim, c.trim);
  }
}

// The tone path's magnitude from the configured coefficients, as the editor's response
// curve evaluates it.
double ToneDecibels(const AmpEngine& e, double frequency) {
  // z1 is a delay of one sample at this frequency, so z1 to the power n is a delay of n samples.
  // The rate comes from the engine, which must have been configured first.
  const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * frequency / e.rate);
  const Coefficients& c = e.channels[0].highpass.coefficients;
  const auto h1 = e.trim * (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (1.0 + c.a1 * z1 + c.a2 * z1 * z1);
  // The dry signal plus two delayed copies. A tap of 0 makes its power 1, so that mix value then
  // simply adds to the gain.
  const auto comb =
      1.0 + double(e.mix[0]) * std::pow(z1, e.taps[0]) + double(e.mix[1]) * std::pow(z1, e.taps[1]);
  // Four equal one-pole low-passes in a row, as a denominator. With a pole of 0, as D.I. has, this
  // is 1 and changes nothing.
  const auto chain = std::pow(1.0 - e.lowpass * z1, 4);
  // The factor 1 - z1 is 0 at DC, so a frequency of 0 would give minus infinity decibels.
  const auto last = e.highpass * (1.0 - z1) / (1.0 - e.highpass * z1);
  return 20 * std::log10(std::abs(h1 * (comb / chain) * last));
}

TEST(Configure, DefaultToneAt48000HasDocumentedResponse) {
  const AmpEngine e = Configured(48000, kDefaults, 0);
  EXPECT_NEAR(ToneDecibels(e, 20), -43.4, 0.05);
  EXPECT_NEAR(ToneDecibels(e, 100), -5.1, 0.05);
  // Both high-passes are nearly flat here, so the trim of 0.5 is what remains: 20 * log10(0.5) =
  // -6.02 dB.
  EXPECT_NEAR(ToneDecibels(e, 1000), -6.0, 0.05);
}

TEST(Configure, UnchangedSettingsLeaveEverythingAlone) {
  AmpEngine e = Configured(48000, kDefaults, 0);
  e.drive = 123;  // would be overwritten by a real reconfiguration
  e.Configure(48000, kDefaults, 0);
  EXPECT_EQ(e.drive, 123);
  // Flags are part of the comparison: with the same rate and values, a changed flag alone
  // recomputes everything, and the planted 123 gives way to the real gain of 1.
  e.Configure(48000, kDefaults, kStereoTrim);
  EXPECT_EQ(e.drive, 1);
}

TEST(Configure, NewHighpassKeepsFilterState) {
  AmpEngine e = Configured(48000, kDefaults, 0);
  const double before = e.channels[1].highpass.coefficients.b0;
  // Planted values stand in for the memory of a running filter. Moving the cutoff must replace the
  // coefficients of both channels but keep this state, or the signal would jump whenever the
  // control moves.
  e.channels[0].highpass.d0 = 0.25;
  e.channels[1].highpass.d1 = -0.5;
  e.Configure(48000, With(kDefaults, Control::kHpfFrequency, 565), 0);
  EXPECT_NE(e.channels[1].highpass.coefficients.b0, before);
  EXPECT_EQ(e.channels[0].highpass.coefficients.b0, e.channels[1].highpass.coefficients.b0);
  EXPECT_EQ(e.channels[0].highpass.d0, 0.25);
  EXPECT_EQ(e.channels[1].highpass.d1, -0.5);
}

TEST(Distort, SoftSaturatesHardClamps) {
  AmpEngine soft = Configured(48000, With(kDefaults, Control::kDrive, -50), 0);
  // The soft curve is x / (1 + |x|): 1 gives 1 / 2 and -3 gives -3 / 4. The drive gain is not part
  // of Distort, or these results would be larger.
  EXPECT_EQ(soft.Distort(1), 0.5);
  EXPECT_EQ(soft.Distort(-3), -0.75);
  AmpEngine hard = Configured(48000, kDefaults, 0);
  EXPECT_EQ(hard.Distort(5), Single(3.7));
  EXPECT_EQ(hard.Distort(-5), -Single(3.7));
  EXPECT_EQ(hard.Distort(1.25), 1.25);
}

// Both taps of a model wrap round to 0 only at rates of hundreds of MHz; they then read the
// clipped sample just written, as the ring holds it: rounded to float32. The stages around
// the comb are set so that the comb's output stays visible: with a mix of -1 on one tap it
// is the rounding error of the clipped sample.
TEST(Process, TapsOfZeroReadTheSampleJustWrittenAsStored) {
  const float left = 0.7f, right = -0.2f;
  for (bool stereo : {false, true}) {
    for (int tap : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "stereo " << stereo << " mix on tap " << tap);
      AmpEngine e = Configured(48000, With(kDefaults, Control::kProcess, stereo ? 1 : 0), 0);
      // A leading coefficient of 1 with the rest 0 passes the input through unchanged, with empty
      // filter state.
      for (AmpChannel& c : e.channels) c.highpass = Section{{1, 0, 0, 0, 0}, 0, 0};
      e.noise = 0;
      e.bias = 0;
      // A third makes products that float32 cannot hold exactly, so storing them in the ring
      // leaves a rounding error to hear.
      e.drive = 1.0 / 3;
      // Far above any sample here, so the clamp never acts and clipping reduces to the
      // multiplication by drive.
      e.clip = 100;
      e.mix = {0, 0};
      e.mix[tap] = -1;
      e.taps = {0, 0};
      e.lowpass = 0;
      e.trim = 1;
      // With its state at zero, the last stage turns the first sample x into 0.5 * x.
      e.highpass = 0.5;  // the output is half the comb's output
      // Taken before the call, because Process moves the position on after writing this slot.
      const int position = e.position;
      float out_l = 7, out_r = 7;
      e.Process(&left, &right, &out_l, &out_r, 1);

      auto clipped = [](double input) { return input * (1.0 / 3); };
      auto heard = [&](double input) {
        const double y = clipped(input);
        return static_cast<float>(0.5 * (y - static_cast<float>(y)));
      };
      // Mono adds the channels in double precision, so the sum is not rounded to float32 before
      // the drive.
      const double in_l = stereo ? left : static_cast<double>(left) + right;
      // Guards the test itself: were the rounding error 0, the comparisons below would also hold
      // for an engine that outputs silence.
      EXPECT_NE(heard(in_l), 0);
      EXPECT_EQ(out_l, heard(in_l));
      EXPECT_EQ(out_r, stereo ? heard(right) : heard(in_l));
      EXPECT_EQ(e.ring[position][0], static_cast<float>(clipped(in_l)));
      EXPECT_EQ(e.ring[position][1], stereo ? static_cast<float>(clipped(right)) : 0);
    }
  }
}

TEST(Initialize, RefusesRatesBeyond768kHz) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double rate;
    const char* text;
  };
  // The rate is narrowed to float32 before it is checked and printed, so 1e39 is reported as +Inf
  // and 1e-50 as 0.
  for (const Case& c :
       {Case{0, "0"}, Case{-1, "-1"}, Case{std::nan(""), "NaN"}, Case{inf, "+Inf"},
        Case{-inf, "-Inf"}, Case{1e39, "+Inf"}, Case{1e-50, "0"}, Case{768001, "768001"},
        Case{std::numeric_limits<float>::max(), "3.4028234663852886e+38"}}) {
    SCOPED_TRACE(c.text);
    AmpCore core;
    // Initialize returns an error that tests false on success, so ASSERT_FALSE means the rate was
    // accepted.
    ASSERT_FALSE(core.Initialize(48000, 512));
    const heddle::Error err = core.Initialize(c.rate, 512);
    ASSERT_TRUE(err);
    EXPECT_EQ(err.Text(), std::string("invalid Tarnel sample rate ") + c.text);
    // A refused rate leaves the previous one in force.
    EXPECT_EQ(core.SampleRate(), 48000);
  }
  AmpCore core;
  // The limit itself is allowed; 768001 in the table above is the first whole number refused.
  EXPECT_FALSE(core.Initialize(768000, 0));
  EXPECT_EQ(core.SampleRate(), 768000);
  EXPECT_FALSE(core.Initialize(96000.001, 0));
  EXPECT_EQ(core.SampleRate(), 96000);  // rounded to float32
}

TEST(Initialize, LatchesModelForOtherOrChangedRates) {
  struct Case {
    std::vector<double> rates;
    bool latched;
  };
  // The latch stays set once any accepted rate differs from 44100, even after a return to it. A
  // refused 0 in between does not count as a change, and 44100.001 rounds to 44100 in float32.
  const Case cases[] = {
      {{44100}, false}, {{44100, 44100}, false}, {{44100.001}, false},   {{44100, 0, 44100}, false},
      {{48000}, true},  {{44100, 48000}, true},  {{48000, 44100}, true},
  };
  for (const Case& c : cases) {
    AmpCore core;
    // The error is dropped on purpose, since one row contains a rate that must be refused.
    for (double r : c.rates) (void)core.Initialize(r, 256);
    EXPECT_EQ((core.flags.load() & kModelLatch) != 0, c.latched) << c.rates.size();
  }
}

// A stereo block of the test signal with output buffers pre-filled with a marker.
struct Block {
  // The signal stays within 0.5, so an output still equal to the marker 7 was not written. Each
  // Block starts the waves again at index 0, which makes blocks of the same size identical.
  explicit Block(size_t n, float marker = 7.0f)
      : left(n), right(n), out_l(n, marker), out_r(n, marker) {
    for (size_t i = 0; i < n; ++i) {
      left[i] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(i)));
      right[i] = static_cast<float>(0.3 * std::cos(0.021 * static_cast<double>(i)));
    }
  }
  // Also works with a Block of size 0: the core then applies settings and a pending reset without
  // processing any sample, which several tests rely on.
  void Run(AmpCore& core, const Values& values) {
    const std::vector<std::span<const float>> in{left, right};
    const std::vector<std::span<float>> out{out_l, out_r};
    core.ProcessAudio(in, out, left.size(), values);
  }
  std::vector<float> left, right, out_l, out_r;
};

// Compares exactly, with no tolerance, and is true for an empty vector.
bool AllZero(const std::vector<float>& v) {
  return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}

// Each ring slot holds one sample per channel, so the channels can be checked separately.
bool RingClear(const AmpEngine& e, int ch) {
  return std::all_of(e.ring.begin(), e.ring.end(), [ch](const RingSlot& s) { return s[ch] == 0; });
}

TEST(ProcessAudio, DirectInputAt44100IsSilentUntilLatched) {
  AmpCore core;
  ASSERT_FALSE(core.Initialize(44100, 512));
  for (int b = 0; b < 4; ++b) {
    Block block(512);
    block.Run(core, kDefaults);
    EXPECT_TRUE(AllZero(block.out_l) && AllZero(block.out_r)) << b;
  }
  // Sets by hand the bit that Initialize leaves clear at 44100 Hz. The settings passed in do not
  // change, so the flag alone has to bring the sound back.
  core.flags.fetch_or(kModelLatch);  // another model was chosen once
  Block block(512);
  block.Run(core, kDefaults);
  EXPECT_FALSE(AllZero(block.out_l));
  // The default is mono, where both outputs carry the same samples.
  EXPECT_EQ(block.out_l, block.out_r);
}

TEST(ProcessAudio, DirectInputAt48000IsAudibleAtOnce) {
  AmpCore core;
  ASSERT_FALSE(core.Initialize(48000, 512));
  Block block(256);
  block.Run(core, kDefaults);
  EXPECT_FALSE(AllZero(block.out_l));
}

TEST(ProcessAudio, ClearsOutputsWithoutRateOrChannels) {
  struct Case {
    bool initialized;
    size_t inputs, outputs;
  };
  // The first row has channels enough but no rate; the others have a rate but fewer than two
  // inputs or outputs. In each case the buffers must be zeroed and not left holding the marker.
  for (const Case& c : {Case{false, 2, 2}, Case{true, 2, 1}, Case{true, 1, 2}, Case{true, 0, 3}}) {
    SCOPED_TRACE(testing::Message() << c.initialized << " " << c.inputs << " " << c.outputs);
    AmpCore core;
    if (c.initialized) {
      ASSERT_FALSE(core.Initialize(48000, 64));
    }
    core.reset.store(true);
    std::vector<std::vector<float>> in(c.inputs, std::vector<float>(64, 0.5f));
    std::vector<std::vector<float>> out(c.outputs, std::vector<float>(64, 7.0f));
    core.ProcessAudio(in, out, 64, kDefaults);
    for (const auto& channel : out) EXPECT_TRUE(AllZero(channel));
    EXPECT_EQ(core.engine.seed, 0u);
    EXPECT_EQ(core.engine.position, 0);
    // A rate of 0 shows that the engine was not even configured.
    EXPECT_EQ(core.engine.rate, 0);
    EXPECT_TRUE(core.reset.load());  // still pending for the first real block
  }
}

TEST(ProcessAudio, ProcessesOnlyTheShortestBufferAndFirstTwoChannels) {
  AmpCore core;
  ASSERT_FALSE(core.Initialize(48000, 128));
  // The shortest of the first two inputs and outputs decides the length: 80, 90, 100 and 70 give
  // 70 frames, although 100 are asked for. The third channels are neither processed nor cleared.
  std::vector<std::vector<float>> in{std::vector<float>(80, 0.5f), std::vector<float>(90, -0.5f),
                                     std::vector<float>(100, 0.5f)};
  std::vector<std::vector<float>> out{std::vector<float>(100, 7.0f), std::vector<float>(70, 7.0f),
                                      std::vector<float>(100, 7.0f)};
  core.ProcessAudio(in, out, 100, With(kDefaults, Control::kProcess, 1));
  EXPECT_TRUE(std::none_of(out[0].begin(), out[0].begin() + 70, [](float x) { return x == 7; }));
  EXPECT_TRUE(std::all_of(out[0].begin() + 70, out[0].end(), [](float x) { return x == 7; }));
  EXPECT_TRUE(std::none_of(out[1].begin(), out[1].end(), [](float x) { return x == 7; }));
  EXPECT_TRUE(std::all_of(out[2].begin(), out[2].end(), [](float x) { return x == 7; }));
  // The position starts at 0 and steps back through 1000 slots, so 70 steps end at 1000 - 70 =
  // 930.
  EXPECT_EQ(core.engine.position, 930);  // 70 frames, one slot back each
  uint32_t seed = 0;
  // The noise generator steps once per channel and frame, 2 * 70 = 140 times from seed 0, with
  // unsigned arithmetic wrapping at 2^32.
  for (int i = 0; i < 140; ++i) seed = seed * 134775813u + 1u;  // two channels, 70 frames
  EXPECT_EQ(core.engine.seed, seed);
}

TEST(ProcessAudio, MonoFeedsTheSumToBothOutputs) {
  AmpCore core;
  ASSERT_FALSE(core.Initialize(48000, 300));
  // Gets the same signal with left and right exchanged. Both cores run the same number of frames,
  // so their noise sequences agree and the outputs can be compared exactly.
  AmpCore swapped;
  ASSERT_FALSE(swapped.Initialize(48000, 300));
  const Values mono = With(With(kDefaults, Control::kModel, 6), Control::kDrive, 30);
  // Five blocks of 300 frames make 1500, so the 1000-slot ring wraps round during the test.
  for (int b = 0; b < 5; ++b) {
    Block block(300);
    block.Run(core, mono);
    Block reversed(300);
    std::swap(reversed.left, reversed.right);
    reversed.Run(swapped, mono);
    EXPECT_EQ(block.out_l, block.out_r);
    EXPECT_EQ(block.out_l, reversed.out_l);  // left + right, not a single channel
    EXPECT_FALSE(AllZero(block.out_l));
    // Mono runs the left chain alone and copies its result, so the right filters and the right
    // half of the ring must stay at 0.
    const auto& right = core.engine.channels[1];
    EXPECT_TRUE(
        std::all_of(right.filter.begin(), right.filter.end(), [](double f) { return f == 0; }));
    EXPECT_TRUE(RingClear(core.engine, 1));
  }
}

TEST(ProcessAudio, ResetClearsRingsAndFiltersOnly) {
  AmpCore core;
  ASSERT_FALSE(core.Initialize(48000, 256));
  const Values stereo = With(With(kDefaults, Control::kProcess, 1), Control::kModel, 2);
  for (int b = 0; b < 3; ++b) Block(256).Run(core, stereo);
  const AmpEngine before = core.engine;
  core.reset.store(true);
  // An empty block carries out the reset without writing new samples, so what the checks see is
  // the effect of the reset alone.
  Block(0).Run(core, stereo);
  EXPECT_FALSE(core.reset.load());
  for (int ch = 0; ch < 2; ++ch) {
    const AmpChannel& c = core.engine.channels[ch];
    EXPECT_TRUE(RingClear(core.engine, ch));
    EXPECT_TRUE(std::all_of(c.filter.begin(), c.filter.end(), [](double f) { return f == 0; }));
    EXPECT_EQ(c.highpass.d0, before.channels[ch].highpass.d0);
    EXPECT_EQ(c.highpass.d1, before.channels[ch].highpass.d1);
    // Shows that the high-pass state was in use; otherwise keeping it could not be told from
    // clearing it.
    EXPECT_NE(c.highpass.d0, 0);
  }
  EXPECT_EQ(core.engine.position, before.position);
  EXPECT_EQ(core.engine.seed, before.seed);
}

TEST(ProcessAudio, ZeroesDecayedAndUnusedFilterChains) {
  struct Case {
    bool stereo;
    double left, right;
    bool left_zeroed, right_zeroed;
  };
  // The size of the first filter value decides for the whole chain: 9.9e-11 is zeroed and 2e-10 is
  // kept, whatever the sign.
  const Case cases[] = {
      {true, 1e-11, 1e-9, true, false},
      {true, -5e-11, -2e-10, true, false},
      {true, 0.5, -9.9e-11, false, true},
      {false, 0.5, 0.5, false, true},  // mono holds the right chain at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stereo << " " << c.left << " " << c.right);
    AmpCore core;
    ASSERT_FALSE(core.Initialize(48000, 64));
    const Values values = With(kDefaults, Control::kProcess, c.stereo ? 1 : 0);
    // Gets the first configuration over with, so that the second empty block meets the planted
    // filter values with nothing else to do.
    Block(0).Run(core, values);
    core.engine.channels[0].filter = {c.left, 0.1, 0.2, 0.3, 0.4};
    core.engine.channels[1].filter = {c.right, 0.1, 0.2, 0.3, 0.4};
    Block(0).Run(core, values);
    // The fourth value was planted as 0.3, far above the threshold, so finding 0 there means the
    // chain was cleared as a whole.
    EXPECT_EQ(core.engine.channels[0].filter[3] == 0, c.left_zeroed);
    EXPECT_EQ(core.engine.channels[1].filter[3] == 0, c.right_zeroed);
  }
}

// Without recovery a single NaN or infinity would stay in the high-pass state for good.
TEST(ProcessAudio, RecoversFromNonFiniteInputAtTheNextBlock) {
  const double inf = std::numeric_limits<double>::infinity();
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), float(inf), float(-inf)}) {
    for (double process : {0.0, 1.0}) {
      // Drive -50 takes the soft curve and 20 the hard clamp, so both kinds of clipping meet the
      // bad sample.
      for (double drive : {-50.0, 20.0}) {
        SCOPED_TRACE(testing::Message() << bad << " process " << process << " drive " << drive);
        AmpCore core;
        ASSERT_FALSE(core.Initialize(48000, 256));
        Values values = With(With(kDefaults, Control::kProcess, process), Control::kDrive, drive);
        values[Control::kModel] = 6;
        Block(256).Run(core, values);
        Block poisoned(256);
        poisoned.left[10] = bad;
        // The output of this block is not checked: recovery is promised from the next block on.
        poisoned.Run(core, values);
        for (int b = 0; b < 3; ++b) {
          Block block(256);
          block.Run(core, values);
          EXPECT_TRUE(std::all_of(block.out_l.begin(), block.out_l.end(),
                                  [](float x) { return std::isfinite(x); }));
          EXPECT_TRUE(std::all_of(block.out_r.begin(), block.out_r.end(),
                                  [](float x) { return std::isfinite(x); }));
          // Recovery must not work by muting: the very next block has to carry sound again.
          EXPECT_FALSE(AllZero(block.out_l));
        }
      }
    }
  }
}

TEST(ProcessAudio, HugeFiniteInputStaysFinite) {
  for (double drive : {-100.0, 0.0, 100.0}) {
    SCOPED_TRACE(drive);
    AmpCore core;
    ASSERT_FALSE(core.Initialize(96000, 128));
    const Values values =
        With(With(kDefaults, Control::kDrive, drive), Control::kHpfResonance, 100);
    for (int b = 0; b < 4; ++b) {
      Block block(128);
      // In mono the two inputs add up to about 6.8e38, more than float32 can hold, so the sum has
      // to stay in double precision.
      std::fill(block.left.begin(), block.left.end(), std::numeric_limits<float>::max());
      std::fill(block.right.begin(), block.right.end(), std::numeric_limits<float>::max());
      // One sample, at a different index in each block, flips the left sign. The mono sum there
      // falls to 0 and then jumps back, a full-size step into the resonant high-pass.
      block.left[b] = -std::numeric_limits<float>::max();
      block.Run(core, values);
      EXPECT_TRUE(std::all_of(block.out_l.begin(), block.out_l.end(),
                              [](float x) { return std::isfinite(x); }));
    }
  }
}

}  // namespace
}  // namespace tarnel::dsp
