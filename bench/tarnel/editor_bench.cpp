// The amp-head editor's costs on one core: a full repaint at scale 1 and 2 (every part and the
// screen changed), one turned knob, the first paint of a new editor (not the process's first:
// what editors share is made by then; editor_window's cold_ms has that one), the screen's curve
// recomputation, and an idle tick, which must paint nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "panel/panelkit/panel.h"
#include "pixels/image.h"
#include "support/bench_support.h"
#include "tarnel/editor/layout.h"
#include "tarnel/processor.h"
#include "tarnel/readout_of.h"
#include "tarnel/response/curves.h"

namespace {

namespace pk = panel::panelkit;

class ProcessorParams final : public ui::editorkit::Params {
 public:
  explicit ProcessorParams(tarnel::AmpProcessor& p) : p_(p) {}
  std::optional<double> Normalized(uint32_t id) const override {
    auto param = p_.GetParameters()->Get(id);
    if (!param) return std::nullopt;
    return param->GetNormalized();
  }
  heddle::Error BeginEdit(uint32_t) override { return {}; }
  heddle::Error PerformEdit(uint32_t id, double value) override {
    p_.GetParameters()->Get(id)->SetNormalized(value);
    return {};
  }
  heddle::Error EndEdit(uint32_t) override { return {}; }

 private:
  tarnel::AmpProcessor& p_;
};

// As the kit does: an invalidation asks for one paint at the next tick.
class CountingWindow final : public pk::Window {
 public:
  bool Capture() override { return true; }
  void CloseList() override {}
  void Focus() override {}
  void Invalidate() override { ++invalidations; }
  void InvalidateList() override {}
  bool OpenList(double, double, double, double) override { return false; }
  void ReleaseCapture() override {}
  void RequestClipboardText() override {}
  void SetClipboardText(std::string_view) override {}

  long invalidations = 0;
};

// The amp head's skin, counting its paints.
class CountingSkin final : public pk::Skin {
 public:
  explicit CountingSkin(std::shared_ptr<pk::Skin> inner) : inner_(std::move(inner)) {}
  void Paint(pixels::RgbaView image, double scale, const std::vector<pk::State>& states,
             std::vector<pixels::Rect>* changed) override {
    ++paints;
    inner_->Paint(image, scale, states, changed);
  }
  bool Tick() override { return inner_->Tick(); }

  long paints = 0;

 private:
  std::shared_ptr<pk::Skin> inner_;
};

struct Editor {
  tarnel::AmpProcessor p;
  CountingWindow window;
  std::shared_ptr<CountingSkin> skin;
  std::unique_ptr<pk::Panel> panel;
  pixels::RgbaImage frame;
  double scale;

  explicit Editor(double s)
      : frame({{0, 0},
               {int(std::lround(tarnel::editor::kEditorWidth * s)),
                int(std::lround(tarnel::editor::kEditorHeight * s))}}),
        scale(s) {
    pk::Layout layout = tarnel::editor::Layout(tarneltest::ReadoutOf(p), "Tarnel");
    skin = std::make_shared<CountingSkin>(layout.skin);
    layout.skin = skin;
    auto built = pk::BuildPanel(std::make_shared<ProcessorParams>(p),
                                pk::RegistrySource(*p.GetParameters()), std::move(layout));
    if (!built) throw std::runtime_error(built.error().Text());
    panel = std::move(built.value());
    panel->Attach(window);
  }

  // Every one of the eight parameters to one of two settings, so that each knob, the keys,
  // the switch and the screen show something new.
  void SetAll(bool second) {
    for (uint32_t id = 0; id < tarnel::kControlCount; ++id) {
      p.GetParameters()->Get(id)->SetNormalized(second ? 0.3 + 0.05 * id : 0.7 - 0.05 * id);
    }
  }
  void Paint() { panel->Paint(frame, scale); }
};

// Runs prepare() untimed and work() timed in this thread's CPU time, once per iteration; the
// mean of work() in milliseconds.
template <class Prepare, class Work>
double MeanMs(benchmark::State& state, Prepare&& prepare, Work&& work) {
  double total = 0;
  for (auto _ : state) {
    prepare();
    const double t0 = bench::ThreadSeconds();
    work();
    const double t1 = bench::ThreadSeconds();
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
  }
  return 1e3 * total / double(state.iterations());
}

void FullRepaint(benchmark::State& state, double scale, double goal_ms) {
  Editor e(scale);
  e.Paint();
  bool second = false;
  const double ms = MeanMs(
      state, [&] { e.SetAll(second = !second); },
      [&] {
        e.Paint();
        benchmark::DoNotOptimize(e.frame.At(0, 0));
      });
  state.counters["repaint_ms"] = ms;
  state.counters["goal_ms"] = goal_ms;
  state.counters["within_goal"] = ms < goal_ms ? 1 : 0;
}

// What turning one knob costs: Drive's part and the screen it changes.
void OneKnobRepaint(benchmark::State& state, double scale) {
  Editor e(scale);
  e.Paint();
  bool second = false;
  const auto drive = e.p.GetParameters()->Get(tarnel::Id(tarnel::Control::kDrive));
  state.counters["repaint_ms"] = MeanMs(
      state, [&] { drive->SetNormalized((second = !second) ? 0.4 : 0.6); },
      [&] {
        e.Paint();
        benchmark::DoNotOptimize(e.frame.At(0, 0));
      });
}

// A new editor's first frame: the front plate scaled, grid and title drawn, every part painted.
void FirstPaint(benchmark::State& state, double scale) {
  std::unique_ptr<Editor> e;
  state.counters["first_paint_ms"] = MeanMs(
      state, [&] { e = std::make_unique<Editor>(scale); }, [&] { e->Paint(); });
}

// Two settings that differ in every control value.
tarnel::response::Sounding SoundingOf(bool second) {
  Editor e(1);
  e.SetAll(second);
  return tarneltest::ReadoutOf(e.p)->Heard();
}

void CurvesUpdate(benchmark::State& state) {
  const tarnel::response::Sounding a = SoundingOf(false), b = SoundingOf(true);
  tarnel::response::Curves c;
  c.Update(a);
  bool flip = false;
  long rebuilt = 0;
  const double ms = MeanMs(
      state, [&] { flip = !flip; }, [&] { rebuilt += c.Update(flip ? b : a); });
  const double n = double(state.iterations());
  if (rebuilt != long(n)) state.SkipWithError("a changed sounding did not rebuild the curves");
  state.counters["update_ms"] = ms;
  state.counters["goal_ms"] = 1;
  state.counters["within_goal"] = ms < 1 ? 1 : 0;
}

void IdleTick(benchmark::State& state) {
  Editor e(1);
  e.panel->Tick();
  e.Paint();
  const long paints_before = e.skin->paints, invalidations_before = e.window.invalidations;
  long asked = 0;
  const double ms = MeanMs(
      state, [&] { asked = e.window.invalidations; },
      [&] {
        e.panel->Tick();
        if (e.window.invalidations != asked) e.Paint();
      });
  const long paints = e.skin->paints - paints_before;
  state.counters["tick_us"] = 1e3 * ms;
  state.counters["paints"] = double(paints);
  state.counters["invalidations"] = double(e.window.invalidations - invalidations_before);
  if (paints != 0) state.SkipWithError("an idle tick painted the editor");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("amp_head/full_repaint/scale1", FullRepaint, 1.0, 4.0)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("amp_head/full_repaint/scale2", FullRepaint, 2.0, 12.0)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const double scale : {1.0, 2.0}) {
    const std::string suffix = "/scale" + std::to_string(int(scale));
    benchmark::RegisterBenchmark(("amp_head/one_knob_repaint" + suffix).c_str(), OneKnobRepaint,
                                 scale)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("amp_head/first_paint" + suffix).c_str(), FirstPaint, scale)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("amp_head/curves_update", CurvesUpdate)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("amp_head/idle_tick", IdleTick)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  return bench::RunRegistered(argc, argv);
}
