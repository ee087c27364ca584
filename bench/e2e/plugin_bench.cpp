// The plug-in as a host runs it: dlopen, factory, process through the C tables, at 48 kHz,
// every model, mono and stereo, 64- and 256-sample blocks. PluginBlocks counts sample frames
// per CPU second and the real-time factor (audio seconds per CPU second). AgainstBundle runs
// this build's bundle and the one TARNEL_BASELINE_BUNDLE names by turns on the same blocks
// and reports both costs per frame (before_ns/frame is the baseline) and their ratio;
// both must give the same bits.
//
//   export TARNEL_BASELINE_BUNDLE=/path/to/old/Tarnel.vst3
//   taskset -c 2 build/bench/e2e/tarnel_plugin_bench --benchmark_filter=AgainstBundle
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hostkit/plugin.h"
#include "support/bench_support.h"

namespace {

std::shared_ptr<hostkit::Module> Bundle() {
  static auto module = hostkit::Module::Open(TARNEL_BUNDLE_PATH);
  return module;
}

// One instance of a bundle at 48 kHz with its own test signal and outputs.
struct Running {
  Running(std::shared_ptr<hostkit::Module> module, double model, bool stereo, int block)
      : plugin(hostkit::Plugin::Create(std::move(module))),
        block(block),
        in_l(block),
        in_r(block),
        out_l(block),
        out_r(block) {
    plugin->Initialize();
    plugin->SetNormalized(0, plugin->PlainToNormalized(0, model));
    plugin->SetNormalized(1, plugin->PlainToNormalized(1, 35));
    plugin->SetNormalized(4, stereo ? 1.0 : 0.0);
    plugin->SetupProcessing(48000, block);
    plugin->Activate();
    for (int i = 0; i < block; ++i) {
      in_l[i] = 0.5f * std::sin(0.03f * i);
      in_r[i] = 0.4f * std::sin(0.05f * i);
    }
  }
  ~Running() { plugin->Close(); }

  void Process() {
    const float* in[2] = {in_l.data(), in_r.data()};
    float* out[2] = {out_l.data(), out_r.data()};
    plugin->Process(in, out, block);
  }
  bool SameOutputs(const Running& other) const {
    const std::size_t bytes = out_l.size() * sizeof(float);
    return std::memcmp(out_l.data(), other.out_l.data(), bytes) == 0 &&
           std::memcmp(out_r.data(), other.out_r.data(), bytes) == 0;
  }

  std::unique_ptr<hostkit::Plugin> plugin;
  int block;
  std::vector<float> in_l, in_r, out_l, out_r;
};

void PluginBlocks(benchmark::State& state) {
  const bool stereo = state.range(1) != 0;
  const int block = static_cast<int>(state.range(2));
  Running run(Bundle(), static_cast<double>(state.range(0)), stereo, block);
  for (auto _ : state) {
    run.Process();
    benchmark::DoNotOptimize(run.out_l.data());
  }
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(frames / 48000.0, benchmark::Counter::kIsRate);
}

BENCHMARK(PluginBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});

void AgainstBundle(benchmark::State& state) {
  const char* baseline_path = std::getenv("TARNEL_BASELINE_BUNDLE");
  if (!baseline_path) {
    state.SkipWithError("TARNEL_BASELINE_BUNDLE names no bundle to compare with");
    return;
  }
  static auto baseline_module = hostkit::Module::Open(baseline_path);
  const double model = static_cast<double>(state.range(0));
  const bool stereo = state.range(1) != 0;
  const int block = static_cast<int>(state.range(2));
  Running ours(Bundle(), model, stereo, block);
  Running baseline(baseline_module, model, stereo, block);
  bench::RunByTurns(
      state, 16, block, [&] { ours.Process(); }, [&] { baseline.Process(); },
      [&] { return ours.SameOutputs(baseline); });
}

BENCHMARK(AgainstBundle)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}})
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunRegistered(argc, argv);
}
