/*
 * Turns a phase that runs from 0 to 1 into a gain for two channels and delays the right one
 * through a ring buffer. Initialize sizes that buffer and has to succeed before ProcessAudio gives
 * anything but silence. Parameters are read once a block, while phase, gain and write position
 * carry over from block to block. SetActive only raises an atomic flag, and the next ProcessAudio
 * clears the audio state itself.
 */
#include "tremolo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "heddle/param/builder.h"
#include "heddle/process/context.h"

namespace tremolo {

namespace param = heddle::param;

namespace {

constexpr double kMaxSpreadMs = 20;
// Quarter notes per cycle for each Beats choice.
constexpr double kQuartersPerCycle[] = {0.25, 0.5, 1, 2, 4};

// The oscillator from 0 to 1 at phase 0 to 1, by shape: sine, triangle, square.
double Wave(int shape, double phase) {
  switch (shape) {
    case 1:
      return 1 - std::abs(2 * phase - 1);
    case 2:
      return phase < 0.5 ? 1 : 0;
    default:
      return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
  }
}

}  // namespace

Tremolo::Tremolo() {
  // A factor of max/min - 1 makes the Rate's mapping exactly logarithmic.
  (void)parameters_.Add(std::vector<std::shared_ptr<param::Parameter>>{
      param::Continuous(kRate, "Rate")
          .Range(0.1, 20)
          .Logarithmic(199)
          .Unit("Hz")
          .Default(4)
          .Build(),
      param::Continuous(kDepth, "Depth").Range(0, 100).Unit("%").Default(50).Build(),
      param::Choice(kShape, "Shape", {{0, "Sine", {}}, {1, "Triangle", {}}, {2, "Square", {}}})
          .Build(),
      param::Toggle(kSync, "Sync", "Free", "Tempo").Build(),
      param::Choice(kBeats, "Beats",
                    {{0, "1/4", {}}, {1, "1/2", {}}, {2, "1", {}}, {3, "2", {}}, {4, "4", {}}})
          .Default(2)
          .Build(),
      param::Continuous(kSpread, "Spread").Range(0, kMaxSpreadMs).Unit("ms").Build(),
      param::Continuous(kGain, "Gain").Range(0, 100).Unit("%").Default(100).Output().Build(),
  });
}

// The negated test also turns away NaN. The buffer gets one slot more than the longest delay,
// because a lag must stay below its length: at 48000 Hz, 20 ms is 960 frames and the buffer 961.
heddle::Error Tremolo::Initialize(double sample_rate, int32_t) {
  if (!(sample_rate > 0 && sample_rate <= 768000))
    return heddle::Errorf("sample rate %g out of range", sample_rate);
  sample_rate_.store(sample_rate);
  delay_.assign(static_cast<size_t>(std::ceil(kMaxSpreadMs / 1000 * sample_rate)) + 1, 0.0f);
  write_ = 0;
  return {};
}

heddle::Error Tremolo::SetActive(bool active) {
  if (!active) reset_.store(true);
  return {};
}

int32_t Tremolo::GetTailSamples() {
  return static_cast<int32_t>(std::ceil(Value(kSpread) / 1000 * sample_rate_.load()));
}

// At tempo 120 with Beats at choice 0, 120 / 60 / 0.25 gives 8 cycles a second. Without a usable
// tempo, Sync falls back to the Rate.
double Tremolo::Speed(const heddle::process::TransportInfo& t) const {
  const double rate = sample_rate_.load();
  // A host's tempo is taken only within what music uses.
  if (Value(kSync) > 0.5 && t.has_tempo && t.tempo >= 1 && t.tempo <= 999)
    return t.tempo / 60 / kQuartersPerCycle[static_cast<size_t>(Value(kBeats))] / rate;
  return Value(kRate) / rate;
}

void Tremolo::ProcessAudio(heddle::process::Context& ctx) {
  // An empty buffer means no Initialize has succeeded; going on would divide by a zero rate and
  // take a remainder by zero.
  if (ctx.input.size() < 2 || ctx.output.size() < 2 || delay_.empty()) {
    ctx.Clear();
    return;
  }
  if (reset_.exchange(false)) {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    phase_ = 0;
    gain_ = 1;
  }
  const heddle::process::TransportInfo& t = ctx.transport;
  const double speed = Speed(t);
  // Locked to the tempo, the phase follows the song's position while it plays.
  if (Value(kSync) > 0.5 && t.is_playing && t.has_musical_time &&
      std::isfinite(t.project_time_music))
    phase_ = t.project_time_music / kQuartersPerCycle[static_cast<size_t>(Value(kBeats))];
  // Wraps negative positions too: -0.25 becomes 0.75.
  phase_ -= std::floor(phase_);
  const int shape = static_cast<int>(Value(kShape));
  const double depth = Value(kDepth) / 100;
  const auto lag = static_cast<size_t>(std::lround(Value(kSpread) / 1000 * sample_rate_.load()));
  // The gain glides over about a millisecond, so that a square wave does not click.
  const float glide = static_cast<float>(1 - std::exp(-1000 / sample_rate_.load()));
  const float *in_l = ctx.input[0].data(), *in_r = ctx.input[1].data();
  float *out_l = ctx.output[0].data(), *out_r = ctx.output[1].data();
  const size_t n = static_cast<size_t>(ctx.NumSamples());
  for (size_t i = 0; i < n; ++i) {
    // Depth sets how far the gain dips: at 0.5 it moves between 0.5 and 1.
    const float target = static_cast<float>(1 - depth * (1 - Wave(shape, phase_)));
    gain_ += (target - gain_) * glide;
    // Writing before reading lets a lag of 0 return the current sample. Adding the length before
    // subtracting keeps the unsigned index from wrapping: with length 961, lag 480 and write_ 0,
    // slot 481 is read.
    delay_[write_] = in_r[i];
    const float right = delay_[(write_ + delay_.size() - lag) % delay_.size()];
    write_ = (write_ + 1) % delay_.size();
    out_l[i] = in_l[i] * gain_;
    out_r[i] = right * gain_;
    phase_ += speed;
    phase_ -= std::floor(phase_);
  }
  parameters_.Find(kGain)->SetPlain(100.0 * gain_);
}

}  // namespace tremolo
