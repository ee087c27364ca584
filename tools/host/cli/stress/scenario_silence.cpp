// silence: loud passages and long digital silence, processed as fast as possible with the
// floating-point unit in its default mode (denormals computed in full, as on a host that
// sets no flush-to-zero). A decaying filter or delay line that reaches denormal numbers
// makes silence cost many times what signal costs, for seconds after each passage; here a
// block of silence may cost at most 1.5 times a block of signal on average. The dearest
// passage and second of silence are reported as well; on a shared machine they vary too
// much with the load to be judged (even with flush-to-zero on, a passage can reach 1.5).
// Processors that take denormals at little cost hide them from the clock, so no output
// sample may be subnormal either.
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

// Block costs by passage: the silence of a passage is set against the signal of the same
// passage, played at the same settings (a stereo path costs twice a mono one).
class CostBook {
 public:
  explicit CostBook(int64_t second_blocks) : second_blocks_(second_blocks) {}

  void Signal(double cost) {
    signal_ += cost;
    ++signal_blocks_;
    passage_signal_ += cost;
    ++passage_signal_blocks_;
  }
  void Silence(double cost) {
    silence_ += cost;
    ++silence_blocks_;
    passage_silence_ += cost;
    ++passage_silence_blocks_;
    second_.push_back(cost);
    if (int64_t(second_.size()) < second_blocks_ || passage_signal_blocks_ == 0) return;
    const auto middle = second_.begin() + second_blocks_ / 2;
    std::nth_element(second_.begin(), middle, second_.end());
    worst_second_ = std::max(worst_second_, *middle / PassageSignal());
    second_.clear();
  }
  void EndPassage() {
    if (passage_signal_blocks_ > 0 && passage_silence_blocks_ > 0)
      worst_passage_ = std::max(
          worst_passage_, passage_silence_ / double(passage_silence_blocks_) / PassageSignal());
    passage_signal_ = passage_silence_ = 0;
    passage_signal_blocks_ = passage_silence_blocks_ = 0;
    second_.clear();
  }

  bool Complete() const { return signal_blocks_ > 0 && silence_blocks_ > 0; }
  double SignalCost() const { return signal_ / double(signal_blocks_); }
  double Ratio() const { return silence_ / double(silence_blocks_) / SignalCost(); }
  double WorstPassage() const { return worst_passage_; }
  // A second's median block of silence over its passage's signal.
  double WorstSecond() const { return worst_second_; }

 private:
  double PassageSignal() const { return passage_signal_ / double(passage_signal_blocks_); }

  int64_t second_blocks_;
  double signal_ = 0, silence_ = 0, passage_signal_ = 0, passage_silence_ = 0;
  int64_t signal_blocks_ = 0, silence_blocks_ = 0, passage_signal_blocks_ = 0,
          passage_silence_blocks_ = 0;
  std::vector<double> second_;
  double worst_passage_ = 0, worst_second_ = 0;
};

// The summary line; a Violation when silence costs too much.
std::string Judged(const CostBook& costs, double seconds, int64_t total) {
  if (!costs.Complete())
    throw Violation("too short a run for both signal and silence: " + std::to_string(seconds) +
                    " s");
  char summary[320];
  std::snprintf(summary, sizeof summary,
                "%.0f s of audio (%lld blocks of %d): a block costs %.2f us with signal, silence "
                "%.2f times that on average, %.2f in its dearest passage and %.2f in its dearest "
                "second (median)",
                seconds, static_cast<long long>(total), kBlock, costs.SignalCost() * 1e6,
                costs.Ratio(), costs.WorstPassage(), costs.WorstSecond());
  if (costs.Ratio() > kMostRatio)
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
  const auto total = int64_t(o.seconds * kRate / kBlock);
  CostBook costs(int64_t(kRate / kBlock));
  std::vector<Change> settings;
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
      costs.Signal(cost);
    } else {
      costs.Silence(cost);
    }
    if (in_cycle == loud_blocks + quiet_blocks - 1) costs.EndPassage();
  }
  subject->Close();
  return Judged(costs, o.seconds, total);
}

}  // namespace cli::stress
