#include "tarnel/dsp/amp_engine.h"

#include <algorithm>
#include <cmath>

#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/dsp/cabinet_models.h"

namespace tarnel::dsp {

namespace {

double Fourth(double x) {
  const double square = x * x;
  return square * square;
}

// Tap distance in samples, wrapped into the ring.
int TapLength(double delay, double rate) {
  const double taken = std::fmod(RoundHalfEven(delay * rate), kRingLength);
  return taken >= 0 ? static_cast<int>(taken) : 0;  // NaN only for a rate never accepted
}

bool IsFinite(const AmpChannel& c) {
  bool finite = std::isfinite(c.highpass.d0) && std::isfinite(c.highpass.d1);
  for (double f : c.filter) finite = finite && std::isfinite(f);
  return finite;
}

}  // namespace

void AmpEngine::Configure(double new_rate, const Values& new_values, uint32_t new_flags) {
  if (new_rate == rate && new_values == values && new_flags == flags) return;

  if (new_rate != rate || new_values[Control::kHpfFrequency] != values[Control::kHpfFrequency] ||
      new_values[Control::kHpfResonance] != values[Control::kHpfResonance]) {
    const Coefficients c = InputHighpass(new_rate, new_values[Control::kHpfFrequency],
                                         new_values[Control::kHpfResonance]);
    for (AmpChannel& ch : channels) ch.highpass.coefficients = c;
  }

  const int model = ModelNumber(new_values[Control::kModel]);
  const bool model_ready = (new_flags & kModelLatch) != 0 || new_rate != 44100 || model != 0;
  const CabinetModel& cab = kCabinetModels[model];

  lowpass = 0;
  highpass = 0;
  if (model_ready) {
    if (cab.lowpass > 0) lowpass = AsSingle(CabinetPole(cab.lowpass, new_rate));
    highpass = AsSingle(CabinetPole(cab.highpass, new_rate));
  }

  for (int i = 0; i < 2; ++i) {
    mix[i] = static_cast<float>(cab.mix[i]);
    taps[i] = TapLength(cab.delays[i], new_rate);
  }

  const double drive_setting = new_values[Control::kDrive];
  is_soft = drive_setting < 0;
  is_stereo = new_values[Control::kProcess] > 0.5;
  double clip_limit = 3.7 - 0.08 * drive_setting;
  double gain = 1;
  if (drive_setting < 0) {
    gain = std::pow(10.0, -(0.03 * drive_setting + 1));
  } else if (drive_setting > 40) {
    gain = std::pow(10.0, 0.035 * drive_setting - 1.4);
    clip_limit = 0.5;
  }
  if (new_values[Control::kHpfFrequency] > 100) gain = gain * (0.1 * gain + 1);

  drive = AsSingle(gain);
  clip = AsSingle(clip_limit);
  bias =
      AsSingle(6 * new_values[Control::kBias] / (std::fabs(1.5 * drive_setting) + 1000) - 0.0001);
  noise = std::pow(10.0, new_values[Control::kNoise] / 20);

  double gain_out = std::pow(10.0, new_values[Control::kOutput] / 20) * cab.trim;
  if ((new_flags & kDriveWasSoft) != 0) {
    const double t = 0.5 + 0.005 * drive_setting;
    gain_out = gain_out * (0.55 + 150 * Fourth(t));
  }
  if ((new_flags & kStereoTrim) != 0) gain_out = 2 * gain_out;
  // Brings the DC gain of the four un-normalized low-pass sections to 1.
  gain_out = gain_out * Fourth(1 - lowpass);
  trim = AsSingle(gain_out);

  rate = new_rate;
  values = new_values;
  flags = new_flags;
}

double AmpEngine::Distort(double sample) const {
  return is_soft ? Saturate(sample) : Clamp(sample, clip, -clip);
}

namespace {

constexpr uint32_t kNoiseMultiplier = 134775813u;

// n steps of the noise generator in one: x -> a^n x + a^(n-1) + ... + a + 1, modulo 2^32
// like each step, so that steps need not wait for each other.
struct Jump {
  uint32_t multiplier = 1, increment = 0;
  uint32_t From(uint32_t seed) const { return seed * multiplier + increment; }
};

constexpr Jump Steps(int n) {
  Jump j;
  for (int i = 0; i < n; ++i) {
    j = {j.multiplier * kNoiseMultiplier, j.increment * kNoiseMultiplier + 1u};
  }
  return j;
}

constexpr Jump kOne = Steps(1), kTwo = Steps(2), kThree = Steps(3), kFour = Steps(4);

// The generator's outputs `low` and `high` steps after seed, in the lanes of a pair.
__m128d Random(uint32_t seed, Jump low, Jump high) {
  return _mm_set_pd(static_cast<double>(high.From(seed)), static_cast<double>(low.From(seed)));
}

// Frames per pass; the drive inputs of a pass sit on the stack.
constexpr std::size_t kChunk = 128;

// The drive stage's output for count frames, in lane order (count * Ch::kSteps values), and
// the generator's state after them. It depends on nothing the recursive part computes, so
// it runs in a loop of its own ahead of that part.
template <class Ch>
uint32_t DriveInputs(const AmpEngine& e, uint32_t seed, const float* left, const float* right,
                     std::size_t count, double* u) {
  const __m128d scale = _mm_set1_pd(0x1p-32), noise = _mm_set1_pd(e.noise);
  const __m128d bias = _mm_set1_pd(e.bias), drive = _mm_set1_pd(e.drive);
  // Uniform in [0, noise): the noise is deliberately not centred.
  auto driven = [&](__m128d random, __m128d input) {
    return (random * scale * noise + input + bias) * drive;
  };
  const std::size_t pairs = count * Ch::kSteps / 2;
  std::size_t k = 0;
  for (; k + 2 <= pairs; k += 2) {
    _mm_store_pd(u + 2 * k, driven(Random(seed, kOne, kTwo), Ch::PairInput(left, right, k)));
    _mm_store_pd(u + 2 * k + 2,
                 driven(Random(seed, kThree, kFour), Ch::PairInput(left, right, k + 1)));
    seed = kFour.From(seed);
  }
  if (k < pairs) {
    _mm_store_pd(u + 2 * k, driven(Random(seed, kOne, kTwo), Ch::PairInput(left, right, k)));
    seed = kTwo.From(seed);
  }
  if (2 * pairs < count * Ch::kSteps) {  // an odd mono count ends with a frame of its own
    const __m128d input = _mm_set_sd(Mono::Input(left, right, count - 1));
    _mm_store_sd(u + count - 1, driven(Random(seed, kOne, kOne), input));
    seed = kOne.From(seed);
  }
  return seed;
}

// The recursive states of one channel or both, held in lanes while a block runs.
template <class Ch>
struct Chain {
  using Lanes = typename Ch::Lanes;

  explicit Chain(const AmpEngine& e) {
    const AmpChannel& l = e.channels[0];
    const AmpChannel& r = e.channels[1];
    d0 = Ch::Load(l.highpass.d0, r.highpass.d0);
    d1 = Ch::Load(l.highpass.d1, r.highpass.d1);
    f0 = Ch::Load(l.filter[0], r.filter[0]);
    f1 = Ch::Load(l.filter[1], r.filter[1]);
    f2 = Ch::Load(l.filter[2], r.filter[2]);
    f3 = Ch::Load(l.filter[3], r.filter[3]);
    f4 = Ch::Load(l.filter[4], r.filter[4]);
  }

  void StoreTo(AmpEngine& e) const {
    AmpChannel& l = e.channels[0];
    AmpChannel& r = e.channels[1];
    Ch::Store(d0, l.highpass.d0, r.highpass.d0);
    Ch::Store(d1, l.highpass.d1, r.highpass.d1);
    Ch::Store(f0, l.filter[0], r.filter[0]);
    Ch::Store(f1, l.filter[1], r.filter[1]);
    Ch::Store(f2, l.filter[2], r.filter[2]);
    Ch::Store(f3, l.filter[3], r.filter[3]);
    Ch::Store(f4, l.filter[4], r.filter[4]);
  }

  Lanes d0, d1;              // input high-pass
  Lanes f0, f1, f2, f3, f4;  // low-pass sections and final high-pass
};

// The block's frames with the engine's state in locals, so that nothing but the ring, the
// drive inputs and the buffers goes through memory per frame. Delayed is false when both
// comb taps are 0.
template <class Ch, bool Soft, bool Delayed>
void RunFrames(AmpEngine& e, const float* left, const float* right, float* out_left,
               float* out_right, std::size_t count) {
  using Lanes = typename Ch::Lanes;
  const Coefficients& k = e.channels[0].highpass.coefficients;
  const Lanes b0 = Ch::Splat(k.b0), b1 = Ch::Splat(k.b1), b2 = Ch::Splat(k.b2);
  const Lanes a1 = Ch::Splat(k.a1), a2 = Ch::Splat(k.a2);
  const Lanes clip = Ch::Splat(e.clip), floor = Ch::Splat(-e.clip);
  const Lanes mix0 = Ch::Splat(e.mix[0]), mix1 = Ch::Splat(e.mix[1]);
  const Lanes trim = Ch::Splat(e.trim), lowpass = Ch::Splat(e.lowpass);
  const Lanes highpass = Ch::Splat(e.highpass);
  const int tap0 = e.taps[0], tap1 = e.taps[1];
  Chain<Ch> s(e);
  uint32_t seed = e.seed;
  int position = e.position;

  alignas(16) double drive_inputs[2 * kChunk];
  for (std::size_t first = 0; first < count; first += kChunk) {
    const std::size_t n = std::min(kChunk, count - first);
    seed = DriveInputs<Ch>(e, seed, left + first, right + first, n, drive_inputs);
    for (std::size_t i = 0; i < n; ++i) {
      const Lanes u = Ch::At(drive_inputs, i);
      Lanes y = b0 * u + s.d0;
      s.d0 = b1 * u - a1 * y + s.d1;
      s.d1 = b2 * u - a2 * y;
      if constexpr (Soft) {
        y = Saturate(y);
      } else {
        y = Clamp(y, clip, floor);
      }

      Ch::Write(e.ring[position], y);
      if constexpr (Delayed) {
        const int read0 = position + tap0, read1 = position + tap1;
        y = y + mix0 * Ch::Read(e.ring[read0 < kRingLength ? read0 : read0 - kRingLength]);
        y = y + mix1 * Ch::Read(e.ring[read1 < kRingLength ? read1 : read1 - kRingLength]);
      } else {
        // Both taps read the sample just written; the register still holds it.
        const Lanes now = Ch::Rounded(y);
        y = y + mix0 * now;
        y = y + mix1 * now;
      }
      position = position == 0 ? kRingLength - 1 : position - 1;

      s.f0 = s.f0 * lowpass + y * trim;
      s.f1 = lowpass * s.f1 + s.f0;
      s.f2 = lowpass * s.f2 + s.f1;
      s.f3 = lowpass * s.f3 + s.f2;
      s.f4 = (s.f4 - s.f3) * highpass + s.f3;
      Ch::Output(out_left + first, out_right + first, i, s.f3 - s.f4);
    }
  }

  s.StoreTo(e);
  e.seed = seed;
  e.position = position;
}

using Frames = void (*)(AmpEngine&, const float*, const float*, float*, float*, std::size_t);

template <class Ch>
Frames FramesOf(bool soft, bool delayed) {
  if (soft) return delayed ? RunFrames<Ch, true, true> : RunFrames<Ch, true, false>;
  return delayed ? RunFrames<Ch, false, true> : RunFrames<Ch, false, false>;
}

}  // namespace

void AmpEngine::Process(const float* left, const float* right, float* out_left, float* out_right,
                        std::size_t count) {
  const bool delayed = taps[0] != 0 || taps[1] != 0;
  const Frames run =
      is_stereo ? FramesOf<Stereo>(is_soft, delayed) : FramesOf<Mono>(is_soft, delayed);
  run(*this, left, right, out_left, out_right, count);

  // Keeps decayed chains out of denormals; mono leaves the right chain unused, held at 0.
  for (int ch = 0; ch < 2; ++ch) {
    std::array<double, 5>& f = channels[ch].filter;
    if (std::fabs(f[0]) < 1e-10 || (ch == 1 && !is_stereo)) f.fill(0);
  }
}

void AmpEngine::ClearRingsAndFilters() {
  ring.fill({});
  for (AmpChannel& c : channels) c.filter.fill(0);
}

void AmpEngine::RecoverNonFinite() {
  for (int ch = 0; ch < 2; ++ch) {
    AmpChannel& c = channels[ch];
    if (IsFinite(c)) continue;
    // A non-finite clipped sample also poisons the high-pass state, so this check sees
    // every poisoned ring too.
    c.highpass.Reset();
    for (RingSlot& slot : ring) slot[ch] = 0;
    c.filter.fill(0);
  }
}

}  // namespace tarnel::dsp
