/*
 * Builds a repeatable test signal by strumming plucked strings into a mix and scaling the result.
 * GuitarSignal renders each string of each chord with PluckString, giving it its own seed, and
 * adds it at its onset. PluckString runs a noise burst round a delay line, with an all-pass filter
 * supplying the fraction of a sample that the line's whole length cannot.
 */
#include "hostkit/guitar_signal.h"

#include <algorithm>
#include <cmath>

namespace hostkit {
namespace {

// Small deterministic generator: the excitation must not depend on the library's random engines.
struct Lcg {
  uint32_t state;
  double Next() {  // in [-1, 1)
    state = state * 1664525u + 1013904223u;
    // The top 24 bits span 0 to just under 2 after the division. The low bits of such a generator
    // repeat quickly, so they are dropped.
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

double MidiFrequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace

std::vector<float> PluckString(double frequency, double sample_rate, int64_t frames, double t60,
                               uint32_t seed) {
  std::vector<float> out(size_t(std::max<int64_t>(frames, 0)), 0.0f);
  const double period = sample_rate / frequency;
  // Loop delay: a sample comes back after N steps averaged with its successor (N - 0.5),
  // plus d from the all-pass.
  int64_t n = int64_t(std::floor(period + 0.5));
  // For 440 Hz at 44100 the period is 100.227, so n is 100 and d is 0.727: 99.5 + 0.727 gives the
  // period back.
  double d = period + 0.5 - double(n);
  if (d < 0.1) {  // keep the all-pass away from its pole at z = -1
    --n;
    // The step taken from n moves into d, so the total delay is unchanged and d ends between 0.1
    // and 1.1.
    d += 1.0;
  }
  if (n < 2 || out.empty()) return out;
  const double c = (1.0 - d) / (1.0 + d);
  // The string makes t60 * frequency round trips in t60 seconds, and this factor applied that
  // often gives 10^-3, or -60 dB. At 100 Hz and 3 s that is 300 trips at about 0.977 each.
  const double loss = std::pow(10.0, -3.0 / (t60 * frequency));

  std::vector<double> line(static_cast<size_t>(n));
  Lcg rng{seed};
  double smooth = 0, mean = 0;
  for (auto& v : line) {
    smooth += 0.5 * (rng.Next() - smooth);  // a softer pick than white noise
    v = smooth;
    mean += smooth;
  }
  mean /= double(n);
  // Averaging does not weaken a constant offset, so one left in the burst would fade only through
  // the loss factor.
  for (auto& v : line) v -= mean;

  double ap_in = 0, ap_out = 0;
  size_t idx = 0;
  for (auto& sample : out) {
    const double cur = line[idx];
    const double nxt = line[(idx + 1) % line.size()];
    sample = float(cur);
    const double avg = loss * 0.5 * (cur + nxt);
    const double ap = c * avg + ap_in - c * ap_out;
    ap_in = avg;
    ap_out = ap;
    // Written after cur and nxt are read; this value comes round again n samples later.
    line[idx] = ap;
    idx = (idx + 1) % line.size();
  }
  return out;
}

std::vector<float> GuitarSignal(double seconds, double sample_rate) {
  static const std::vector<std::vector<int>> kChords = {
      {40, 47, 52, 56, 59, 64},  // E
      {45, 52, 57, 61, 64},      // A
      {50, 57, 62, 66},          // D
      {43, 47, 50, 55, 59, 67},  // G
  };
  const int64_t total = int64_t(std::llround(std::max(seconds, 0.0) * sample_rate));
  const int64_t chord_frames = int64_t(std::llround(2.0 * sample_rate));
  const int64_t strum_step = int64_t(std::llround(0.015 * sample_rate));
  const int64_t fade = int64_t(std::llround(0.01 * sample_rate));
  std::vector<double> mix(size_t(total), 0.0);
  // Goes up with every string, so no two start from the same noise, yet each run gives the same
  // signal.
  uint32_t seed = 1;
  for (int64_t start = 0, k = 0; start < total; start += chord_frames, ++k) {
    const auto& chord = kChords[size_t(k) % kChords.size()];
    for (size_t s = 0; s < chord.size(); ++s) {
      const int64_t onset = start + int64_t(s) * strum_step;
      const int64_t stop = std::min(total, start + chord_frames);  // muted at the next chord
      // A strum cut short by the end of the signal leaves out the strings that would start after
      // it.
      if (onset >= stop) continue;
      const std::vector<float> note =
          PluckString(MidiFrequency(chord[s]), sample_rate, stop - onset, 3.0, seed++);
      for (int64_t i = 0; i < stop - onset; ++i) {
        const int64_t to_end = stop - onset - i;
        // Ramps down just before the next chord to avoid a click. At 48000 Hz the fade is 480
        // frames, so 240 frames from the end the gain is 0.5. A chord that runs to the end of the
        // signal is not faded.
        const double gain = to_end < fade && stop < total ? double(to_end) / double(fade) : 1.0;
        mix[size_t(onset + i)] += gain * note[size_t(i)];
      }
    }
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  std::vector<float> out(mix.size());
  // Silence keeps a scale of 0 instead of dividing by zero.
  const double scale = peak > 0 ? 0.5 / peak : 0.0;
  for (size_t i = 0; i < mix.size(); ++i) out[i] = float(mix[i] * scale);
  return out;
}

}  // namespace hostkit
