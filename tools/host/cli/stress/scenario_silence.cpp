// silence: loud passages and long digital silence, processed as fast as possible with the
// floating-point unit in its default mode (denormals computed in full, as on a host that
// sets no flush-to-zero). A decaying filter or delay line that reaches denormal numbers
// makes silence cost many times what signal costs, for seconds after each passage; here a
// block of silence may cost at most 1.5 times a block of signal on average. The dearest
// second of silence is reported as well; single seconds vary too much with the machine's
// load to be judged. Processors that take denormals at little cost hide them from the
// clock, so no output sample may be subnormal either.
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "cli/stress/dice.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/stereo_block.h"
#include "cli/stress/violation.h"
#include "hostkit/guitar_signal.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace cli::stress {
namespace {

constexpr double kRate = 48000;
constexpr int32_t kBlock = 512;
constexpr double kLoudSeconds = 2, kQuietSeconds = 8;
constexpr double kMostRatio = 1.5;

// Restores the thread's floating-point control word when it leaves.
class DefaultFloatingPoint {
 public:
#if defined(__SSE__)
  DefaultFloatingPoint() : saved_(_mm_getcsr()) {
    _mm_setcsr(0x1F80);
  }  // all masked, no FTZ/DAZ
  ~DefaultFloatingPoint() {
    _mm_setcsr(saved_);
  }

 private:
  unsigned saved_;
#endif
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct Costs {
  double signal = 0, silence = 0;  // summed block costs
  int64_t signal_blocks = 0, silence_blocks = 0;
  double worst_second = 0;  // the mean block cost of the dearest second of silence
};

// The summary line; a Violation when silence costs too much.
std::string Judged(const Costs& costs, double seconds, int64_t total) {
  if (costs.signal_blocks == 0 || costs.silence_blocks == 0)
    throw Violation("too short a run for both signal and silence: " + std::to_string(seconds) +
                    " s");
  const double signal_cost = costs.signal / double(costs.signal_blocks);
  const double mean_ratio = costs.silence / double(costs.silence_blocks) / signal_cost;
  const double worst_ratio = costs.worst_second / signal_cost;
  char summary[256];
  std::snprintf(summary, sizeof summary,
                "%.0f s of audio (%lld blocks of %d): a block costs %.2f us with signal, silence "
                "%.2f times that on average and %.2f times in its worst second",
                seconds, static_cast<long long>(total), kBlock, signal_cost * 1e6, mean_ratio,
                worst_ratio);
  if (mean_ratio > kMostRatio)
    throw Violation(std::string(summary) + ": more than " + std::to_string(kMostRatio));
  return summary;
}

}  // namespace

std::string RunSilenceScenario(const SubjectMaker& make, const ScenarioOptions& o) {
  const DefaultFloatingPoint fpu;
  Dice dice(o.seed);
  auto subject = make();
  subject->Start(kRate, kBlock);
  const std::vector<uint32_t> ids = subject->ParameterIds();
  const std::vector<float> signal = hostkit::GuitarSignal(kLoudSeconds, kRate);
  StereoBlock block(kBlock);
  const auto loud_blocks = int64_t(kLoudSeconds * kRate / kBlock);
  const auto quiet_blocks = int64_t(kQuietSeconds * kRate / kBlock);
  const auto second_blocks = int64_t(kRate / kBlock);
  const auto total = int64_t(o.seconds * kRate / kBlock);
  Costs costs;
  std::vector<Change> settings;
  double window = 0;
  int64_t window_blocks = 0;
  for (int64_t b = 0; b < total; ++b) {
    const int64_t in_cycle = b % (loud_blocks + quiet_blocks);
    const bool loud = in_cycle < loud_blocks;
    settings.clear();
    // Each passage plays through other settings, so that every path of the plug-in rings out.
    if (in_cycle == 0)
      for (uint32_t id : ids) settings.push_back({id, 0, dice.Unit()});
    if (loud) {
      block.Fill(signal, in_cycle * kBlock, kBlock, 5, 1);
    } else {
      block.Silence(kBlock);
    }
    const double start = ThreadSeconds();
    if (!subject->Process(block.In(), block.Out(), kBlock, settings))
      throw Violation("IAudioProcessor.process refused a block");
    const double cost = ThreadSeconds() - start;
    if (block.FirstNonFinite(kBlock) >= 0)
      throw Violation("block " + std::to_string(b) + " has a non-finite sample");
    if (block.Subnormals(kBlock) > 0)
      throw Violation("block " + std::to_string(b) + " of " + (loud ? "signal" : "silence") +
                      " has " + std::to_string(block.Subnormals(kBlock)) +
                      " subnormal output samples");
    if (loud) {
      costs.signal += cost;
      ++costs.signal_blocks;
      continue;
    }
    costs.silence += cost;
    ++costs.silence_blocks;
    window += cost;
    if (++window_blocks == second_blocks) {
      costs.worst_second = std::max(costs.worst_second, window / double(window_blocks));
      window = 0;
      window_blocks = 0;
    }
  }
  subject->Close();
  return Judged(costs, o.seconds, total);
}

}  // namespace cli::stress
