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

// The body of main() once the program has registered its benchmarks.
inline int RunRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
