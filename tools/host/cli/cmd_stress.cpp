// stress: random call sequences that some host could make, with every answer checked.
// Only the plug-in knows how loud it may get: --output-bound B also fails a settled
// instance whose output goes beyond B. --scenario NAME runs one of the scenarios of real
// sessions instead (stress/scenarios.h).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/lv2_bundle.h"
#include "cli/stress/caller.h"
#include "cli/stress/clap_subject.h"
#include "cli/stress/lv2_subject.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/vst3_subject.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

using stress::Caller;
using stress::Instance;

// Caps the sequential run only; the threaded run always works on two slots.
constexpr size_t kMaxInstances = 3;

// An explicit seed is used as given, so a printed seed can be passed back to get the same dice.
// The end pointer must reach the terminator: "42" gives 42, while "12x" stops at the x and is
// refused.
uint64_t SeedFrom(const Args& args) {
  if (const auto text = args.Option("--seed")) {
    char* end = nullptr;
    const uint64_t s = std::strtoull(text->c_str(), &end, 10);
    if (text->empty() || *end != '\0') throw UsageError("--seed needs a whole number");
    return s;
  }
  const auto now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  // The random device's value fills the upper half and the clock is mixed in by XOR, so two runs
  // without --seed are unlikely to share one.
  return (uint64_t(std::random_device{}()) << 32) ^ now;
}

// One thread, any order: instances come and go, and every call of the served interface
// may arrive in any state.
void RunSequential(Caller& caller, stress::Tally& tally, uint64_t calls) {
  std::vector<std::unique_ptr<Instance>> live;
  stress::Dice& dice = caller.dice();
  // Nothing in this loop advances the count itself; it rises through the calls the caller makes.
  // It is tested only between steps, so a step of several calls can carry the total past the
  // limit.
  while (tally.calls.load() < calls) {
    // With no live instance one is created at once, without a roll. With one or two, each step has
    // a 0.2% chance of adding another, and with three none is added.
    if (live.empty() || (live.size() < kMaxInstances && dice.Chance(0.002))) {
      live.push_back(caller.Create());
      // Most hosts open the usual way; the rest start from wherever the dice land.
      if (dice.Chance(0.6)) caller.BringUp(*live.back(), 48000, 512);
      continue;
    }
    const size_t pick = size_t(dice.Below(int32_t(live.size())));
    Instance& in = *live[pick];
    // One roll of 0 to 999 picks the step: 0 and 1 close the instance, 2 to 9 call the factory, 10
    // to 449 process audio, and 450 to 999 make any other call. Closing is kept rare so that
    // instances live long enough to build up a history.
    const int32_t what = dice.Below(1000);
    if (what < 2) {
      // Half of the closings skip BringDown, so an instance is also closed from whatever state it
      // is in.
      if (dice.Chance(0.5)) caller.BringDown(in);
      // The move leaves a null pointer in the list, so the slot must be erased before the next
      // step can pick it. The reference taken above must not be used after this.
      caller.Close(std::move(live[pick]));
      live.erase(live.begin() + long(pick));
    } else if (what < 10) {
      caller.FactoryCall();
    } else if (what < 450) {
      caller.Process(in);
    } else {
      caller.AnyCall(in);
    }
  }
  for (auto& in : live) caller.Close(std::move(in));
}

// The threads a host runs: setup and activation on the main thread, then controller and
// state calls on a UI thread while audio runs. Two slots, each on its own audio thread as
// multi-core hosts process them, so that state shared between instances is raced as well.
void RunThreaded(uint64_t seed, std::shared_ptr<hostkit::Module> module, stress::BlobPool& pool,
                 stress::Tally& tally, uint64_t calls, std::optional<double> output_bound) {
  const stress::Rules rules{true, output_bound};
  // Each thread gets a Caller of its own, and so its own dice, while module, pool, tally and rules
  // are common to all four. XOR with different constants derives distinct seeds from the one
  // printed. A repeated seed repeats each caller's dice, but not how the system interleaves the
  // threads.
  Caller main(seed, module, pool, tally, rules);
  Caller audio_a(seed ^ 0xA0D10, module, pool, tally, rules);
  Caller audio_b(seed ^ 0xB0D10, module, pool, tally, rules);
  Caller ui(seed ^ 0x1CEu, module, pool, tally, rules);
  // Each pass is one phase: the main caller creates and brings up two fresh instances, three
  // threads work on them, and the main caller closes them after the join.
  while (tally.calls.load() < calls) {
    std::unique_ptr<Instance> slots[2];
    for (auto& in : slots) {
      in = main.Create();
      main.BringUp(*in, main.dice().Chance(0.7) ? 48000 : main.dice().OddRate(),
                   main.dice().Chance(0.7) ? 512 : main.dice().OddBlock());
    }
    // Taken after the bring-up, whose calls count too. A phase gets 2000 more calls, cut at the
    // total: with a limit of 20000 and 19100 made, it ends at 20000, not 21100. If the bring-up
    // already passed the limit, the threads find nothing to do and the slots are just closed.
    const uint64_t phase_end = std::min(calls, tally.calls.load() + 2000);
    std::string failure;
    std::mutex failure_mu;
    std::atomic<bool> failed{false};
    // The body of all three threads. Exceptions must be caught here, because one that leaves a
    // thread's function terminates the process. The flag makes the other threads stop before their
    // next call.
    auto run = [&](Caller& caller, auto call) {
      try {
        while (!failed.load() && tally.calls.load() < phase_end) call(caller);
      } catch (const std::exception& e) {
        std::lock_guard lock(failure_mu);
        // exchange returns the old value, so only the first thread to fail stores its message;
        // later failures, often consequences of the first, do not overwrite it.
        if (!failed.exchange(true)) failure = e.what();
      }
    };
    // Each audio thread keeps to one slot, so no instance is processed by two threads at once,
    // while the UI thread picks either slot for each call. std::ref is needed because std::thread
    // copies its arguments and a Caller has to be shared by reference.
    std::thread threads[] = {
        std::thread(run, std::ref(audio_a), [&](Caller& c) { c.Process(*slots[0]); }),
        std::thread(run, std::ref(audio_b), [&](Caller& c) { c.Process(*slots[1]); }),
        std::thread(run, std::ref(ui),
                    [&](Caller& c) { c.ControllerCall(*slots[c.dice().Below(2)]); }),
    };
    // The threads hold references to the slots and to the failure text, so they must all have
    // ended before either is touched below. After the join the text can be read without the mutex.
    for (auto& t : threads) t.join();
    if (failed) throw stress::Violation(failure);
    for (auto& in : slots) {
      if (main.dice().Chance(0.7)) main.BringDown(*in);
      main.Close(std::move(in));
    }
  }
}

// Each option falls back to the value ScenarioOptions starts with, so the defaults are kept in
// that type alone. The upper limits keep every integer within int32_t before the cast.
stress::ScenarioOptions ScenarioOptionsFrom(const Args& args, uint64_t seed) {
  stress::ScenarioOptions o;
  o.seed = seed;
  o.instances = int32_t(args.Integer("--instances", o.instances, 1, 1024));
  o.editors = int32_t(args.Integer("--editors", o.editors, 1, 64));
  o.threads = int32_t(args.Integer("--workers", o.threads, 1, 256));
  o.blocks = int32_t(args.Integer("--blocks", o.blocks, 1, 1L << 30));
  o.cycles = int32_t(args.Integer("--cycles", o.cycles, 1, 1L << 30));
  o.rounds = int32_t(args.Integer("--rounds", o.rounds, 1, 1L << 30));
  o.seconds = args.Number("--seconds", o.seconds);
  // Written as a negated range so that NaN is refused too: both comparisons are false for it, and
  // the negation makes the test true.
  if (!(o.seconds > 0 && o.seconds < 1e7)) throw UsageError("--seconds needs a positive number");
  return o;
}

// The format-neutral scenarios run against either edition; the others speak VST 3 themselves.
struct Scenario {
  const char* name;
  // Each row of the table sets exactly one of these two pointers and leaves the other null.
  // RunScenario relies on this: when on_subjects is null it calls on_vst3 without a check.
  std::string (*on_subjects)(const stress::SubjectMaker&, const stress::ScenarioOptions&);
  std::string (*on_vst3)(std::shared_ptr<hostkit::Module>, const stress::ScenarioOptions&);
};

const Scenario kScenarios[] = {
    {"instances", stress::RunInstancesScenario, nullptr},
    {"editors", nullptr, stress::RunEditorsScenario},
    {"state", stress::RunStateScenario, nullptr},
    {"sessions", nullptr, stress::RunSessionsScenario},
    {"silence", stress::RunSilenceScenario, nullptr},
    {"hostile", nullptr, stress::RunHostileScenario},
};

// The returned reference points into the static table and stays valid for the whole run. The
// message lists the names by hand, so a new row needs its name added there.
const Scenario& FindScenario(const std::string& name) {
  for (const Scenario& s : kScenarios)
    if (name == s.name) return s;
  throw UsageError("--scenario is one of instances, editors, state, sessions, silence, hostile");
}

// CLAP and LV2 bundles are recognised first and can run only scenarios that have on_subjects. Any
// other path is opened as a VST 3 module, which can run both kinds.
std::string RunScenario(const Scenario& scenario, const std::string& bundle,
                        const stress::ScenarioOptions& options) {
  if (stress::IsClapFile(bundle)) {
    if (!scenario.on_subjects)
      throw UsageError(std::string("--scenario ") + scenario.name + " needs a VST 3 bundle");
    return scenario.on_subjects(stress::ClapSubjects(bundle), options);
  }
  if (IsLv2Bundle(bundle)) {
    if (!scenario.on_subjects)
      throw UsageError(std::string("--scenario ") + scenario.name + " needs a VST 3 bundle");
    return scenario.on_subjects(stress::Lv2Subjects(bundle), options);
  }
  auto module = hostkit::Module::Open(bundle);
  // The summary is held until the module has closed, so an exception from Close ends the scenario
  // as a failure and the summary is not printed.
  const std::string summary = scenario.on_subjects
                                  ? scenario.on_subjects(stress::Vst3Subjects(module), options)
                                  : scenario.on_vst3(module, options);
  module->Close();
  return summary;
}

// One scenario, its summary line on success.
int RunScenarioCommand(const Args& args, uint64_t seed) {
  // The option is dereferenced unchecked; RunStress comes here only when --scenario was given.
  const std::string name = *args.Option("--scenario");
  const Scenario& scenario = FindScenario(name);
  const stress::ScenarioOptions options = ScenarioOptionsFrom(args, seed);
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  // Flushed so that the seed is not lost in the buffer if the plug-in brings the process down.
  std::fflush(stdout);
  try {
    const std::string summary = RunScenario(scenario, args.positional[0], options);
    std::printf("%s: %s\n", name.c_str(), summary.c_str());
    return 0;
  } catch (const stress::Violation& v) {
    std::fprintf(stderr, "tarnel-host stress: scenario %s failed (seed %llu): %s\n", name.c_str(),
                 static_cast<unsigned long long>(seed), v.what());
  } catch (const hostkit::HostError& e) {
    std::fprintf(stderr, "tarnel-host stress: host failure in scenario %s (seed %llu): %s\n",
                 name.c_str(), static_cast<unsigned long long>(seed), e.what());
  }
  return 1;
}

}  // namespace

int RunStress(const Words& words) {
  const Args args =
      ParseArgs(words,
                {"--calls", "--seed", "--output-bound", "--scenario", "--instances", "--editors",
                 "--workers", "--blocks", "--cycles", "--rounds", "--seconds"},
                {"--threads"});
  ExpectPositional(args, 1, "BUNDLE");
  const uint64_t seed = SeedFrom(args);
  // A scenario leaves here, before the options of the random run, such as --calls and
  // --output-bound, are read.
  if (args.Option("--scenario")) return RunScenarioCommand(args, seed);
  const auto calls = uint64_t(args.Integer("--calls", 20000, 1, 1L << 40));
  const bool threaded = args.Flag("--threads");
  std::optional<double> output_bound;
  // Stays empty without the option, which is different from a bound of 0. The fallback of 0 is not
  // used, since the option is known to be present.
  if (args.Option("--output-bound")) output_bound = args.Number("--output-bound", 0);
  // First, so that a run that dies half-way can still be replayed.
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  std::fflush(stdout);

  auto module = hostkit::Module::Open(args.positional[0]);
  // Pool and tally are declared outside the try block so that the handlers can still report how
  // many calls were made before the failure.
  stress::BlobPool pool;
  stress::Tally tally;
  try {
    if (threaded) {
      RunThreaded(seed, module, pool, tally, calls, output_bound);
    } else {
      Caller caller(seed, module, pool, tally, {false, output_bound});
      RunSequential(caller, tally, calls);
    }
    // Both runners have closed their instances by now. Closing inside the try block lets a failure
    // here be reported with the seed and exit status 1.
    module->Close();
  } catch (const stress::Violation& v) {
    std::fprintf(stderr, "tarnel-host stress: violation after %llu calls (seed %llu%s): %s\n",
                 static_cast<unsigned long long>(tally.calls.load()),
                 static_cast<unsigned long long>(seed), threaded ? ", --threads" : "", v.what());
    return 1;
  } catch (const hostkit::HostError& e) {
    std::fprintf(stderr, "tarnel-host stress: host failure after %llu calls (seed %llu): %s\n",
                 static_cast<unsigned long long>(tally.calls.load()),
                 static_cast<unsigned long long>(seed), e.what());
    return 1;
  }
  std::printf(
      "%llu calls on %llu instances%s: %llu process calls over %llu frames, %llu state round "
      "trips; no violation\n",
      static_cast<unsigned long long>(tally.calls.load()),
      static_cast<unsigned long long>(tally.instances.load()), threaded ? " (threaded)" : "",
      static_cast<unsigned long long>(tally.process_calls.load()),
      static_cast<unsigned long long>(tally.processed_frames.load()),
      static_cast<unsigned long long>(tally.round_trips.load()));
  return 0;
}

}  // namespace cli
