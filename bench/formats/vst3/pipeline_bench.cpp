// The pipeline's overhead per block through the C tables: a pass-through processor at
// 32..1024 samples with 0 or 8 automation changes per block.
#include <benchmark/benchmark.h>

#include "formats/vst3/harness.h"
#include "hostkit/parameter_changes.h"

namespace {

void PipelineBlock(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const int changes_per_block = static_cast<int>(state.range(1));
  vst3test::Instance inst;
  inst.Start(48000, block);
  vst3test::Buffers buf(block);
  hostkit::ParameterChanges changes(2, 8);
  for (int k = 0; k < changes_per_block; ++k) changes.Add(k % 2, k * block / 8, k / 8.0);
  if (changes_per_block) buf.data.inputParameterChanges = changes.Iface();
  inst.processor->calls.clear();
  for (auto _ : state) {
    inst.audio->vtbl->process(inst.audio, &buf.data);
    inst.processor->calls.clear();
    benchmark::DoNotOptimize(buf.out[0].data());
  }
  // Time per iteration is the cost of one block; "budget" is that cost as a share of the
  // block's duration at 48 kHz.
  const double audio_seconds = static_cast<double>(state.iterations()) * block / 48000.0;
  state.counters["budget"] =
      benchmark::Counter(audio_seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(PipelineBlock)
    ->ArgNames({"block", "changes"})
    ->ArgsProduct({{32, 64, 256, 1024}, {0, 8}});

}  // namespace

BENCHMARK_MAIN();
