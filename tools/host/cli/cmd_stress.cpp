// stress: random call sequences that some host could make, with every answer checked.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/stress_calls.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

using stress::Caller;
using stress::Instance;

constexpr size_t kMaxInstances = 3;

uint64_t seedFrom(const Args& args) {
  if (const auto text = args.option("--seed")) {
    char* end = nullptr;
    const uint64_t s = std::strtoull(text->c_str(), &end, 10);
    if (text->empty() || *end != '\0') throw UsageError("--seed needs a whole number");
    return s;
  }
  const auto now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  return (uint64_t(std::random_device{}()) << 32) ^ now;
}

// One thread, any order: instances come and go, and every call of the served interface
// may arrive in any state.
void runSequential(Caller& caller, stress::Tally& tally, uint64_t calls) {
  std::vector<std::unique_ptr<Instance>> live;
  stress::Dice& dice = caller.dice();
  while (tally.calls.load() < calls) {
    if (live.empty() || (live.size() < kMaxInstances && dice.chance(0.002))) {
      live.push_back(caller.create());
      // Most hosts open the usual way; the rest start from wherever the dice land.
      if (dice.chance(0.6)) caller.bringUp(*live.back(), 48000, 512);
      continue;
    }
    const size_t pick = size_t(dice.below(int32_t(live.size())));
    Instance& in = *live[pick];
    const int32_t what = dice.below(1000);
    if (what < 2) {
      if (dice.chance(0.5)) caller.bringDown(in);
      caller.close(std::move(live[pick]));
      live.erase(live.begin() + long(pick));
    } else if (what < 10) {
      caller.factoryCall();
    } else if (what < 450) {
      caller.process(in);
    } else {
      caller.anyCall(in);
    }
  }
  for (auto& in : live) caller.close(std::move(in));
}

// The threads a host runs: setup and activation on the main thread, then controller and
// state calls on a UI thread while audio runs. Two slots, each on its own audio thread as
// multi-core hosts process them, so that state shared between instances is raced as well.
void runThreaded(uint64_t seed, std::shared_ptr<hostkit::Module> module, stress::BlobPool& pool,
                 stress::Tally& tally, uint64_t calls) {
  Caller main(seed, module, pool, tally, true);
  Caller audioA(seed ^ 0xA0D10, module, pool, tally, true);
  Caller audioB(seed ^ 0xB0D10, module, pool, tally, true);
  Caller ui(seed ^ 0x1CEu, module, pool, tally, true);
  while (tally.calls.load() < calls) {
    std::unique_ptr<Instance> slots[2];
    for (auto& in : slots) {
      in = main.create();
      main.bringUp(*in, main.dice().chance(0.7) ? 48000 : main.oddRate(),
                   main.dice().chance(0.7) ? 512 : main.oddBlock());
    }
    const uint64_t phaseEnd = std::min(calls, tally.calls.load() + 2000);
    std::string failure;
    std::mutex failureMu;
    std::atomic<bool> failed{false};
    auto run = [&](Caller& caller, auto call) {
      try {
        while (!failed.load() && tally.calls.load() < phaseEnd) call(caller);
      } catch (const std::exception& e) {
        std::lock_guard lock(failureMu);
        if (!failed.exchange(true)) failure = e.what();
      }
    };
    std::thread threads[] = {
        std::thread(run, std::ref(audioA), [&](Caller& c) { c.process(*slots[0]); }),
        std::thread(run, std::ref(audioB), [&](Caller& c) { c.process(*slots[1]); }),
        std::thread(run, std::ref(ui),
                    [&](Caller& c) { c.controllerCall(*slots[c.dice().below(2)]); }),
    };
    for (auto& t : threads) t.join();
    if (failed) throw stress::Violation(failure);
    for (auto& in : slots) {
      if (main.dice().chance(0.7)) main.bringDown(*in);
      main.close(std::move(in));
    }
  }
}

}  // namespace

int runStress(const Words& words) {
  const Args args = parseArgs(words, {"--calls", "--seed"}, {"--threads"});
  expectPositional(args, 1, "BUNDLE");
  const uint64_t seed = seedFrom(args);
  const auto calls = uint64_t(args.integer("--calls", 20000, 1, 1L << 40));
  const bool threaded = args.flag("--threads");
  // First, so that a run that dies half-way can still be replayed.
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  std::fflush(stdout);

  auto module = hostkit::Module::open(args.positional[0]);
  stress::BlobPool pool;
  stress::Tally tally;
  try {
    if (threaded) {
      runThreaded(seed, module, pool, tally, calls);
    } else {
      Caller caller(seed, module, pool, tally, false);
      runSequential(caller, tally, calls);
    }
    module->close();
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
      static_cast<unsigned long long>(tally.processCalls.load()),
      static_cast<unsigned long long>(tally.processedFrames.load()),
      static_cast<unsigned long long>(tally.roundTrips.load()));
  return 0;
}

}  // namespace cli
