// The plug-in as a host runs it: dlopen, factory, process through the C tables, at 48 kHz,
// every model, mono and stereo, 64- and 256-sample blocks. Counters: sample frames per CPU
// second and the real-time factor (audio seconds per CPU second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "hostkit/plugin.h"

namespace {

std::shared_ptr<hostkit::Module> bundle() {
  static auto module = hostkit::Module::open(TARNEL_BUNDLE_PATH);
  return module;
}

void pluginBlocks(benchmark::State& state) {
  const double model = static_cast<double>(state.range(0));
  const bool stereo = state.range(1) != 0;
  const int block = static_cast<int>(state.range(2));
  auto plugin = hostkit::Plugin::create(bundle());
  plugin->initialize();
  plugin->setNormalized(0, plugin->plainToNormalized(0, model));
  plugin->setNormalized(1, plugin->plainToNormalized(1, 35));
  plugin->setNormalized(4, stereo ? 1.0 : 0.0);
  plugin->setupProcessing(48000, block);
  plugin->activate();
  std::vector<float> inL(block), inR(block), outL(block), outR(block);
  for (int i = 0; i < block; ++i) {
    inL[i] = 0.5f * std::sin(0.03f * i);
    inR[i] = 0.4f * std::sin(0.05f * i);
  }
  const float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  for (auto _ : state) {
    plugin->process(in, out, block);
    benchmark::DoNotOptimize(outL.data());
  }
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(frames / 48000.0, benchmark::Counter::kIsRate);
  plugin->close();
}

BENCHMARK(pluginBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});

}  // namespace
