// One biquad section in transposed direct form II.
#pragma once

namespace tarnel::dsp {

struct Coefficients {
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

struct Section {
  Coefficients coefficients;
  double d0 = 0, d1 = 0;

  double ProcessSample(double x) {
    const Coefficients& c = coefficients;
    const double y = c.b0 * x + d0;
    d0 = c.b1 * x - c.a1 * y + d1;
    d1 = c.b2 * x - c.a2 * y;
    return y;
  }

  void Reset() {
    d0 = 0;
    d1 = 0;
  }
};

}  // namespace tarnel::dsp
