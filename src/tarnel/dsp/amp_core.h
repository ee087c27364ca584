// The audio half of the plug-in's processor: the values other threads share with the
// audio thread (rate, flag bits, reset request) and the engine the audio thread owns.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ranges>

#include "heddle/core/error.h"
#include "tarnel/dsp/amp_engine.h"
#include "tarnel/dsp/amp_values.h"

namespace tarnel::dsp {

struct AmpCore {
  std::atomic<uint64_t> rate{0};  // sample rate as float64 bits; 0 until Initialize
  std::atomic<uint32_t> flags{0};
  std::atomic<bool> reset{false};  // set on deactivation, consumed by the next block
  AmpEngine engine;                // audio thread only

  // Accepts a rate above 0 and up to kMaxSampleRate, as float32; sets kModelLatch for any
  // rate but 44100 Hz and for a change of rate. The block size is not needed.
  heddle::Error Initialize(double new_rate, int32_t maximum_block_size);

  double SampleRate() const;

  // Runs one block. inputs and outputs are ranges of channel buffers (anything with
  // data() and size(), e.g. spans); only the first two of each are used. Without a rate
  // or with fewer than two channels either way, every output channel is cleared instead.
  template <class Inputs, class Outputs>
  void ProcessAudio(const Inputs& inputs, Outputs&& outputs, std::size_t num_samples,
                    const Values& values);

 private:
  void ProcessFrames(double block_rate, const float* left, const float* right, float* out_left,
                     float* out_right, std::size_t count, const Values& values);
};

template <class Inputs, class Outputs>
void AmpCore::ProcessAudio(const Inputs& inputs, Outputs&& outputs, std::size_t num_samples,
                           const Values& values) {
  const double block_rate = SampleRate();
  if (block_rate == 0 || std::ranges::size(inputs) < 2 || std::ranges::size(outputs) < 2) {
    for (auto&& channel : outputs) std::ranges::fill(channel, 0.0f);
    return;
  }
  const auto& in0 = std::ranges::begin(inputs)[0];
  const auto& in1 = std::ranges::begin(inputs)[1];
  auto&& out0 = std::ranges::begin(outputs)[0];
  auto&& out1 = std::ranges::begin(outputs)[1];
  const std::size_t count = std::min({num_samples, static_cast<std::size_t>(std::ranges::size(in0)),
                                      static_cast<std::size_t>(std::ranges::size(in1)),
                                      static_cast<std::size_t>(std::ranges::size(out0)),
                                      static_cast<std::size_t>(std::ranges::size(out1))});
  ProcessFrames(block_rate, std::ranges::data(in0), std::ranges::data(in1), std::ranges::data(out0),
                std::ranges::data(out1), count, values);
}

}  // namespace tarnel::dsp
