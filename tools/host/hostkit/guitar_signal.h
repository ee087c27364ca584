// A guitar-like test signal of our own: plucked strings (Karplus-Strong) strummed as chords.
#pragma once

#include <cstdint>
#include <vector>

namespace hostkit {

// One string plucked at frame 0: a noise burst circulating in a delay line one period
// long, averaged and damped on every round trip so that it falls 60 dB in `t60` seconds.
// The same seed gives the same samples.
std::vector<float> PluckString(double frequency, double sample_rate, int64_t frames, double t60,
                               uint32_t seed);

// Mono chords E, A, D, G strummed every two seconds, peak at -6 dBFS.
std::vector<float> GuitarSignal(double seconds, double sample_rate);

}  // namespace hostkit
