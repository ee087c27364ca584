/*
 * Stateless formulas that turn control values and the sample rate into a model index, a pole and
 * filter coefficients.
 */
#include "tarnel/dsp/amp_coefficients.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tarnel/dsp/cabinet_models.h"

namespace tarnel::dsp {

double AsSingle(double x) {
  // Halfway between the largest float32 and 2^128; ties go to the even 2^128, i.e. infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  // Handled before the cast, which is undefined for values out of range; NaN fails the comparison
  // and passes through.
  if (std::fabs(x) >= kOverflow) return std::copysign(std::numeric_limits<double>::infinity(), x);
  return static_cast<float>(x);
}

double RoundHalfEven(double x) {
  // 2.5 becomes 2 * round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2 * std::round(x / 2);
  return std::round(x);
}

int ModelNumber(double value) {
  const double r = RoundHalfEven(AsSingle(value));
  // The negated test also catches NaN; the clamp below precedes the int conversion, so infinity is
  // fine.
  if (!(r > 0)) return 0;
  return static_cast<int>(std::min(r, static_cast<double>(kModelCount - 1)));
}

double CabinetPole(double frequency, double rate) {
  const double w = frequency * 0.647 / rate;
  const double c = 2 - 1.996002 * std::cos(w);
  // Takes the smaller of two reciprocal roots, which keeps the pole at or below 1.
  return (std::sqrt(c * c - 1.5984004e-5) - c) / -0.003998;
}

Coefficients InputHighpass(double rate, double frequency, double resonance) {
  // The cap stays just below pi, so a corner above half the rate cannot wrap around.
  const double omega = std::min(6.283185307179586 * frequency / rate, 3.141);
  const double sine = std::sin(omega);
  const double cosine = std::cos(omega);
  const double bandwidth = 1.1 - 0.01 * resonance;
  double alpha = 0;
  // At frequency 0 this avoids dividing 0 by 0.
  if (sine != 0) {
    alpha = sine *
            std::sinh(0.34657359027997264 * std::sqrt((1 + cosine) / 2) * bandwidth * omega / sine);
  }
  const double s = 1 / (1 + alpha);
  Coefficients c;
  c.b0 = (1 + cosine) / 2 * s;
  // The b coefficients sum to zero, which blocks DC.
  c.b1 = -2 * c.b0;
  c.b2 = c.b0;
  c.a1 = -2 * cosine * s;
  c.a2 = (1 - alpha) * s;
  return c;
}

}  // namespace tarnel::dsp
