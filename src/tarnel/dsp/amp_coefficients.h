// Coefficient formulas of the amp engine; evaluated only when the engine reconfigures.
#pragma once

#include "tarnel/dsp/section.h"

namespace tarnel::dsp {

// Rounds to the nearest float32 and widens again. Magnitudes beyond the float32 range
// become infinities, as the hardware conversion gives, without relying on it.
double AsSingle(double x);

// Nearest integer, halves to the even neighbour, independent of the FPU rounding mode.
double RoundHalfEven(double x);

// Model index 0..6 of a plain Model value (rounded as float32 first; NaN gives 0).
int ModelNumber(double value);

// Pole of a one-pole section with the given corner frequency.
double CabinetPole(double frequency, double rate);

// Resonant high-pass at the engine's input; resonance in percent.
Coefficients InputHighpass(double rate, double frequency, double resonance);

}  // namespace tarnel::dsp
