// The amp engine's frame loop as it ran before both channels shared one pair of SIMD lanes:
// one call per channel and sample, a ring per channel indexed by a remainder and a clipper
// that branches. Only the benchmarks hold it, to measure the engine against it in one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tarnel/dsp/amp_engine.h"

namespace bench {

class SampleLoopEngine {
 public:
  // One block as the processor's audio half runs it: recovery from non-finite state, the
  // engine's own Configure, then the frames.
  void ProcessBlock(double rate, const tarnel::dsp::Values& values, uint32_t flags,
                    const float* left, const float* right, float* out_left, float* out_right,
                    std::size_t count);

 private:
  struct Channel {
    std::array<float, tarnel::dsp::kRingLength> delay{};
    std::array<double, 5> filter{};
  };

  float Next(int ch, double input);
  double Distort(double sample) const;
  void RecoverNonFinite();

  // Coefficients and the input high-pass states; its rings and filters stay unused.
  tarnel::dsp::AmpEngine settings_;
  std::array<Channel, 2> channels_{};
  int position_ = 0;
  uint32_t seed_ = 0;
};

}  // namespace bench
