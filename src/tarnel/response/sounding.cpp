#include "tarnel/response/sounding.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tarnel::response {

namespace {
using complex = std::complex<double>;

// e^(-j·w·n): n samples of delay at angular frequency w.
complex delay(double w, double n) {
  return std::polar(1.0, -w * n);
}
}  // namespace

response::tone sounding::tone() const {
  return response::tone(*this);
}

response::waveShape sounding::shape() const {
  return response::waveShape(*this);
}

tone::tone(const sounding& heard) {
  dsp::Values v = heard.values;
  v[dsp::driveValue] = 0;
  v[dsp::outputValue] = 0;
  engine_.configure(heard.rate, v, heard.flags & dsp::modelLatch);
}

double tone::decibels(double frequency) const {
  const double w = 2 * std::numbers::pi * frequency / engine_.rate;
  const complex z1 = delay(w, 1);
  const complex z2 = delay(w, 2);

  const dsp::Coefficients& k = engine_.channels[0].highpass.coefficients;
  const complex highpassAndTrim =
      engine_.trim * (k.B0 + k.B1 * z1 + k.B2 * z2) / (1.0 + k.A1 * z1 + k.A2 * z2);

  const complex comb = 1.0 + static_cast<double>(engine_.mix[0]) * delay(w, engine_.taps[0]) +
                       static_cast<double>(engine_.mix[1]) * delay(w, engine_.taps[1]);
  const complex section = 1.0 - engine_.lowpass * z1;
  const complex lowpassChain = (section * section) * (section * section);

  const double p = engine_.highpass;
  const complex finalHighpass = p * (1.0 - z1) / (1.0 - p * z1);

  return 20 * std::log10(std::abs(highpassAndTrim * (comb / lowpassChain) * finalHighpass));
}

waveShape::waveShape(const sounding& heard) {
  engine_.configure(heard.rate, heard.values, heard.flags);
  peak_ = engine_.distort(engine_.drive);
}

double waveShape::operator()(double phase) const {
  return engine_.distort(engine_.drive * std::sin(2 * std::numbers::pi * phase)) / peak_;
}

}  // namespace tarnel::response
