#include "tarnel/dsp/amp_engine.h"

#include <cmath>

#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/dsp/cabinet_models.h"

namespace tarnel::dsp {

namespace {

double fourth(double x) {
  const double square = x * x;
  return square * square;
}

// Tap distance in samples, wrapped into the ring.
int tapLength(double delay, double rate) {
  const double taken = std::fmod(roundHalfEven(delay * rate), ringLength);
  return taken >= 0 ? static_cast<int>(taken) : 0;  // NaN only for a rate never accepted
}

bool isFinite(const ampChannel& c) {
  bool finite = std::isfinite(c.highpass.d0) && std::isfinite(c.highpass.d1);
  for (double f : c.filter) finite = finite && std::isfinite(f);
  return finite;
}

}  // namespace

void ampEngine::configure(double newRate, const Values& newValues, uint32_t newFlags) {
  if (newRate == rate && newValues == values && newFlags == flags) return;

  if (newRate != rate || newValues[hpfFrequencyValue] != values[hpfFrequencyValue] ||
      newValues[hpfResonanceValue] != values[hpfResonanceValue]) {
    const Coefficients c =
        inputHighpass(newRate, newValues[hpfFrequencyValue], newValues[hpfResonanceValue]);
    for (ampChannel& ch : channels) ch.highpass.coefficients = c;
  }

  const int model = modelNumber(newValues[modelValue]);
  const bool modelReady = (newFlags & modelLatch) != 0 || newRate != 44100 || model != 0;
  const cabinetModel& cab = cabinetModels[model];

  lowpass = 0;
  highpass = 0;
  if (modelReady) {
    if (cab.lowpass > 0) lowpass = asSingle(cabinetPole(cab.lowpass, newRate));
    highpass = asSingle(cabinetPole(cab.highpass, newRate));
  }

  for (int i = 0; i < 2; ++i) {
    mix[i] = static_cast<float>(cab.mix[i]);
    taps[i] = tapLength(cab.delays[i], newRate);
  }

  const double driveSetting = newValues[driveValue];
  isSoft = driveSetting < 0;
  isStereo = newValues[processValue] > 0.5;
  double clipLimit = 3.7 - 0.08 * driveSetting;
  double gain = 1;
  if (driveSetting < 0) {
    gain = std::pow(10.0, -(0.03 * driveSetting + 1));
  } else if (driveSetting > 40) {
    gain = std::pow(10.0, 0.035 * driveSetting - 1.4);
    clipLimit = 0.5;
  }
  if (newValues[hpfFrequencyValue] > 100) gain = gain * (0.1 * gain + 1);

  drive = asSingle(gain);
  clip = asSingle(clipLimit);
  bias = asSingle(6 * newValues[biasValue] / (std::fabs(1.5 * driveSetting) + 1000) - 0.0001);
  noise = std::pow(10.0, newValues[noiseValue] / 20);

  double gainOut = std::pow(10.0, newValues[outputValue] / 20) * cab.trim;
  if ((newFlags & driveWasSoft) != 0) {
    const double t = 0.5 + 0.005 * driveSetting;
    gainOut = gainOut * (0.55 + 150 * fourth(t));
  }
  if ((newFlags & stereoTrim) != 0) gainOut = 2 * gainOut;
  // Brings the DC gain of the four un-normalized low-pass sections to 1.
  gainOut = gainOut * fourth(1 - lowpass);
  trim = asSingle(gainOut);

  rate = newRate;
  values = newValues;
  flags = newFlags;
}

double ampEngine::distort(double sample) const {
  if (isSoft) return sample / (std::fabs(sample) + 1);
  if (sample < -clip) return -clip;
  if (sample > clip) return clip;
  return sample;
}

float ampEngine::next(int ch, double input) {
  seed = seed * 134775813u + 1u;
  const double random = seed;
  // Uniform in [0, noise): the noise is deliberately not centred.
  const double u = (random * 0x1p-32 * noise + input + bias) * drive;

  ampChannel& c = channels[ch];
  double y = distort(c.highpass.ProcessSample(u));

  c.delay[position] = static_cast<float>(y);
  for (int i = 0; i < 2; ++i) {
    y = y + static_cast<double>(mix[i]) *
                static_cast<double>(c.delay[(position + taps[i]) % ringLength]);
  }

  std::array<double, 5>& f = c.filter;
  f[0] = f[0] * lowpass + y * trim;
  f[1] = lowpass * f[1] + f[0];
  f[2] = lowpass * f[2] + f[1];
  f[3] = lowpass * f[3] + f[2];
  f[4] = (f[4] - f[3]) * highpass + f[3];
  return static_cast<float>(f[3] - f[4]);
}

void ampEngine::process(const float* left, const float* right, float* outLeft, float* outRight,
                        std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double l = left[i];
    const double r = right[i];
    if (isStereo) {
      outLeft[i] = next(0, l);
      outRight[i] = next(1, r);
    } else {
      const float s = next(0, l + r);
      outLeft[i] = s;
      outRight[i] = s;
    }
    position = (position + ringLength - 1) % ringLength;
  }

  // Keeps decayed chains out of denormals; mono leaves the right chain unused, held at 0.
  for (int ch = 0; ch < 2; ++ch) {
    std::array<double, 5>& f = channels[ch].filter;
    if (std::fabs(f[0]) < 1e-10 || (ch == 1 && !isStereo)) f.fill(0);
  }
}

void ampEngine::clearRingsAndFilters() {
  for (ampChannel& c : channels) {
    c.delay.fill(0);
    c.filter.fill(0);
  }
}

void ampEngine::recoverNonFinite() {
  for (ampChannel& c : channels) {
    if (isFinite(c)) continue;
    // A non-finite clipped sample also poisons the high-pass state, so this check sees
    // every poisoned ring too.
    c.highpass.Reset();
    c.delay.fill(0);
    c.filter.fill(0);
  }
}

}  // namespace tarnel::dsp
