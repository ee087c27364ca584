// The engine, sample for sample, against a slow reference model that computes the amp's sound
// from its formulas alone. The reference shares no code with the engine: it re-derives every
// coefficient on each block, rounds with the FPU's ties-to-even, and reads the cabinet comb
// from a per-frame history of clipped samples instead of a ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tarnel/dsp/amp_core.h"
#include "tarnel/reference_cabinets.h"

namespace {

using Values = std::array<double, 8>;

double Single(double x) {
  return static_cast<float>(x);
}
double FourthPower(double x) {
  return (x * x) * (x * x);
}

using tarnel_test::Cabinet;
using tarnel_test::kCabinets;
using tarnel_test::OnePole;

struct Derived {
  double b0, b1, b2, a1, a2;
  double lowpass, highpass, drive, clip, bias, noise, trim;
  float mix[2];
  int taps[2];
  bool soft, stereo;
};

Derived Derive(double rate, const Values& v, uint32_t flags) {
  Derived d{};
  const double omega = std::min(6.283185307179586 * v[5] / rate, 3.141);
  const double sine = std::sin(omega), cosine = std::cos(omega);
  const double bandwidth = 1.1 - 0.01 * v[6];
  const double alpha = sine == 0
                           ? 0
                           : sine * std::sinh(0.34657359027997264 * std::sqrt((1 + cosine) / 2) *
                                              bandwidth * omega / sine);
  const double s = 1 / (1 + alpha);
  d.b0 = (1 + cosine) / 2 * s;
  d.b1 = -2 * d.b0;
  d.b2 = d.b0;
  d.a1 = -2 * cosine * s;
  d.a2 = (1 - alpha) * s;

  const int model = std::clamp(static_cast<int>(std::nearbyint(Single(v[0]))), 0, 6);
  const bool ready = (flags & 8) != 0 || rate != 44100 || model != 0;
  const Cabinet& cab = kCabinets[model];
  if (ready) {
    if (cab.lowpass > 0) d.lowpass = Single(OnePole(cab.lowpass, rate));
    d.highpass = Single(OnePole(cab.highpass, rate));
  }
  for (int i = 0; i < 2; ++i) {
    d.mix[i] = static_cast<float>(cab.mix[i]);
    d.taps[i] = static_cast<int>(std::fmod(std::nearbyint(cab.delays[i] * rate), 1000));
  }

  d.soft = v[1] < 0;
  d.stereo = v[4] > 0.5;
  double clip = 3.7 - 0.08 * v[1];
  double gain = 1;
  if (v[1] < 0) {
    gain = std::pow(10.0, -(0.03 * v[1] + 1));
  } else if (v[1] > 40) {
    gain = std::pow(10.0, 0.035 * v[1] - 1.4);
    clip = 0.5;
  }
  if (v[5] > 100) gain = gain * (0.1 * gain + 1);
  d.drive = Single(gain);
  d.clip = Single(clip);
  d.bias = Single(6 * v[2] / (std::fabs(1.5 * v[1]) + 1000) - 0.0001);
  d.noise = std::pow(10.0, v[7] / 20);

  double trim = std::pow(10.0, v[3] / 20) * cab.trim;
  if ((flags & 2) != 0) trim = trim * (0.55 + 150 * FourthPower(0.5 + 0.005 * v[1]));
  if ((flags & 4) != 0) trim = 2 * trim;
  trim = trim * FourthPower(1 - d.lowpass);
  d.trim = Single(trim);
  return d;
}

// The processor side (rate, flags, reset) and the engine state, with the ring replaced by
// the history of every clipped sample a channel has written, indexed by frame.
struct Reference {
  double rate = 0;
  uint32_t flags = 0;
  bool reset_pending = false;

  uint32_t seed = 0;
  long frame = 0;
  long cleared_at = 0;
  struct Channel {
    double d0 = 0, d1 = 0;
    double f[5] = {};
    std::vector<float> history;
    std::vector<bool> written;
  } ch[2];

  void Initialize(double requested) {
    const double r = Single(requested);
    if (!(r > 0 && r <= 768000)) return;
    const double previous = rate;
    rate = r;
    if (r != 44100 || (previous != 0 && previous != r)) flags |= 8;
  }

  // The clipped sample that the slot taps frames ahead of the write position holds: the
  // last one written there, i.e. taps frames ago, or a multiple of the ring's length
  // earlier when the channel sat idle in mono; 0 when nothing was written since a reset.
  float Past(const Channel& c, int taps) const {
    for (long g = frame - taps; g >= cleared_at; g -= 1000) {
      if (c.written[g]) return c.history[g];
    }
    return 0;
  }

  float Next(const Derived& d, int channel, double input) {
    seed = seed * 134775813u + 1u;
    const double u =
        (static_cast<double>(seed) * 2.3283064365386963e-10 * d.noise + input + d.bias) * d.drive;
    Channel& c = ch[channel];
    double y = d.b0 * u + c.d0;
    c.d0 = d.b1 * u - d.a1 * y + c.d1;
    c.d1 = d.b2 * u - d.a2 * y;
    y = d.soft ? y / (std::fabs(y) + 1) : std::clamp(y, -d.clip, d.clip);
    c.history[frame] = static_cast<float>(y);
    c.written[frame] = true;
    for (int i = 0; i < 2; ++i) {
      y = y + static_cast<double>(d.mix[i]) * static_cast<double>(Past(c, d.taps[i]));
    }
    c.f[0] = c.f[0] * d.lowpass + y * d.trim;
    for (int k = 1; k <= 3; ++k) c.f[k] = d.lowpass * c.f[k] + c.f[k - 1];
    c.f[4] = (c.f[4] - c.f[3]) * d.highpass + c.f[3];
    return static_cast<float>(c.f[3] - c.f[4]);
  }

  void Block(const float* in_l, const float* in_r, float* out_l, float* out_r, size_t n,
             const Values& v) {
    if (rate == 0) {
      std::fill(out_l, out_l + n, 0.0f);
      std::fill(out_r, out_r + n, 0.0f);
      return;
    }
    if (reset_pending) {
      reset_pending = false;
      for (Channel& c : ch) std::fill(std::begin(c.f), std::end(c.f), 0.0);
      cleared_at = frame;
    }
    const Derived d = Derive(rate, v, flags);
    for (size_t i = 0; i < n; ++i) {
      for (Channel& c : ch) {
        c.history.push_back(0);
        c.written.push_back(false);
      }
      if (d.stereo) {
        out_l[i] = Next(d, 0, in_l[i]);
        out_r[i] = Next(d, 1, in_r[i]);
      } else {
        out_l[i] = out_r[i] =
            Next(d, 0, static_cast<double>(in_l[i]) + static_cast<double>(in_r[i]));
      }
      ++frame;
    }
    for (int c = 0; c < 2; ++c) {
      if (std::fabs(ch[c].f[0]) < 1e-10 || (c == 1 && !d.stereo)) {
        std::fill(std::begin(ch[c].f), std::end(ch[c].f), 0.0);
      }
    }
  }
};

// A guitar-like test signal: two partials, a little noise and a loud burst now and then.
float TestSample(long frame, int channel) {
  uint32_t h = static_cast<uint32_t>(frame) * 2654435761u + static_cast<uint32_t>(channel) * 97u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  const double noise = (h & 0xffff) / 65536.0 - 0.5;
  const double level = (frame / 400) % 5 == 3 ? 3.0 : 0.6;
  const double x = level * (std::sin(frame * (0.031 + 0.007 * channel)) +
                            0.4 * std::sin(frame * 0.173 + channel)) +
                   0.2 * noise;
  return static_cast<float>(x);
}

// One step of a scenario: the values and flags before a block, and the block's length.
struct Step {
  Values values;
  uint32_t flags_to_set = 0;
  uint32_t flags_to_clear = 0;
  bool reset = false;
  size_t frames = 0;
};

// Runs both models through the steps and compares every output sample's bits. Odd steps
// process in place, as hosts may hand the same buffers for input and output. Returns
// whether any output sample was non-zero.
bool CompareRun(double rate, const std::vector<Step>& steps) {
  tarnel::dsp::AmpCore core;
  Reference ref;
  EXPECT_FALSE(core.Initialize(rate, 512));
  ref.Initialize(rate);
  long frame = 0;
  bool audible = false;
  for (size_t s = 0; s < steps.size(); ++s) {
    const Step& step = steps[s];
    core.flags.fetch_or(step.flags_to_set);
    core.flags.fetch_and(~step.flags_to_clear);
    ref.flags = (ref.flags | step.flags_to_set) & ~step.flags_to_clear;
    if (step.reset) core.reset.store(true);
    ref.reset_pending = ref.reset_pending || step.reset;

    std::vector<float> in_l(step.frames), in_r(step.frames);
    for (size_t i = 0; i < step.frames; ++i) {
      in_l[i] = TestSample(frame + static_cast<long>(i), 0);
      in_r[i] = TestSample(frame + static_cast<long>(i), 1);
    }
    std::vector<float> want_l(step.frames), want_r(step.frames);
    ref.Block(in_l.data(), in_r.data(), want_l.data(), want_r.data(), step.frames, step.values);

    std::vector<float> got_l(step.frames, -1.0f), got_r(step.frames, -1.0f);
    const bool in_place = s % 2 == 1;
    if (in_place) {
      got_l = in_l;
      got_r = in_r;
    }
    const std::vector<std::span<float>> outputs{got_l, got_r};
    const tarnel::dsp::Values values{step.values};
    if (in_place) {
      core.ProcessAudio(outputs, outputs, step.frames, values);
    } else {
      const std::vector<std::span<const float>> inputs{in_l, in_r};
      core.ProcessAudio(inputs, outputs, step.frames, values);
    }

    for (size_t i = 0; i < step.frames; ++i) {
      const bool same = std::bit_cast<uint32_t>(got_l[i]) == std::bit_cast<uint32_t>(want_l[i]) &&
                        std::bit_cast<uint32_t>(got_r[i]) == std::bit_cast<uint32_t>(want_r[i]);
      if (!same) {
        ADD_FAILURE() << "step " << s << " frame " << frame + static_cast<long>(i) << ": got ("
                      << got_l[i] << ", " << got_r[i] << ") want (" << want_l[i] << ", "
                      << want_r[i] << ")";
        return audible;
      }
      audible = audible || got_l[i] != 0 || got_r[i] != 0;
    }
    frame += static_cast<long>(step.frames);
  }
  return audible;
}

enum class Clip { kSoft, kHard, kHighDrive };

struct Sweep {
  double rate;
  int model;
  bool stereo;
  Clip clip;
};

const char* ClipName(Clip clip) {
  switch (clip) {
    case Clip::kSoft:
      return "soft";
    case Clip::kHard:
      return "hard";
    case Clip::kHighDrive:
      return "high";
  }
  return "";
}

void PrintTo(const Sweep& p, std::ostream* os) {
  *os << p.rate << " Hz, model " << p.model << (p.stereo ? ", stereo, " : ", mono, ")
      << ClipName(p.clip);
}

std::string SweepName(const testing::TestParamInfo<Sweep>& info) {
  const Sweep& p = info.param;
  return std::to_string(static_cast<int>(p.rate)) + "_model" + std::to_string(p.model) +
         (p.stereo ? "_stereo_" : "_mono_") + ClipName(p.clip);
}

class GoldenSweep : public testing::TestWithParam<Sweep> {};

// Fixed settings per case; the remaining controls and the flag bits walk through their
// interesting values as the cases go, so every combination class is met somewhere.
TEST_P(GoldenSweep, MatchesReferenceBitForBit) {
  const Sweep& p = GetParam();
  const int index = p.model * 6 + (p.stereo ? 3 : 0) + static_cast<int>(p.clip) +
                    (p.rate == 44100   ? 0
                     : p.rate == 48000 ? 1
                                       : 2);
  const bool alternate = (p.model + (p.stereo ? 1 : 0)) % 2 == 1;
  double drive = 0;
  switch (p.clip) {
    case Clip::kSoft:
      drive = alternate ? -42.5 : -100;
      break;
    case Clip::kHard:
      drive = alternate ? 25.5 : 0;
      break;
    case Clip::kHighDrive:
      drive = alternate ? 61 : 100;
      break;
  }
  const double hpf[] = {100, 2, 565, 100.5, 4000, 20000};
  const double resonance[] = {0, 9, 50, 100};
  const double bias[] = {0, 41, -100, 100, -7.25};
  const double output[] = {0, 3.9000000953674316, -20, 20};
  const double noise[] = {-75, -120, -20};
  const uint32_t flags[] = {0, 8, 2, 4, 6, 14, 15};

  const Values values{static_cast<double>(p.model),
                      drive,
                      bias[index % 5],
                      output[(index / 2) % 4],
                      p.stereo ? 1.0 : 0.0,
                      hpf[index % 6],
                      resonance[(index / 3) % 4],
                      noise[index % 3]};
  const uint32_t extra_flags = flags[index % 7];

  std::vector<Step> steps;
  const size_t lengths[] = {64, 1, 37, 256, 0, 500, 129};
  size_t total = 0;
  for (int b = 0; total < 3200; ++b) {
    const size_t n = lengths[b % 7];
    steps.push_back({values, b == 0 ? extra_flags : 0u, 0u, false, n});
    total += n;
  }
  const bool silent = p.rate == 44100 && p.model == 0 && (extra_flags & 8) == 0;
  EXPECT_EQ(CompareRun(p.rate, steps), !silent);
}

std::vector<Sweep> AllSweeps() {
  std::vector<Sweep> sweeps;
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    for (int model = 0; model < 7; ++model) {
      for (bool stereo : {false, true}) {
        for (Clip clip : {Clip::kSoft, Clip::kHard, Clip::kHighDrive}) {
          sweeps.push_back({rate, model, stereo, clip});
        }
      }
    }
  }
  return sweeps;
}

INSTANTIATE_TEST_SUITE_P(AllModels, GoldenSweep, testing::ValuesIn(AllSweeps()), SweepName);

class GoldenAutomation : public testing::TestWithParam<double> {};

// Controls, flags and resets change between blocks the way automation and deactivation
// change them: model steps (including the half-way values that round to even), drive
// crossing between clipper kinds, mono and stereo swapping with the right ring left idle.
TEST_P(GoldenAutomation, MatchesReferenceAcrossChanges) {
  const Values base{0, 0, 0, 0, 0, 100, 0, -75};
  auto with = [&](std::initializer_list<std::pair<int, double>> changes) {
    Values v = base;
    for (auto [k, x] : changes) v[static_cast<size_t>(k)] = x;
    return v;
  };
  const std::vector<Step> steps{
      {base, 0, 0, false, 300},
      {with({{0, 1}}), 8, 0, false, 200},
      {with({{0, 0}}), 0, 0, false, 150},
      {with({{0, 2.5}, {4, 1}}), 0, 0, false, 1100},
      {with({{0, 3.5}, {4, 1}, {1, -60}}), 1, 0, false, 333},
      {with({{0, 6}, {4, 0}, {1, -60}}), 2, 1, false, 1200},
      {with({{0, 6}, {4, 1}, {1, 80}, {5, 565}, {6, 9}}), 4, 0, false, 700},
      {with({{0, 5}, {4, 1}, {1, 80}, {5, 565}, {6, 9}}), 0, 0, true, 450},
      {with({{0, 5}, {4, 0.75}, {1, 43.5}, {2, 41}, {3, 3.9000000953674316}}), 0, 4, false, 64},
      {with({{0, 4}, {4, 0}, {7, -20}}), 0, 0, true, 0},
      {with({{0, 4}, {4, 0}, {7, -20}}), 0, 0, false, 999},
      {with({{0, 4}, {4, 1}, {7, -20}, {5, 20000}, {6, 100}}), 0, 0, false, 1001},
  };
  EXPECT_TRUE(CompareRun(GetParam(), steps));
}

// At 356 kHz the first tap of model 6 wraps round to 0 and reads the sample just written.
INSTANTIATE_TEST_SUITE_P(Rates, GoldenAutomation,
                         testing::Values(44100.0, 48000.0, 96000.0, 356000.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
