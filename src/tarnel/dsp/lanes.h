// One channel or both as the lanes of one value: Mono computes on a double, Stereo on an
// SSE2 pair with the left channel in the low lane. Each operation is the same IEEE operation
// per lane, so a frame of both channels gives the bits of two scalar samples.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarnel::dsp {

// One ring slot: the clipped samples of one frame, left and right.
using RingSlot = std::array<float, 2>;

// Clamps to [-clip, clip]. Equal to "below -clip gives -clip, above clip gives clip" for
// every sample, NaN included, as long as clip is not negative.
inline double Clamp(double sample, double clip, double negative_clip) {
  const double floor = negative_clip > sample ? negative_clip : sample;
  return clip < floor ? clip : floor;
}
inline __m128d Clamp(__m128d sample, __m128d clip, __m128d negative_clip) {
  return _mm_min_pd(clip, _mm_max_pd(negative_clip, sample));
}

inline double Saturate(double sample) {
  return sample / (std::fabs(sample) + 1);
}
inline __m128d Saturate(__m128d sample) {
  const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), sample);
  return sample / (magnitude + _mm_set1_pd(1));
}

// Two floats widened into the lanes of a pair.
inline __m128d Widen(const float* low, const float* high) {
  return _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(low), _mm_load_ss(high)));
}
// Two adjacent floats, which need not be 8-byte aligned, widened into a pair.
inline __m128d WidenAdjacent(const float* two) {
  int64_t bits;
  std::memcpy(&bits, two, sizeof bits);
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_cvtsi64_si128(bits)));
}

// Each policy also says how a pair of generator steps maps onto frames: Stereo spends
// both on one frame (left first), Mono one on each of two frames.
struct Mono {
  using Lanes = double;
  static constexpr std::size_t kSteps = 1;  // generator steps per frame

  static Lanes Splat(double x) { return x; }
  static Lanes Input(const float* left, const float* right, std::size_t i) {
    return static_cast<double>(left[i]) + static_cast<double>(right[i]);
  }
  // The inputs of frames 2k and 2k + 1.
  static __m128d PairInput(const float* left, const float* right, std::size_t k) {
    const std::size_t i = 2 * k;
    return WidenAdjacent(left + i) + WidenAdjacent(right + i);
  }
  static Lanes At(const double* lanes, std::size_t i) { return lanes[i]; }
  static Lanes Load(double left, double /*right*/) { return left; }
  static void Store(Lanes lanes, double& left, double& /*right*/) { left = lanes; }
  static void Write(RingSlot& slot, Lanes sample) { slot[0] = static_cast<float>(sample); }
  // The sample as the ring holds it.
  static Lanes Rounded(Lanes sample) { return static_cast<float>(sample); }
  static Lanes Read(const RingSlot& slot) { return slot[0]; }
  static void Output(float* out_left, float* out_right, std::size_t i, Lanes sample) {
    const float s = static_cast<float>(sample);
    out_left[i] = s;
    out_right[i] = s;
  }
};

struct Stereo {
  using Lanes = __m128d;
  static constexpr std::size_t kSteps = 2;

  static Lanes Splat(double x) { return _mm_set1_pd(x); }
  // The inputs of frame k.
  static __m128d PairInput(const float* left, const float* right, std::size_t k) {
    return Widen(left + k, right + k);
  }
  static Lanes At(const double* lanes, std::size_t i) { return _mm_load_pd(lanes + 2 * i); }
  static Lanes Load(double left, double right) { return _mm_set_pd(right, left); }
  static void Store(Lanes lanes, double& left, double& right) {
    _mm_storel_pd(&left, lanes);
    _mm_storeh_pd(&right, lanes);
  }
  static void Write(RingSlot& slot, Lanes sample) {
    const int64_t bits = _mm_cvtsi128_si64(_mm_castps_si128(_mm_cvtpd_ps(sample)));
    std::memcpy(slot.data(), &bits, sizeof bits);
  }
  static Lanes Read(const RingSlot& slot) { return WidenAdjacent(slot.data()); }
  static Lanes Rounded(Lanes sample) { return _mm_cvtps_pd(_mm_cvtpd_ps(sample)); }
  static void Output(float* out_left, float* out_right, std::size_t i, Lanes sample) {
    const __m128 s = _mm_cvtpd_ps(sample);
    _mm_store_ss(out_left + i, s);
    _mm_store_ss(out_right + i, _mm_shuffle_ps(s, s, 1));
  }
};

}  // namespace tarnel::dsp
