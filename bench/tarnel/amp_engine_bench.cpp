// The amp engine alone at 48 kHz: every model, mono and stereo, 64- and 256-sample blocks.
// AmpEngineBlocks counts sample frames per CPU second and the real-time factor (audio
// seconds per CPU second); AgainstSampleLoop runs the engine and the sample-by-sample loop
// it replaced by turns on the same blocks and reports both costs per frame and their ratio.
//
//   taskset -c 2 build/bench/tarnel/tarnel_amp_bench --benchmark_filter=AgainstSampleLoop
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "sample_loop_engine.h"
#include "support/bench_support.h"
#include "tarnel/dsp/amp_core.h"

namespace {

constexpr double kRate = 48000;

// Input and output buffers for one block. The channels carry sines of different pitch and level,
// so left and right can't be mistaken for each other.
struct Signal {
  explicit Signal(std::size_t block) : left(block), right(block), out_l(block), out_r(block) {
    for (std::size_t i = 0; i < block; ++i) {
      left[i] = static_cast<float>(0.5 * std::sin(0.03 * static_cast<double>(i)));
      right[i] = static_cast<float>(0.4 * std::sin(0.05 * static_cast<double>(i)));
    }
  }
  std::vector<float> left, right, out_l, out_r;
};

// Compares bit patterns, not values: 0.0 and -0.0 differ, while identical NaNs match. Only a's
// length is used, so b must be at least as long.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

tarnel::dsp::Values Settings(int model, bool stereo) {
  return {static_cast<double>(model), 30, 10, 0, stereo ? 1.0 : 0.0, 120, 20, -75};
}

void AmpEngineBlocks(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  const bool stereo = state.range(1) != 0;
  const auto block = static_cast<size_t>(state.range(2));

  tarnel::dsp::AmpCore core;
  // A result that converts to true means failure.
  if (core.Initialize(kRate, static_cast<int32_t>(block))) {
    state.SkipWithError("initialize failed");
    return;
  }
  const tarnel::dsp::Values values = Settings(model, stereo);
  Signal s(block);
  // The spans point into s, whose vectors must not be resized while they are in use.
  const std::vector<std::span<const float>> in{s.left, s.right};
  const std::vector<std::span<float>> out{s.out_l, s.out_r};

  for (auto _ : state) {
    core.ProcessAudio(in, out, block, values);
    // Together with ClobberMemory this makes the output count as read, so the compiler can't drop
    // the writes to it.
    benchmark::DoNotOptimize(s.out_l.data());
    benchmark::DoNotOptimize(s.out_r.data());
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * static_cast<double>(block);
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  // kIsRate divides by the elapsed time. 750 blocks of 64 frames are 48000 frames, one second of
  // audio; done in 0.01 s they give 100.
  state.counters["realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

// Seven models, two channel modes and two block sizes make 28 runs.
BENCHMARK(AmpEngineBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});

void AgainstSampleLoop(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  const bool stereo = state.range(1) != 0;
  const auto block = static_cast<size_t>(state.range(2));

  tarnel::dsp::AmpCore core;
  (void)core.Initialize(kRate, static_cast<int32_t>(block));
  // Keeps its filters, rings and noise seed from call to call, so its output matches the core's
  // only if both have processed the same number of blocks.
  bench::SampleLoopEngine before;
  const tarnel::dsp::Values values = Settings(model, stereo);
  // Read once after Initialize and passed to every call of the sample loop.
  const uint32_t flags = core.flags.load();
  // Equal inputs but separate outputs, so that neither engine overwrites what the last callback
  // compares.
  Signal ours(block), theirs(block);
  const std::vector<std::span<const float>> in{ours.left, ours.right};
  const std::vector<std::span<float>> out{ours.out_l, ours.out_r};

  bench::RunByTurns(
      state, 16, static_cast<double>(block), [&] { core.ProcessAudio(in, out, block, values); },
      [&] {
        before.ProcessBlock(kRate, values, flags, theirs.left.data(), theirs.right.data(),
                            theirs.out_l.data(), theirs.out_r.data(), block);
      },
      [&] { return SameBits(ours.out_l, theirs.out_l) && SameBits(ours.out_r, theirs.out_r); });
}

BENCHMARK(AgainstSampleLoop)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}})
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunRegistered(argc, argv);
}
