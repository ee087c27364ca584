// The plug-in as a host runs it: dlopen, factory, process through the C tables, at 48 kHz,
// every model, mono and stereo, 64- and 256-sample blocks. Counters: sample frames per CPU
// second and the real-time factor (audio seconds per CPU second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "hostkit/plugin.h"

namespace {

std::shared_ptr<hostkit::Module> Bundle() {
  static auto module = hostkit::Module::Open(TARNEL_BUNDLE_PATH);
  return module;
}

void PluginBlocks(benchmark::State& state) {
  const double model = static_cast<double>(state.range(0));
  const bool stereo = state.range(1) != 0;
  const int block = static_cast<int>(state.range(2));
  auto plugin = hostkit::Plugin::Create(Bundle());
  plugin->Initialize();
  plugin->SetNormalized(0, plugin->PlainToNormalized(0, model));
  plugin->SetNormalized(1, plugin->PlainToNormalized(1, 35));
  plugin->SetNormalized(4, stereo ? 1.0 : 0.0);
  plugin->SetupProcessing(48000, block);
  plugin->Activate();
  std::vector<float> in_l(block), in_r(block), out_l(block), out_r(block);
  for (int i = 0; i < block; ++i) {
    in_l[i] = 0.5f * std::sin(0.03f * i);
    in_r[i] = 0.4f * std::sin(0.05f * i);
  }
  const float* in[2] = {in_l.data(), in_r.data()};
  float* out[2] = {out_l.data(), out_r.data()};
  for (auto _ : state) {
    plugin->Process(in, out, block);
    benchmark::DoNotOptimize(out_l.data());
  }
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(frames / 48000.0, benchmark::Counter::kIsRate);
  plugin->Close();
}

BENCHMARK(PluginBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});

}  // namespace

BENCHMARK_MAIN();
