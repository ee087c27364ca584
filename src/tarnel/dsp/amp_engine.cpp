#include "tarnel/dsp/amp_engine.h"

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
  if (is_soft) return sample / (std::fabs(sample) + 1);
  if (sample < -clip) return -clip;
  if (sample > clip) return clip;
  return sample;
}

float AmpEngine::Next(int ch, double input) {
  seed = seed * 134775813u + 1u;
  const double random = seed;
  // Uniform in [0, noise): the noise is deliberately not centred.
  const double u = (random * 0x1p-32 * noise + input + bias) * drive;

  AmpChannel& c = channels[ch];
  double y = Distort(c.highpass.ProcessSample(u));

  c.delay[position] = static_cast<float>(y);
  for (int i = 0; i < 2; ++i) {
    y = y + static_cast<double>(mix[i]) *
                static_cast<double>(c.delay[(position + taps[i]) % kRingLength]);
  }

  std::array<double, 5>& f = c.filter;
  f[0] = f[0] * lowpass + y * trim;
  f[1] = lowpass * f[1] + f[0];
  f[2] = lowpass * f[2] + f[1];
  f[3] = lowpass * f[3] + f[2];
  f[4] = (f[4] - f[3]) * highpass + f[3];
  return static_cast<float>(f[3] - f[4]);
}

void AmpEngine::Process(const float* left, const float* right, float* out_left, float* out_right,
                        std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double l = left[i];
    const double r = right[i];
    if (is_stereo) {
      out_left[i] = Next(0, l);
      out_right[i] = Next(1, r);
    } else {
      const float s = Next(0, l + r);
      out_left[i] = s;
      out_right[i] = s;
    }
    position = (position + kRingLength - 1) % kRingLength;
  }

  // Keeps decayed chains out of denormals; mono leaves the right chain unused, held at 0.
  for (int ch = 0; ch < 2; ++ch) {
    std::array<double, 5>& f = channels[ch].filter;
    if (std::fabs(f[0]) < 1e-10 || (ch == 1 && !is_stereo)) f.fill(0);
  }
}

void AmpEngine::ClearRingsAndFilters() {
  for (AmpChannel& c : channels) {
    c.delay.fill(0);
    c.filter.fill(0);
  }
}

void AmpEngine::RecoverNonFinite() {
  for (AmpChannel& c : channels) {
    if (IsFinite(c)) continue;
    // A non-finite clipped sample also poisons the high-pass state, so this check sees
    // every poisoned ring too.
    c.highpass.Reset();
    c.delay.fill(0);
    c.filter.fill(0);
  }
}

}  // namespace tarnel::dsp
