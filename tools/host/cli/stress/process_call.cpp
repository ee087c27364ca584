/*
 * Sends one random block to the processor and checks the result code, the host's lists and the
 * output samples. Process chooses the expected answer from how the call was made, then leaves the
 * samples to CheckOutput. The instance's settled_frames carries over between calls: automation
 * resets it, plain processed blocks add to it, and the output bound waits for it.
 */
#include <cmath>

#include "cli/stress/answer_checks.h"
#include "cli/stress/caller.h"

namespace cli::stress {
namespace {

using vst3::kResultFalse;
using vst3::kResultOk;

// When the output bound applies: settled this long, at an ordinary sample rate.
constexpr int64_t kSettleFrames = 1 << 16;
// At 48000 the settling time is about 1.4 seconds, at 192000 about a third of one. A NaN rate
// fails both comparisons and is not ordinary.
bool OrdinaryRate(double rate) {
  return rate >= 8000 && rate <= 192000;
}

// "id=value ..." of every parameter, for a report that can be understood without a replay.
std::string ParameterValues(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  std::string text;
  for (int32_t id = 0; id < e->vtbl->getParameterCount(e); ++id)
    text += (text.empty() ? "" : " ") + std::to_string(id) + "=" +
            Str(e->vtbl->getParamNormalized(e, uint32_t(id)));
  return text;
}

}  // namespace

void Caller::Process(Instance& in) {
  vst3::IAudioProcessor* p = in.plugin->Processor();
  block_.Make(dice_, in.max_block.load());
  vst3::ProcessData& data = block_.Data();
  const bool null_data = dice_.Chance(0.02);
  const bool on = in.processing.load();
  const bool automated = block_.Automated();
  // Read before this block is counted: after 65500 frames, a block of 512 is not yet held to the
  // bound, but the next one is.
  const bool settled = !rules_.concurrent && !automated &&
                       in.settled_frames.load() >= kSettleFrames && OrdinaryRate(in.rate.load());
  if (automated) in.settled_frames.store(0);
  Begin("IAudioProcessor.process(" + std::to_string(data.numSamples) + " frames, " +
        block_.Layout() + (data.symbolicSampleSize != vst3::kSample32 ? ", 64-bit" : "") +
        (null_data ? ", null data" : "") + (on ? "" : ", not processing") + ")");
  const auto r = p->vtbl->process(p, null_data ? nullptr : &data);
  tally_.process_calls.fetch_add(1, std::memory_order_relaxed);
  // Comes first because the plug-in was given no block, so neither lists nor output have anything
  // to tell.
  if (null_data) return ExpectResult(r, {kResultFalse});
  Expect(block_.ListsBalanced(), "a host list was left with references");
  // Tested before the sample size: while not processing, even a 64-bit block must be answered with
  // kResultOk.
  if (!on) {
    ExpectResult(r, {kResultOk});
  } else if (data.symbolicSampleSize != vst3::kSample32) {
    return ExpectResult(r, {kResultFalse});
  } else {
    ExpectResult(r, {kResultOk});
    tally_.processed_frames.fetch_add(uint64_t(block_.Frames()), std::memory_order_relaxed);
    if (!automated) in.settled_frames.fetch_add(block_.Frames());
  }
  CheckOutput(in, on, settled);
}

// Untouched while not processing; else finite, and within the bound once settled.
void Caller::CheckOutput(Instance& in, bool on, bool settled) {
  // Without a bound the limit is infinity, which leaves only the finiteness test in force.
  const double bound = settled ? rules_.output_bound.value_or(kInf) : kInf;
  const std::span<float* const> outputs = block_.Outputs();
  for (size_t ch = 0; ch < outputs.size(); ++ch) {
    if (!outputs[ch]) continue;
    for (int32_t i = 0; i < block_.Frames(); ++i) {
      const float x = outputs[ch][i];
      if (!on)
        Expect(x == RandomBlock::kUntouched, "wrote output while not processing");
      else if (!std::isfinite(x) || std::fabs(x) > bound)
        Expect(false, "output channel " + std::to_string(ch) + " sample " + std::to_string(i) +
                          " is " + Str(x) + " for input of amplitude " + Str(block_.Amplitude()) +
                          "; parameters now " + ParameterValues(in));
    }
  }
}

}  // namespace cli::stress
