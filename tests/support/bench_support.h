// What every benchmark program shares: per-thread CPU time and the run of what it registered.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace bench {

// CPU time of this thread: the figures are for one core, whatever else the machine runs.
inline double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

// Runs ours() and before() by turns, `batch` calls each per iteration, each call over
// `frames` sample frames; same() tells whether their last outputs agree bit for bit. Reports
// both costs per frame and their ratio, measured in the same minutes on the same core.
template <class Ours, class Before, class Same>
void RunByTurns(benchmark::State& state, int batch, double frames, Ours&& ours, Before&& before,
                Same&& same) {
  double ours_seconds = 0, before_seconds = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    for (int b = 0; b < batch; ++b) ours();
    const double t1 = ThreadSeconds();
    for (int b = 0; b < batch; ++b) before();
    const double t2 = ThreadSeconds();
    ours_seconds += t1 - t0;
    before_seconds += t2 - t1;
    state.SetIterationTime(t1 - t0);
    if (!same()) {
      state.SkipWithError("the two outputs differ");
      return;
    }
  }
  const double all_frames = static_cast<double>(state.iterations()) * batch * frames;
  state.counters["ns/frame"] = 1e9 * ours_seconds / all_frames;
  state.counters["before_ns/frame"] = 1e9 * before_seconds / all_frames;
  state.counters["speedup"] = ours_seconds > 0 ? before_seconds / ours_seconds : 0;
}

// The body of main() once the program has registered its benchmarks.
inline int RunRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
