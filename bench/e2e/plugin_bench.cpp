// The plug-in as hosts run it, both editions in one run: the VST 3 bundle through dlopen, its
// factory and the C tables, and the LV2 bundle through lilv, at 48 kHz, every model, mono and
// stereo, 64- and 256-sample blocks. Counters: sample frames per CPU second and the real-time
// factor (audio seconds per CPU second). To compare the editions on a shared machine, pin the
// run to one core and interleave repetitions: taskset -c 2 tarnel_plugin_bench
// --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <lilv/lilv.h>

#include <cmath>
#include <vector>

#include "hostkit/plugin.h"

namespace {

// The same signal for both editions.
struct Signal {
  explicit Signal(int block) : in_l(block), in_r(block), out_l(block), out_r(block) {
    for (int i = 0; i < block; ++i) {
      in_l[i] = 0.5f * std::sin(0.03f * i);
      in_r[i] = 0.4f * std::sin(0.05f * i);
    }
  }
  std::vector<float> in_l, in_r, out_l, out_r;
};

void Count(benchmark::State& state, int block) {
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["samples/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(frames / 48000.0, benchmark::Counter::kIsRate);
}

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
  Signal s(block);
  const float* in[2] = {s.in_l.data(), s.in_r.data()};
  float* out[2] = {s.out_l.data(), s.out_r.data()};
  for (auto _ : state) {
    plugin->Process(in, out, block);
    benchmark::DoNotOptimize(s.out_l.data());
  }
  Count(state, block);
  plugin->Close();
}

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

void Lv2PluginBlocks(benchmark::State& state) {
  static const Lv2Amp kAmp;
  if (!kAmp.Plugin()) {
    state.SkipWithError("Tarnel.lv2 is not built");
    return;
  }
  const int block = static_cast<int>(state.range(2));
  LilvInstance* instance = lilv_plugin_instantiate(kAmp.Plugin(), 48000, nullptr);
  std::vector<float> controls(lilv_plugin_get_num_ports(kAmp.Plugin()), 0.0f);
  for (uint32_t i = 0; i < controls.size(); ++i)
    lilv_instance_connect_port(instance, i, &controls[i]);
  controls[kAmp.Index("hpf_frequency")] = 100;
  controls[kAmp.Index("noise")] = -75;
  controls[kAmp.Index("model")] = static_cast<float>(state.range(0));
  controls[kAmp.Index("drive")] = 35;
  controls[kAmp.Index("process")] = state.range(1) != 0 ? 1.0f : 0.0f;
  Signal s(block);
  lilv_instance_connect_port(instance, kAmp.Index("stereo_in_left"), s.in_l.data());
  lilv_instance_connect_port(instance, kAmp.Index("stereo_in_right"), s.in_r.data());
  lilv_instance_connect_port(instance, kAmp.Index("stereo_out_left"), s.out_l.data());
  lilv_instance_connect_port(instance, kAmp.Index("stereo_out_right"), s.out_r.data());
  lilv_instance_activate(instance);
  for (auto _ : state) {
    lilv_instance_run(instance, static_cast<uint32_t>(block));
    benchmark::DoNotOptimize(s.out_l.data());
  }
  Count(state, block);
  lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

BENCHMARK(PluginBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});
BENCHMARK(Lv2PluginBlocks)
    ->ArgNames({"model", "stereo", "block"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {64, 256}});

}  // namespace

BENCHMARK_MAIN();
