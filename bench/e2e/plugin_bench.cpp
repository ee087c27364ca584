// The plug-in as hosts run it, every edition in one run: the VST 3 bundle through dlopen, its
// factory and the C tables, the LV2 bundle through lilv and the CLAP file through its entry, at
// 48 kHz, every model, mono and stereo, 64- and 256-sample blocks. PluginBlocks and
// Lv2PluginBlocks count sample frames per CPU second and the real-time factor (audio seconds per
// CPU second). Lv2AgainstVst3 and ClapAgainstVst3 run an edition by turns with the VST 3 one on
// the same blocks and report both costs per frame (before_ns/frame is the VST 3 edition's) and
// their ratio; both must give the same bits. AgainstBundle does the same with this build's VST 3
// bundle and the one TARNEL_BASELINE_BUNDLE names.
//
//   export TARNEL_BASELINE_BUNDLE=/path/to/old/Tarnel.vst3
//   taskset -c 2 build/bench/e2e/tarnel_plugin_bench --benchmark_filter='Against'
#include <benchmark/benchmark.h>
#include <lilv/lilv.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"
#include "hostkit/plugin.h"
#include "support/bench_support.h"

namespace {

constexpr double kRate = 48000;

// One block of the test signal and the outputs of an instance that processes it.
struct Signal {
  explicit Signal(int block) : block(block), in_l(block), in_r(block), out_l(block), out_r(block) {
    for (int i = 0; i < block; ++i) {
      in_l[i] = 0.5f * std::sin(0.03f * i);
      in_r[i] = 0.4f * std::sin(0.05f * i);
    }
  }
  bool SameOutputs(const Signal& other) const {
    const std::size_t bytes = out_l.size() * sizeof(float);
    return std::memcmp(out_l.data(), other.out_l.data(), bytes) == 0 &&
           std::memcmp(out_r.data(), other.out_r.data(), bytes) == 0;
  }

  int block;
  std::vector<float> in_l, in_r, out_l, out_r;
};

std::shared_ptr<hostkit::Module> Bundle() {
  static auto module = hostkit::Module::Open(TARNEL_BUNDLE_PATH);
  return module;
}

// One instance of a VST 3 bundle with the given model and process, Drive at 35.
struct Running : Signal {
  Running(std::shared_ptr<hostkit::Module> module, double model, bool stereo, int block)
      : Signal(block), plugin(hostkit::Plugin::Create(std::move(module))) {
    plugin->Initialize();
    plugin->SetNormalized(0, plugin->PlainToNormalized(0, model));
    plugin->SetNormalized(1, plugin->PlainToNormalized(1, 35));
    plugin->SetNormalized(4, stereo ? 1.0 : 0.0);
    plugin->SetupProcessing(kRate, block);
    plugin->Activate();
  }
  ~Running() { plugin->Close(); }

  void Process() {
    const float* in[2] = {in_l.data(), in_r.data()};
    float* out[2] = {out_l.data(), out_r.data()};
    plugin->Process(in, out, block);
  }

  std::unique_ptr<hostkit::Plugin> plugin;
};

// The LV2 bundle as lilv finds and instantiates it for a host.
class Lv2Amp {
 public:
  Lv2Amp() : world_(lilv_world_new()) {
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, TARNEL_LV2_BUNDLE_PATH "/");
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(world_, "https://quellmark.audio/plugins/tarnel");
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
    lilv_node_free(uri);
  }
  ~Lv2Amp() { lilv_world_free(world_); }
  Lv2Amp(const Lv2Amp&) = delete;
  Lv2Amp& operator=(const Lv2Amp&) = delete;

  const LilvPlugin* Plugin() const { return plugin_; }
  uint32_t Index(const char* symbol) const {
    LilvNode* s = lilv_new_string(world_, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, s);
    lilv_node_free(s);
    return lilv_port_get_index(plugin_, port);
  }

 private:
  LilvWorld* world_;
  const LilvPlugin* plugin_ = nullptr;
};

// One instance of the LV2 edition with the settings of a Running.
class Lv2Running : public Signal {
 public:
  Lv2Running(const Lv2Amp& amp, double model, bool stereo, int block)
      : Signal(block),
        instance_(lilv_plugin_instantiate(amp.Plugin(), kRate, nullptr)),
        ports_(lilv_plugin_get_num_ports(amp.Plugin()), 0.0f) {
    for (uint32_t i = 0; i < ports_.size(); ++i)
      lilv_instance_connect_port(instance_, i, &ports_[i]);
    ports_[amp.Index("hpf_frequency")] = 100;
    ports_[amp.Index("noise")] = -75;
    ports_[amp.Index("model")] = static_cast<float>(model);
    ports_[amp.Index("drive")] = 35;
    ports_[amp.Index("process")] = stereo ? 1.0f : 0.0f;
    lilv_instance_connect_port(instance_, amp.Index("stereo_in_left"), in_l.data());
    lilv_instance_connect_port(instance_, amp.Index("stereo_in_right"), in_r.data());
    lilv_instance_connect_port(instance_, amp.Index("stereo_out_left"), out_l.data());
    lilv_instance_connect_port(instance_, amp.Index("stereo_out_right"), out_r.data());
    lilv_instance_activate(instance_);
  }
  ~Lv2Running() {
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
  }
  Lv2Running(const Lv2Running&) = delete;
  Lv2Running& operator=(const Lv2Running&) = delete;

  void Process() { lilv_instance_run(instance_, static_cast<uint32_t>(block)); }

 private:
  LilvInstance* instance_;
  std::vector<float> ports_;  // a value for every port; the audio ports then take the signal
};

// One instance of the CLAP edition with the settings of a Running, its values sent as a host
// sends them before it plays.
class ClapRunning : public Signal {
 public:
  ClapRunning(double model, bool stereo, int block)
      : Signal(block), plugin_(Library(), host_), audio_(uint32_t(block)) {
    plugin_.Start(kRate, uint32_t(block));
    hostkit::ClapInputEvents values;
    values.AddParamValue(0, 0, model);
    values.AddParamValue(0, 1, 35);
    values.AddParamValue(0, 4, stereo ? 1 : 0);
    audio_.Process(plugin_.Raw(), 0, &values);
    std::memcpy(audio_.In(0), in_l.data(), in_l.size() * sizeof(float));
    std::memcpy(audio_.In(1), in_r.data(), in_r.size() * sizeof(float));
  }
  void Process() { audio_.Process(plugin_.Raw(), uint32_t(block)); }
  bool SameOutputs(const Signal& other) const {
    const std::size_t bytes = other.out_l.size() * sizeof(float);
    return std::memcmp(audio_.Out(0), other.out_l.data(), bytes) == 0 &&
           std::memcmp(audio_.Out(1), other.out_r.data(), bytes) == 0;
  }

 private:
  static std::shared_ptr<hostkit::ClapLibrary> Library() {
    static auto library = hostkit::ClapLibrary::Open(TARNEL_CLAP_FILE_PATH);
    return library;
  }
  hostkit::ClapHost host_;
  hostkit::ClapInstance plugin_;
  hostkit::ClapAudio audio_;
};

const Lv2Amp* Lv2Bundle(benchmark::State& state) {
  static const Lv2Amp kAmp;
  if (kAmp.Plugin()) return &kAmp;
  state.SkipWithError("Tarnel.lv2 is not built");
  return nullptr;
}

struct Setting {
  double model;
  bool stereo;
  int block;
};

Setting SettingOf(const benchmark::State& state) {
  return {static_cast<double>(state.range(0)), state.range(1) != 0,
          static_cast<int>(state.range(2))};
}

// Frames per CPU second and the real-time factor of one instance's blocks.
template <class Instance>
void TimeBlocks(benchmark::State& state, Instance& run) {
  for (auto _ : state) {
    run.Process();
    benchmark::DoNotOptimize(run.out_l.data());
  }
  const double frames = static_cast<double>(state.iterations()) * run.block;
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

void PluginBlocks(benchmark::State& state) {
  const Setting s = SettingOf(state);
  Running run(Bundle(), s.model, s.stereo, s.block);
  TimeBlocks(state, run);
}

void Lv2PluginBlocks(benchmark::State& state) {
  const Lv2Amp* amp = Lv2Bundle(state);
  if (!amp) return;
  const Setting s = SettingOf(state);
  Lv2Running run(*amp, s.model, s.stereo, s.block);
  TimeBlocks(state, run);
}

void Lv2AgainstVst3(benchmark::State& state) {
  const Lv2Amp* amp = Lv2Bundle(state);
  if (!amp) return;
  const Setting s = SettingOf(state);
  Lv2Running lv2(*amp, s.model, s.stereo, s.block);
  Running vst3(Bundle(), s.model, s.stereo, s.block);
  bench::RunByTurns(
      state, 16, s.block, [&] { lv2.Process(); }, [&] { vst3.Process(); },
      [&] { return lv2.SameOutputs(vst3); });
}

void ClapAgainstVst3(benchmark::State& state) {
  const Setting s = SettingOf(state);
  ClapRunning clap(s.model, s.stereo, s.block);
  Running vst3(Bundle(), s.model, s.stereo, s.block);
  bench::RunByTurns(
      state, 16, s.block, [&] { clap.Process(); }, [&] { vst3.Process(); },
      [&] { return clap.SameOutputs(vst3); });
}

void AgainstBundle(benchmark::State& state) {
  const char* baseline_path = std::getenv("TARNEL_BASELINE_BUNDLE");
  if (!baseline_path) {
    state.SkipWithError("TARNEL_BASELINE_BUNDLE names no bundle to compare with");
    return;
  }
  static auto baseline_module = hostkit::Module::Open(baseline_path);
  const Setting s = SettingOf(state);
  Running ours(Bundle(), s.model, s.stereo, s.block);
  Running baseline(baseline_module, s.model, s.stereo, s.block);
  bench::RunByTurns(
      state, 16, s.block, [&] { ours.Process(); }, [&] { baseline.Process(); },
      [&] { return ours.SameOutputs(baseline); });
}

void EverySetting(benchmark::internal::Benchmark* b) {
  b->ArgNames({"model", "stereo", "block"})
      ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});
}

BENCHMARK(PluginBlocks)->Apply(EverySetting);
BENCHMARK(Lv2PluginBlocks)->Apply(EverySetting);
BENCHMARK(Lv2AgainstVst3)->Apply(EverySetting)->UseManualTime();
BENCHMARK(ClapAgainstVst3)->Apply(EverySetting)->UseManualTime();
BENCHMARK(AgainstBundle)->Apply(EverySetting)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunRegistered(argc, argv);
}
