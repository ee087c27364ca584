// instances: many instances with their own settings, state and automation, processed in
// random interleavings by a pool of threads as a DAW's audio workers do (one thread at a
// time per instance, but any thread; the odd edit or state load between blocks too).
// Afterwards each instance must have produced exactly what the same instance produces alone
// on one thread.
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "cli/stress/crew.h"
#include "cli/stress/dice.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/stereo_block.h"
#include "cli/stress/violation.h"
#include "hostkit/guitar_signal.h"

namespace cli::stress {
namespace {

constexpr double kRates[] = {44100, 48000, 88200, 96000};
constexpr int32_t kMaxBlocks[] = {32, 64, 128, 256, 480, 512, 1024, 2048};
constexpr int32_t kLongestBlock = 2048;

// Everything that makes one instance differ from the others; the same plan gives the same
// instance.
struct Plan {
  uint64_t seed;
  double rate;
  int32_t max_block;
  std::vector<uint8_t> state;  // loaded before the settings; empty for none
  std::vector<std::pair<uint32_t, double>> settings;
};

// One instance on its way through its blocks; only the thread that claimed it touches it.
struct Run {
  const Plan* plan;
  std::unique_ptr<Subject> subject;
  Dice dice{0};
  int64_t position = 0;
  std::vector<uint64_t> hashes;
  std::atomic<bool> claimed{false};
};

std::vector<std::pair<uint32_t, double>> RandomSettings(Dice& dice,
                                                        const std::vector<uint32_t>& ids) {
  std::vector<std::pair<uint32_t, double>> out;
  for (uint32_t id : ids)
    if (dice.Chance(0.8)) out.emplace_back(id, dice.Unit());
  return out;
}

std::vector<Plan> MakePlans(const SubjectMaker& make, const ScenarioOptions& o,
                            const std::vector<uint32_t>& ids) {
  Dice dice(o.seed);
  std::vector<Plan> plans;
  for (int32_t i = 0; i < o.instances; ++i) {
    Plan p{dice.Bits(), kRates[i % 4], kMaxBlocks[(i / 4) % 8], {}, {}};
    if (i % 3 == 0) {
      // A state saved by another instance with settings of its own.
      auto donor = make();
      donor->Start(p.rate, p.max_block);
      for (const auto& [id, value] : RandomSettings(dice, ids)) donor->SetValue(id, value);
      p.state = donor->SaveState();
      donor->Close();
    }
    p.settings = RandomSettings(dice, ids);
    plans.push_back(std::move(p));
  }
  return plans;
}

void Prepare(Run& run, const SubjectMaker& make) {
  run.subject = make();
  run.subject->Start(run.plan->rate, run.plan->max_block);
  if (!run.plan->state.empty() && !run.subject->LoadState(run.plan->state))
    throw Violation("a state saved by another instance was refused");
  for (const auto& [id, value] : run.plan->settings) run.subject->SetValue(id, value);
}

// The next block of the instance's own script: its length, automation and input follow
// from its dice alone, whichever thread runs it.
void Step(Run& run, const std::vector<uint32_t>& ids, const std::vector<float>& signal,
          StereoBlock& block) {
  Dice& dice = run.dice;
  // Now and then the controller side between blocks, from whichever thread holds the
  // instance: an edit, or the state it started from loaded again, as an undo would.
  if (dice.Chance(0.02))
    run.subject->SetValue(ids[size_t(dice.Below(int32_t(ids.size())))], dice.Unit());
  if (dice.Chance(0.005) && !run.plan->state.empty() && !run.subject->LoadState(run.plan->state))
    throw Violation("a state loaded before was refused");
  const int32_t max = run.plan->max_block;
  const int32_t frames = dice.Chance(0.6) ? max : 1 + dice.Below(max);
  std::vector<Change> changes;
  if (dice.Chance(0.3)) {
    int32_t offset = 0;
    for (int32_t n = 1 + dice.Below(3); n > 0 && offset < frames; --n) {
      offset += dice.Below(frames - offset);
      changes.push_back({ids[size_t(dice.Below(int32_t(ids.size())))], offset, dice.Unit()});
    }
  }
  block.Fill(signal, run.position, frames, 37, 0.25f + float(dice.Unit()));
  run.position += frames;
  if (!run.subject->Process(block.In(), block.Out(), frames, changes))
    throw Violation("IAudioProcessor.process refused a block of " + std::to_string(frames) +
                    " frames");
  if (const int64_t at = block.FirstNonFinite(frames); at >= 0)
    throw Violation("block " + std::to_string(run.hashes.size()) + " has a non-finite sample");
  run.hashes.push_back(block.OutputHash(frames));
}

std::vector<Run> MakeRuns(const std::vector<Plan>& plans) {
  std::vector<Run> runs(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    runs[i].plan = &plans[i];
    runs[i].dice = Dice(plans[i].seed);
  }
  return runs;
}

// The runs' blocks on a pool of threads; each claims an instance for a few blocks at a time.
void RunTogether(std::vector<Run>& runs, const std::vector<uint32_t>& ids,
                 const std::map<double, std::vector<float>>& signals, const ScenarioOptions& o) {
  std::atomic<int32_t> finished{0};
  Crew crew;
  for (int32_t t = 0; t < o.threads; ++t) {
    crew.Start([&, t] {
      Dice dice(o.seed ^ (0x7417u + uint64_t(t)));
      StereoBlock block(kLongestBlock);
      while (!crew.Stopping() && finished.load() < int32_t(runs.size())) {
        Run& run = runs[size_t(dice.Below(int32_t(runs.size())))];
        if (run.claimed.exchange(true, std::memory_order_acquire)) continue;
        const auto blocks = size_t(o.blocks);
        if (run.hashes.size() < blocks) {
          for (int32_t n = 1 + dice.Below(4); n > 0 && run.hashes.size() < blocks; --n)
            Step(run, ids, signals.at(run.plan->rate), block);
          if (run.hashes.size() == blocks) finished.fetch_add(1);
        }
        run.claimed.store(false, std::memory_order_release);
        if (dice.Chance(0.1)) std::this_thread::yield();
      }
    });
  }
  crew.Join();
}

}  // namespace

std::string RunInstancesScenario(const SubjectMaker& make, const ScenarioOptions& o) {
  std::vector<uint32_t> ids;
  {
    auto probe = make();
    ids = probe->ParameterIds();
    probe->Close();
  }
  if (ids.empty()) throw Violation("the plug-in lists no automatable parameter");
  const std::vector<Plan> plans = MakePlans(make, o, ids);
  std::map<double, std::vector<float>> signals;
  for (double rate : kRates) signals[rate] = hostkit::GuitarSignal(3, rate);

  // Together: every thread claims whichever instance it draws and runs a few of its blocks.
  std::vector<Run> together = MakeRuns(plans);
  for (Run& run : together) Prepare(run, make);
  const auto start = std::chrono::steady_clock::now();
  RunTogether(together, ids, signals, o);
  const double together_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (Run& run : together) run.subject->Close();

  // Alone: the same plans, one instance after the other on this thread.
  std::vector<Run> alone = MakeRuns(plans);
  StereoBlock block(kLongestBlock);
  for (size_t i = 0; i < alone.size(); ++i) {
    Prepare(alone[i], make);
    while (alone[i].hashes.size() < size_t(o.blocks))
      Step(alone[i], ids, signals.at(plans[i].rate), block);
    alone[i].subject->Close();
    for (size_t b = 0; b < alone[i].hashes.size(); ++b)
      if (alone[i].hashes[b] != together[i].hashes[b])
        throw Violation("instance " + std::to_string(i) + " block " + std::to_string(b) +
                        ": the output differs from the same instance run alone");
  }
  int64_t frames = 0;
  for (const Run& run : alone) frames += run.position;
  return std::to_string(o.instances) + " instances on " + std::to_string(o.threads) + " threads, " +
         std::to_string(o.blocks) + " blocks each (" + std::to_string(frames) + " frames, " +
         std::to_string(int(together_seconds * 1000)) +
         " ms together): every output bit-identical to its instance run alone";
}

}  // namespace cli::stress
