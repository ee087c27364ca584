// The amp engine: noise and bias, drive, resonant input high-pass, clipper, cabinet comb,
// four one-pole low-pass sections with the trim at their input, and a final high-pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "tarnel/dsp/amp_values.h"
#include "tarnel/dsp/lanes.h"
#include "tarnel/dsp/section.h"

namespace tarnel::dsp {

inline constexpr int kRingLength = 1000;

struct AmpChannel {
  Section highpass;                // coefficients equal in both channels, state per channel
  std::array<double, 5> filter{};  // [0..3] low-pass sections, [4] final high-pass
};

// A plain value: copies (as the response analysis makes) are independent engines.
// The fields documented "single precision" hold float32-rounded values as doubles.
struct AmpEngine {
  std::array<AmpChannel, 2> channels{};
  // Both channels' rings of clipped samples for the cabinet comb, one slot per frame.
  std::array<RingSlot, kRingLength> ring{};
  double rate = 0;  // 0 = never configured
  Values values{};
  uint32_t flags = 0;
  int position = 0;  // write index of both rings; moves backwards one slot per frame
  uint32_t seed = 0;
  bool is_stereo = false;
  bool is_soft = false;
  double drive = 0;     // single precision
  double clip = 0;      // single precision
  double bias = 0;      // single precision
  double noise = 0;     // double precision
  double trim = 0;      // single precision
  double lowpass = 0;   // single precision; 0 = sections pass through
  double highpass = 0;  // single precision; 0 = output is silent
  std::array<float, 2> mix{};
  std::array<int, 2> taps{};

  // Derives every coefficient; returns at once when nothing differs from the last call.
  void Configure(double new_rate, const Values& new_values, uint32_t new_flags);
  // The clipper: soft saturation or clamping to +-clip.
  double Distort(double sample) const;

  // One block of frames: stereo runs both channels, mono feeds channel 0 with the sum and
  // writes it to both outputs. Every sample advances the shared noise generator, the left
  // one first. Inputs may alias outputs.
  void Process(const float* left, const float* right, float* out_left, float* out_right,
               std::size_t count);
  // Clears both rings and all filter states; the input high-pass state, position and
  // seed stay.
  void ClearRingsAndFilters();
  // Clears a channel whose state has become NaN or infinite (after non-finite input),
  // which would otherwise stay so for good: high-pass state, ring and filters.
  void RecoverNonFinite();
};

static_assert(std::is_trivially_copyable_v<AmpEngine>, "engine copies must stay plain values");

}  // namespace tarnel::dsp
