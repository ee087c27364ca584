// The amp engine alone at 48 kHz: every model, mono and stereo, 64- and 256-sample blocks.
// Counters: sample frames per CPU second and the real-time factor (audio seconds per CPU
// second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "tarnel/dsp/amp_core.h"

namespace {

constexpr double kRate = 48000;

void AmpEngineBlocks(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  const bool stereo = state.range(1) != 0;
  const auto block = static_cast<size_t>(state.range(2));

  tarnel::dsp::AmpCore core;
  if (core.Initialize(kRate, static_cast<int32_t>(block))) {
    state.SkipWithError("initialize failed");
    return;
  }
  const tarnel::dsp::Values values{static_cast<double>(model), 30,  10, 0,
                                   stereo ? 1.0 : 0.0,         120, 20, -75};
  std::vector<float> left(block), right(block), out_l(block), out_r(block);
  for (size_t i = 0; i < block; ++i) {
    left[i] = static_cast<float>(0.5 * std::sin(0.03 * static_cast<double>(i)));
    right[i] = static_cast<float>(0.4 * std::sin(0.05 * static_cast<double>(i)));
  }
  const std::vector<std::span<const float>> in{left, right};
  const std::vector<std::span<float>> out{out_l, out_r};

  for (auto _ : state) {
    core.ProcessAudio(in, out, block, values);
    benchmark::DoNotOptimize(out_l.data());
    benchmark::DoNotOptimize(out_r.data());
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * static_cast<double>(block);
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

BENCHMARK(AmpEngineBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});

}  // namespace

BENCHMARK_MAIN();
