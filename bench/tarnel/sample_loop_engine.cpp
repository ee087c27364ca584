/*
 * Runs the amp one sample at a time through noise, bias and drive, a high-pass, the clipper, two
 * delay taps and a chain of one-pole filters. ProcessBlock first repairs non-finite state, then
 * configures the coefficients, then calls Next per channel; mono feeds the sum of both inputs
 * through channel 0. Both channels share the ring position and the noise seed.
 */
#include "sample_loop_engine.h"

#include <cmath>

namespace bench {

using tarnel::dsp::kRingLength;

void SampleLoopEngine::ProcessBlock(double rate, const tarnel::dsp::Values& values, uint32_t flags,
                                    const float* left, const float* right, float* out_left,
                                    float* out_right, std::size_t count) {
  RecoverNonFinite();
  settings_.Configure(rate, values, flags);
  for (std::size_t i = 0; i < count; ++i) {
    const double l = left[i];
    const double r = right[i];
    if (settings_.is_stereo) {
      out_left[i] = Next(0, l);
      out_right[i] = Next(1, r);
    } else {
      const float s = Next(0, l + r);
      out_left[i] = s;
      out_right[i] = s;
    }
    // Steps backwards, so position_ + n is the sample written n frames ago. Adding kRingLength - 1
    // keeps the remainder from going negative at 0.
    position_ = (position_ + kRingLength - 1) % kRingLength;
  }
  for (int ch = 0; ch < 2; ++ch) {
    std::array<double, 5>& f = channels_[ch].filter;
    // Clears tiny remnants, and channel 1 in mono, so stereo doesn't resume from stale filter
    // state.
    if (std::fabs(f[0]) < 1e-10 || (ch == 1 && !settings_.is_stereo)) f.fill(0);
  }
}

double SampleLoopEngine::Distort(double sample) const {
  const double clip = settings_.clip;
  if (settings_.is_soft) return sample / (std::fabs(sample) + 1);
  if (sample < -clip) return -clip;
  if (sample > clip) return clip;
  return sample;
}

float SampleLoopEngine::Next(int ch, double input) {
  const tarnel::dsp::AmpEngine& s = settings_;
  // Wraps modulo 2^32, and advances twice per frame in stereo.
  seed_ = seed_ * 134775813u + 1u;
  const double random = seed_;
  const double u = (random * 0x1p-32 * s.noise + input + s.bias) * s.drive;

  Channel& c = channels_[ch];
  double y = Distort(settings_.channels[ch].highpass.ProcessSample(u));

  // Written before the taps are read and without their output, so the echoes don't feed back.
  c.delay[position_] = static_cast<float>(y);
  for (int i = 0; i < 2; ++i) {
    y = y + static_cast<double>(s.mix[i]) *
                static_cast<double>(c.delay[(position_ + s.taps[i]) % kRingLength]);
  }

  std::array<double, 5>& f = c.filter;
  f[0] = f[0] * s.lowpass + y * s.trim;
  f[1] = s.lowpass * f[1] + f[0];
  f[2] = s.lowpass * f[2] + f[1];
  f[3] = s.lowpass * f[3] + f[2];
  f[4] = (f[4] - f[3]) * s.highpass + f[3];
  return static_cast<float>(f[3] - f[4]);
}

void SampleLoopEngine::RecoverNonFinite() {
  for (int ch = 0; ch < 2; ++ch) {
    tarnel::dsp::Section& h = settings_.channels[ch].highpass;
    Channel& c = channels_[ch];
    bool finite = std::isfinite(h.d0) && std::isfinite(h.d1);
    for (double f : c.filter) finite = finite && std::isfinite(f);
    if (finite) continue;
    h.Reset();
    c.delay.fill(0);
    c.filter.fill(0);
  }
}

}  // namespace bench
