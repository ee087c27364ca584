// One JACK period of the amp at 64 and 256 frames: through the standalone's player (start
// values, the edit queue, MIDI, the pause handshake) and, for the engine's own cost, the
// instance's block path alone, which every edition pays. The difference is the player's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "formats/standalone/player.h"
#include "heddle/plugin/export.h"

namespace {

struct Amp {
  standalone::EditQueue edits;
  std::shared_ptr<heddle::Instance> instance;
  std::vector<float> in_l, in_r, out_l, out_r;

  explicit Amp(int frames)
      : in_l(size_t(frames)), in_r(size_t(frames)), out_l(size_t(frames)), out_r(size_t(frames)) {
    instance = std::move(heddle::Instance::Create(heddle::ExportedPlugin().create()).value());
    (void)instance->Initialize();
    for (int i = 0; i < frames; ++i)
      in_l[size_t(i)] = in_r[size_t(i)] = 0.4f * std::sin(0.03f * float(i));
  }
};

class NoSink final : public heddle::BlockSink {
 public:
  void ParameterChange(const heddle::process::ParameterChange&) override {}
  void OutputNote(int32_t, const heddle::midi::Event&) override {}
};

// The time per iteration is the cost of one period; "budget" is that cost as a share of the
// period's duration at 48 kHz.
void CountBudget(benchmark::State& state, int frames) {
  state.counters["budget"] =
      benchmark::Counter(double(state.iterations()) * frames / 48000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void InstanceBlock(benchmark::State& state) {
  const int frames = int(state.range(0));
  Amp amp(frames);
  (void)amp.instance->SetupProcessing(48000, frames);
  (void)amp.instance->SetActive(true);
  (void)amp.instance->SetProcessing(true);
  float* in[2] = {amp.in_l.data(), amp.in_r.data()};
  float* out[2] = {amp.out_l.data(), amp.out_r.data()};
  NoSink sink;
  for (auto _ : state) {
    amp.instance->BeginBlock(frames);
    amp.instance->MapAudioBus(heddle::bus::kInput, 0, 2, in);
    amp.instance->MapAudioBus(heddle::bus::kOutput, 0, 2, out);
    amp.instance->RunBlock(sink);
    benchmark::DoNotOptimize(amp.out_l.data());
  }
  CountBudget(state, frames);
}

void PlayerPeriod(benchmark::State& state) {
  const int frames = int(state.range(0));
  Amp amp(frames);
  standalone::Player player(*amp.instance, amp.edits, {}, {{11, 1}});
  (void)player.Start(48000, uint32_t(frames));
  const standalone::Period period{uint32_t(frames),
                                  {amp.in_l.data(), amp.in_r.data()},
                                  {amp.out_l.data(), amp.out_r.data()},
                                  {}};
  for (auto _ : state) {
    player.Process(period);
    benchmark::DoNotOptimize(amp.out_l.data());
  }
  CountBudget(state, frames);
  player.Stop();
}

BENCHMARK(InstanceBlock)->ArgName("frames")->Arg(64)->Arg(256);
BENCHMARK(PlayerPeriod)->ArgName("frames")->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
