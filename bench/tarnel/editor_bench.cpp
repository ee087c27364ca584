// The amp-head editor's costs on one core: a full repaint at scale 1 and 2 (every part and the
// screen changed), one turned knob, the first paint of a new editor, the screen's curve
// recomputation, and an idle tick, which must paint nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "panel/gfx/image.h"
#include "panel/panelkit/panel.h"
#include "tarnel/editor/layout.h"
#include "tarnel/processor.h"
#include "tarnel/response/curves.h"

namespace {

namespace pk = panel::panelkit;

// CPU time of this thread: the figures are for one core whatever else the machine runs.
double threadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

class processorParams final : public ui::editorkit::Params {
 public:
  explicit processorParams(tarnel::processor& p) : p_(p) {}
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
  tarnel::processor& p_;
};

// As the kit does: an invalidation asks for one paint at the next tick.
class countingWindow final : public pk::Window {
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
class countingSkin final : public pk::Skin {
 public:
  explicit countingSkin(std::shared_ptr<pk::Skin> inner) : inner_(std::move(inner)) {}
  void Paint(panel::gfx::RGBA& image, double scale, const std::vector<pk::State>& states) override {
    ++paints;
    inner_->Paint(image, scale, states);
  }
  bool Tick() override { return inner_->Tick(); }

  long paints = 0;

 private:
  std::shared_ptr<pk::Skin> inner_;
};

struct editor {
  tarnel::processor p;
  countingWindow window;
  std::shared_ptr<countingSkin> skin;
  std::unique_ptr<pk::Panel> panel;
  panel::gfx::RGBA frame;
  double scale;

  explicit editor(double s)
      : frame({{0, 0},
               {int(std::lround(tarnel::editor::editorWidth * s)),
                int(std::lround(tarnel::editor::editorHeight * s))}}),
        scale(s) {
    pk::Layout layout = tarnel::editor::layout(p);
    skin = std::make_shared<countingSkin>(layout.Skin);
    layout.Skin = skin;
    auto built = pk::New(std::make_shared<processorParams>(p),
                         pk::RegistrySource(*p.GetParameters()), std::move(layout));
    if (!built) throw std::runtime_error(built.error().text());
    panel = std::move(built.value());
    panel->Attach(window);
  }

  // Every one of the eight parameters to one of two settings, so that each knob, the keys,
  // the switch and the screen show something new.
  void setAll(bool second) {
    for (uint32_t id = 0; id < 8; ++id) {
      p.GetParameters()->Get(id)->SetNormalized(second ? 0.3 + 0.05 * id : 0.7 - 0.05 * id);
    }
  }
  void paint() { panel->Paint(frame, scale); }
};

void fullRepaint(benchmark::State& state, double scale, double goalMs) {
  editor e(scale);
  e.paint();
  bool second = false;
  double total = 0;
  for (auto _ : state) {
    e.setAll(second = !second);
    const double t0 = threadSeconds();
    e.paint();
    const double t1 = threadSeconds();
    benchmark::DoNotOptimize(e.frame.Pix);
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
  }
  const double ms = 1e3 * total / double(state.iterations());
  state.counters["repaint_ms"] = ms;
  state.counters["goal_ms"] = goalMs;
  state.counters["within_goal"] = ms < goalMs ? 1 : 0;
}

// What turning one knob costs: Drive's part and the screen it changes.
void oneKnobRepaint(benchmark::State& state, double scale) {
  editor e(scale);
  e.paint();
  bool second = false;
  double total = 0;
  for (auto _ : state) {
    e.p.GetParameters()->Get(1)->SetNormalized((second = !second) ? 0.4 : 0.6);
    const double t0 = threadSeconds();
    e.paint();
    const double t1 = threadSeconds();
    benchmark::DoNotOptimize(e.frame.Pix);
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
  }
  state.counters["repaint_ms"] = 1e3 * total / double(state.iterations());
}

// A new editor's first frame: the front plate scaled, grid and title drawn, every part painted.
void firstPaint(benchmark::State& state, double scale) {
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<editor>(scale);
    state.ResumeTiming();
    const double t0 = threadSeconds();
    e->paint();
    const double t1 = threadSeconds();
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
  }
  state.counters["first_paint_ms"] = 1e3 * total / double(state.iterations());
}

// Two settings that differ in every control value.
tarnel::response::sounding soundingOf(bool second) {
  editor e(1);
  e.setAll(second);
  return e.p.heard();
}

void curvesUpdate(benchmark::State& state) {
  const tarnel::response::sounding a = soundingOf(false), b = soundingOf(true);
  tarnel::response::curves c;
  c.update(a);
  bool flip = false;
  long rebuilt = 0;
  double total = 0;
  for (auto _ : state) {
    flip = !flip;
    const double t0 = threadSeconds();
    rebuilt += c.update(flip ? b : a);
    const double t1 = threadSeconds();
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
  }
  const double n = double(state.iterations());
  if (rebuilt != long(n)) state.SkipWithError("a changed sounding did not rebuild the curves");
  state.counters["update_ms"] = 1e3 * total / n;
  state.counters["goal_ms"] = 1;
  state.counters["within_goal"] = 1e3 * total / n < 1 ? 1 : 0;
}

void idleTick(benchmark::State& state) {
  editor e(1);
  e.panel->Tick();
  e.paint();
  const long paintsBefore = e.skin->paints, invalidationsBefore = e.window.invalidations;
  double total = 0;
  for (auto _ : state) {
    const long asked = e.window.invalidations;
    const double t0 = threadSeconds();
    e.panel->Tick();
    if (e.window.invalidations != asked) e.paint();
    const double t1 = threadSeconds();
    total += t1 - t0;
    state.SetIterationTime(t1 - t0);
  }
  const long paints = e.skin->paints - paintsBefore;
  state.counters["tick_us"] = 1e6 * total / double(state.iterations());
  state.counters["paints"] = double(paints);
  state.counters["invalidations"] = double(e.window.invalidations - invalidationsBefore);
  if (paints != 0) state.SkipWithError("an idle tick painted the editor");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("amp_head/full_repaint/scale1", fullRepaint, 1.0, 4.0)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("amp_head/full_repaint/scale2", fullRepaint, 2.0, 12.0)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const double scale : {1.0, 2.0}) {
    const std::string suffix = "/scale" + std::to_string(int(scale));
    benchmark::RegisterBenchmark(("amp_head/one_knob_repaint" + suffix).c_str(), oneKnobRepaint,
                                 scale)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("amp_head/first_paint" + suffix).c_str(), firstPaint, scale)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("amp_head/curves_update", curvesUpdate)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("amp_head/idle_tick", idleTick)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
