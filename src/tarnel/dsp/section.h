// One biquad section in transposed direct form II.
#pragma once

namespace tarnel::dsp {

struct Coefficients {
  double B0 = 0, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
};

struct Section {
  Coefficients coefficients;
  double d0 = 0, d1 = 0;

  double ProcessSample(double x) {
    const Coefficients& c = coefficients;
    const double y = c.B0 * x + d0;
    d0 = c.B1 * x - c.A1 * y + d1;
    d1 = c.B2 * x - c.A2 * y;
    return y;
  }

  void Reset() {
    d0 = 0;
    d1 = 0;
  }
};

}  // namespace tarnel::dsp
