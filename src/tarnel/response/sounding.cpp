#include "tarnel/response/sounding.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tarnel::response {

namespace {
using Complex = std::complex<double>;

// e^(-j·w·n): n samples of delay at angular frequency w.
Complex Delay(double w, double n) {
  return std::polar(1.0, -w * n);
}
}  // namespace

response::Tone Sounding::tone() const {
  return response::Tone(*this);
}

response::WaveShape Sounding::Shape() const {
  return response::WaveShape(*this);
}

Sounding Sounding::ToneInputs() const {
  Sounding in = *this;
  in.values[Control::kDrive] = 0;
  in.values[Control::kOutput] = 0;
  in.flags &= dsp::kModelLatch;
  return in;
}

Tone::Tone(const Sounding& heard) {
  const Sounding in = heard.ToneInputs();
  engine_.Configure(in.rate, in.values, in.flags);
}

double Tone::Decibels(double frequency) const {
  const double w = 2 * std::numbers::pi * frequency / engine_.rate;
  const Complex z1 = Delay(w, 1);
  const Complex z2 = Delay(w, 2);

  const dsp::Coefficients& k = engine_.channels[0].highpass.coefficients;
  const Complex highpass_and_trim =
      engine_.trim * (k.b0 + k.b1 * z1 + k.b2 * z2) / (1.0 + k.a1 * z1 + k.a2 * z2);

  const Complex comb = 1.0 + static_cast<double>(engine_.mix[0]) * Delay(w, engine_.taps[0]) +
                       static_cast<double>(engine_.mix[1]) * Delay(w, engine_.taps[1]);
  const Complex section = 1.0 - engine_.lowpass * z1;
  const Complex lowpass_chain = (section * section) * (section * section);

  const double p = engine_.highpass;
  const Complex final_highpass = p * (1.0 - z1) / (1.0 - p * z1);

  return 20 * std::log10(std::abs(highpass_and_trim * (comb / lowpass_chain) * final_highpass));
}

WaveShape::WaveShape(const Sounding& heard) {
  engine_.Configure(heard.rate, heard.values, heard.flags);
  peak_ = engine_.Distort(engine_.drive);
}

double WaveShape::operator()(double phase) const {
  return engine_.Distort(engine_.drive * std::sin(2 * std::numbers::pi * phase)) / peak_;
}

}  // namespace tarnel::response
