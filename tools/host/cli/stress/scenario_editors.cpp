// editors: editors of several instances opened, ticked, dragged and closed again and again at
// each content scale, while one thread processes their audio and another edits their
// parameters and swaps their component handlers. Every cycle must leave no window behind,
// memory must stay flat once the caches are warm, and every edit gesture begun must end,
// also one cut short by closing the editor mid-drag.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "cli/stress/crew.h"
#include "cli/stress/dice.h"
#include "cli/stress/embedded_editor.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/stereo_block.h"
#include "cli/stress/violation.h"
#include "hostkit/guitar_signal.h"
#include "hostkit/host_error.h"
#include "hostkit/plugin.h"

namespace cli::stress {
namespace {

constexpr double kScales[] = {1, 1.5, 2};
constexpr int32_t kBlock = 256;
// Memory may grow this much over the cycles judged: less than one editor's frame buffer.
// The address sanitizer's quarantine holds freed memory back, so there its own leak check
// stands in.
constexpr long kMostGrowth = 1 << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryJudged = false;
#else
constexpr bool kMemoryJudged = true;
#endif

// One instance with the parent window of its editor and a second handler to swap in.
struct Seat {
  std::unique_ptr<hostkit::Plugin> plugin;
  hostkit::ComponentHandler spare;
  uint32_t parent = 0;
};

int32_t OpenDescriptors() {
  int32_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Begins minus ends per parameter over both handlers; the gestures begun are counted.
void CountGestures(Seat& seat, std::map<uint32_t, int64_t>& open, int64_t& begun) {
  for (hostkit::ComponentHandler* h : {&seat.plugin->Handler(), &seat.spare}) {
    begun += AddGestures(h->Calls(), open);
    h->ClearCalls();
  }
}

void ProcessAll(std::vector<Seat>& seats, Crew& crew) {
  const std::vector<float> signal = hostkit::GuitarSignal(2, 48000);
  StereoBlock block(kBlock);
  for (int64_t position = 0; !crew.Stopping(); position += kBlock) {
    block.Fill(signal, position, kBlock, 23, 1);
    for (Seat& s : seats) {
      if (s.plugin->Process(block.In(), block.Out(), kBlock) != vst3::kResultOk)
        throw Violation("IAudioProcessor.process refused a block while an editor was open");
      if (block.FirstNonFinite(kBlock) >= 0)
        throw Violation("a non-finite sample while an editor was open");
    }
  }
}

// The host's own edits from its controller thread, and its handler swapped now and then.
void EditAll(std::vector<Seat>& seats, Crew& crew, uint64_t seed) {
  Dice dice(seed);
  const std::vector<hostkit::ParamInfo> params = seats.front().plugin->Parameters();
  for (int64_t n = 0; !crew.Stopping(); ++n) {
    Seat& s = seats[size_t(dice.Below(int32_t(seats.size())))];
    vst3::IEditController* c = s.plugin->Controller();
    const vst3::ParamID id = params[size_t(dice.Below(int32_t(params.size())))].id;
    c->vtbl->setParamNormalized(c, id, dice.Unit());
    vst3::String128 text{};
    c->vtbl->getParamStringByValue(c, id, c->vtbl->getParamNormalized(c, id), text);
    if (n % 64 == 63) {
      vst3::IComponentHandler* h = dice.Chance(0.5) ? s.spare.Iface() : s.plugin->Handler().Iface();
      c->vtbl->setComponentHandler(c, h);
    }
    if (n % 8 == 7) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// One cycle: every seat's editor opened at `scale`, ticked together with a drag on a knob
// of each, and closed in turn; some drags are cut short by the closing. Returns those.
int32_t Cycle(std::vector<Seat>& seats, XDisplay& x, hostkit::RunLoop& loop, double scale,
              Dice& dice) {
  std::vector<std::unique_ptr<EmbeddedEditor>> editors;
  for (Seat& s : seats)
    editors.push_back(
        std::make_unique<EmbeddedEditor>(s.plugin->Controller(), x, s.parent, loop, scale));
  Tick(loop);
  x.Sync();
  for (auto& e : editors) {
    const auto has = x.Size(e->Window());
    if (has != e->ViewSize())
      throw Violation("at scale " + std::to_string(scale) + " the editor's window is " +
                      std::to_string(has.first) + " x " + std::to_string(has.second) +
                      ", not the size its view reports");
    e->PressKnob(dice.Below(6));
  }
  for (int i = 0; i < 3; ++i) {
    Tick(loop);
    for (auto& e : editors) e->DragUp(int32_t(10 * scale));
  }
  int32_t cut = 0;
  for (auto& e : editors) {
    if (dice.Chance(0.3)) {
      ++cut;
    } else {
      e->ReleaseButton();
    }
  }
  Tick(loop);
  Tick(loop);
  for (auto& e : editors) e->Close();
  return cut;
}

void ExpectNoWindows(XDisplay& x, const std::vector<Seat>& seats, int32_t cycle) {
  x.Sync();
  for (const Seat& s : seats)
    if (const size_t n = x.Children(s.parent).size(); n != 0)
      throw Violation("cycle " + std::to_string(cycle) + " left " + std::to_string(n) +
                      " windows in the host's window");
}

// What every cycle must have closed: windows, timers, handlers, and descriptors beyond those
// the first cycle opens to keep (the fonts, the editors' own X connections where they keep
// one); `descriptors` is -1 until that first cycle has counted them.
void ExpectCycleClosed(XDisplay& x, const std::vector<Seat>& seats, hostkit::RunLoop& loop,
                       int32_t cycle, int32_t& descriptors) {
  ExpectNoWindows(x, seats, cycle);
  if (loop.TimerCount() + loop.HandlerCount() != 0)
    throw Violation("cycle " + std::to_string(cycle) + " left " +
                    std::to_string(loop.TimerCount()) + " timers and " +
                    std::to_string(loop.HandlerCount()) + " handlers registered");
  if (descriptors < 0) descriptors = OpenDescriptors();
  if (OpenDescriptors() != descriptors)
    throw Violation("cycle " + std::to_string(cycle) + " left " +
                    std::to_string(OpenDescriptors() - descriptors) + " descriptors open");
}

// The run's summary line; memory is judged over the last 100 cycles, or the second half of a
// shorter run, from a cycle at the same scale as the last.
std::string MemorySummary(const std::vector<long>& resident, const ScenarioOptions& o,
                          int64_t begun, int64_t cut) {
  size_t from = resident.size() > 200 ? resident.size() - 100 : resident.size() / 2;
  from += (resident.size() - 1 - from) % 3;
  const long growth = resident.back() - resident[from];
  char summary[320];
  std::snprintf(summary, sizeof summary,
                "%d cycles of %d editors at scales 1, 1.5 and 2 under audio and edits: %lld "
                "gestures (%lld cut short by closing), every one ended; no window left; resident "
                "memory %.1f MiB after cycle %zu, %+.1f MiB by the end%s",
                o.cycles, o.editors, static_cast<long long>(begun), static_cast<long long>(cut),
                double(resident[from]) / (1 << 20), from + 1, double(growth) / (1 << 20),
                kMemoryJudged ? "" : " (not judged under the address sanitizer)");
  if (kMemoryJudged && growth > kMostGrowth)
    throw Violation(std::string(summary) + ": memory grows");
  return summary;
}

}  // namespace

std::string RunEditorsScenario(std::shared_ptr<hostkit::Module> module, const ScenarioOptions& o) {
  auto x = XDisplay::Connect();
  std::vector<Seat> seats(size_t(o.editors));
  for (Seat& s : seats) {
    s.plugin = hostkit::Plugin::Create(module);
    s.plugin->Initialize();
    s.plugin->SetupProcessing(48000, kBlock);
    s.plugin->Activate();
    s.parent = x->CreateParent(768, 512);
  }
  hostkit::RunLoop loop;
  Dice dice(o.seed);
  std::map<uint32_t, int64_t> open;
  int64_t begun = 0, cut = 0;
  std::vector<long> resident;
  int32_t descriptors = -1;
  Crew crew;
  crew.Start([&] { ProcessAll(seats, crew); });
  crew.Start([&] { EditAll(seats, crew, o.seed ^ 0xED17); });
  try {
    for (int32_t c = 0; c < o.cycles && !crew.Stopping(); ++c) {
      cut += Cycle(seats, *x, loop, kScales[c % 3], dice);
      ExpectCycleClosed(*x, seats, loop, c, descriptors);
      for (Seat& s : seats) CountGestures(s, open, begun);
      resident.push_back(ResidentBytes());
    }
  } catch (...) {
    crew.Stop();
    crew.Join();
    throw;
  }
  crew.Stop();
  crew.Join();
  ExpectGesturesEnded(open);
  if (begun == 0) throw Violation("no drag on the editors became an edit gesture");
  if (!loop.Refs().Balanced()) throw Violation("the run loop was left with unbalanced references");
  for (Seat& s : seats) {
    s.plugin->Close();
    if (!s.spare.Refs().Balanced())
      throw Violation("the swapped-in component handler was left with unbalanced references");
  }
  return MemorySummary(resident, o, begun, cut);
}

}  // namespace cli::stress
