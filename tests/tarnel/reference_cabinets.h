// The cabinet models and the one-pole corner formula, written out independently of the engine
// for the tests that rebuild its sound.
#pragma once

#include <cmath>

namespace tarnel_test {

struct Cabinet {
  double lowpass, highpass, trim;
  double mix[2];
  double delays[2];
};

inline const Cabinet kCabinets[7] = {
    {0, 25, 0.5, {0, 0}, {0, 0}},
    {2700, 382, 0.53, {0, 0}, {0, 0}},
    {1685, 25, 1.1, {-1.7, 0.82}, {1.0 / 6546, 1.0 / 4315}},
    {1385, 25, 0.98, {-0.53, 0.21}, {1.0 / 7345, 1.0 / 1193}},
    {1685, 25, 0.96, {-0.85, 0.41}, {1.0 / 6546, 1.0 / 3315}},
    {2795, 459, 0.59, {-0.29, 0.38}, {0.0010183299389002038, 0.0004163197335553705}},
    {1744, 382, 0.3, {-0.96, 1.6}, {1.0 / 356, 1.0 / 1263}},
};

inline double OnePole(double frequency, double rate) {
  const double w = frequency * 0.647 / rate;
  const double c = 2 - 1.996002 * std::cos(w);
  return (std::sqrt(c * c - 1.5984004e-5) - c) / -0.003998;
}

}  // namespace tarnel_test
