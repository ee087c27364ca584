// sessions: the host changes the session between activations, round after round: another
// rate, another largest block, offline processing, buffers shared by input and output,
// silence flags, a 64-bit sample size asked for. Two instances see the same rounds and
// the same audio; one is hosted plainly, the other with each round's twists, and their
// output must stay bit-identical: none of the twists may change the sound.
#include <cmath>
#include <cstring>

#include "cli/stress/dice.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/violation.h"
#include "hostkit/guitar_signal.h"
#include "hostkit/host_error.h"
#include "hostkit/plugin.h"

namespace cli::stress {
namespace {

constexpr double kRates[] = {44100, 48000, 88200, 96000, 192000};
constexpr int32_t kMostBlock = 8192;
constexpr float kMarker = 0.3125f;

struct Round {
  double rate;
  int32_t max_block;
  int32_t mode;   // of the twisted instance; the plain one always runs in real time
  bool in_place;  // the twisted instance's input and output share buffers
  bool ask_64;    // the twisted instance is first set up for, and sent, 64-bit samples
};

Round MakeRound(int32_t r, Dice& dice) {
  int32_t max_block = 1;
  if (r == 1) {
    max_block = kMostBlock;
  } else if (r > 1) {
    max_block = int32_t(std::lround(std::exp2(13 * dice.Unit())));  // 1 to 8192, log-uniform
  }
  const int32_t mode =
      r % 3 == 1 ? vst3::kOffline : (r % 7 == 3 ? vst3::kPrefetch : vst3::kRealtime);
  return {kRates[r % 5], max_block, mode, r % 2 == 1, r % 4 == 2};
}

// One instance and the buffers and process data its host hands it.
class Hosted {
 public:
  Hosted(std::shared_ptr<hostkit::Module> module, bool twisted)
      : plugin_(hostkit::Plugin::Create(std::move(module))),
        twisted_(twisted),
        audio_(4 * size_t(kMostBlock)),
        doubles_(2 * size_t(kMostBlock)) {
    plugin_->Initialize();
    transport_.state = vst3::kPlaying;
  }
  hostkit::Plugin& Plugin() { return *plugin_; }

  void Reconfigure(const Round& round) {
    plugin_->Deactivate();
    vst3::IAudioProcessor* p = plugin_->Processor();
    if (twisted_ && p->vtbl->canProcessSampleSize(p, vst3::kSample64) != vst3::kResultFalse)
      throw Violation("IAudioProcessor.canProcessSampleSize(64-bit) did not refuse");
    if (twisted_ && round.ask_64) {
      vst3::ProcessSetup setup{round.mode, vst3::kSample64, round.max_block, round.rate};
      p->vtbl->setupProcessing(p, &setup);  // either answer; what counts is what process does
    }
    mode_ = twisted_ ? round.mode : vst3::kRealtime;
    plugin_->SetupProcessing(round.rate, round.max_block, mode_);
    plugin_->Activate();
    transport_.sampleRate = round.rate;
    in_place_ = twisted_ && round.in_place;
  }

  // A block of 64-bit samples must be refused without a sample written.
  void ExpectDoublesRefused(int32_t frames) {
    std::fill(doubles_.begin(), doubles_.end(), double(kMarker));
    double* channels[2] = {doubles_.data(), doubles_.data() + kMostBlock};
    vst3::AudioBusBuffers in{2, 0, {}}, out{2, 0, {}};
    in.channelBuffers64 = channels;
    out.channelBuffers64 = channels;
    vst3::ProcessData data = Data(frames, &in, &out);
    data.symbolicSampleSize = vst3::kSample64;
    if (plugin_->Processor()->vtbl->process(plugin_->Processor(), &data) != vst3::kResultFalse)
      throw Violation("IAudioProcessor.process took 64-bit samples after refusing them");
    for (double d : doubles_)
      if (d != double(kMarker)) throw Violation("a refused 64-bit block wrote samples");
  }

  // One block of `input` (null for digital silence, flagged as such by a twisted host).
  void Run(const float* const* input, int32_t frames) {
    float* in[2] = {Channel(0), Channel(1)};
    float* out[2] = {in_place_ ? in[0] : Channel(2), in_place_ ? in[1] : Channel(3)};
    for (int ch = 0; ch < 2; ++ch) {
      if (input) {
        std::memcpy(in[ch], input[ch], sizeof(float) * size_t(frames));
      } else {
        std::memset(in[ch], 0, sizeof(float) * size_t(frames));
      }
    }
    vst3::AudioBusBuffers in_bus{2, twisted_ && !input ? 3u : 0u, {}}, out_bus{2, 0, {}};
    in_bus.channelBuffers32 = in;
    out_bus.channelBuffers32 = out;
    vst3::ProcessData data = Data(frames, &in_bus, &out_bus);
    if (plugin_->Processor()->vtbl->process(plugin_->Processor(), &data) != vst3::kResultOk)
      throw Violation("IAudioProcessor.process refused a block of " + std::to_string(frames) +
                      " frames");
    transport_.projectTimeSamples += frames;
    out_[0] = out[0];
    out_[1] = out[1];
    for (int ch = 0; ch < 2; ++ch) {
      const bool said_silent = (out_bus.silenceFlags >> ch) & 1;
      for (int32_t i = 0; i < frames; ++i) {
        if (!std::isfinite(out[ch][i])) throw Violation("a non-finite output sample");
        if (said_silent && out[ch][i] != 0)
          throw Violation("an output channel flagged silent holds sound");
      }
    }
  }
  const float* Out(int ch) const { return out_[ch]; }

 private:
  float* Channel(int i) { return audio_.data() + size_t(i) * kMostBlock; }
  vst3::ProcessData Data(int32_t frames, vst3::AudioBusBuffers* in, vst3::AudioBusBuffers* out) {
    vst3::ProcessData d{};
    d.processMode = mode_;
    d.symbolicSampleSize = vst3::kSample32;
    d.numSamples = frames;
    d.numInputs = d.numOutputs = 1;
    d.inputs = in;
    d.outputs = out;
    d.processContext = &transport_;
    return d;
  }

  std::unique_ptr<hostkit::Plugin> plugin_;
  bool twisted_;
  bool in_place_ = false;
  int32_t mode_ = vst3::kRealtime;
  std::vector<float> audio_;  // in left, in right, out left, out right
  std::vector<double> doubles_;
  const float* out_[2] = {};
  vst3::ProcessContext transport_{};
};

void SetBoth(Hosted& a, Hosted& b, Dice& dice) {
  for (const hostkit::ParamInfo& p : a.Plugin().Parameters()) {
    if (!(p.flags & vst3::kCanAutomate) || !dice.Chance(0.7)) continue;
    const double v = dice.Unit();
    a.Plugin().SetNormalized(p.id, v);
    b.Plugin().SetNormalized(p.id, v);
  }
}

}  // namespace

std::string RunSessionsScenario(std::shared_ptr<hostkit::Module> module, const ScenarioOptions& o) {
  Dice dice(o.seed);
  Hosted plain(module, false), twisted(module, true);
  const std::vector<float> signal = hostkit::GuitarSignal(2, 48000);
  std::vector<float> right(signal.rbegin(), signal.rend());
  int64_t frames = 0, position = 0;
  int32_t offline = 0, in_place = 0, refused_64 = 0, smallest = kMostBlock, largest = 1;
  double lowest = kRates[4], highest = kRates[0];
  for (int32_t r = 0; r < o.rounds; ++r) {
    const Round round = MakeRound(r, dice);
    if (r % 10 == 0) SetBoth(plain, twisted, dice);
    plain.Reconfigure(round);
    twisted.Reconfigure(round);
    if (round.ask_64) {
      twisted.ExpectDoublesRefused(round.max_block);
      ++refused_64;
    }
    bool silent = false;
    // A round plays at least four of its largest blocks and a tenth of a second.
    const int64_t round_frames = std::max<int64_t>(4 * int64_t(round.max_block), 4800);
    int64_t round_frames_done = 0;
    while (round_frames_done < round_frames) {
      const int32_t n = dice.Chance(0.5) ? round.max_block : 1 + dice.Below(round.max_block);
      if (dice.Chance(0.1)) silent = !silent;
      position = (position + n) % int64_t(signal.size() - kMostBlock);
      const float* input[2] = {signal.data() + position, right.data() + position};
      plain.Run(silent ? nullptr : input, n);
      twisted.Run(silent ? nullptr : input, n);
      for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp(plain.Out(ch), twisted.Out(ch), sizeof(float) * size_t(n)) != 0)
          throw Violation("round " + std::to_string(r) + " (" + std::to_string(round.rate) +
                          " Hz, blocks of at most " + std::to_string(round.max_block) +
                          (round.mode == vst3::kOffline ? ", offline" : "") +
                          (round.in_place ? ", in place" : "") +
                          "): the twisted host's output differs from the plain one's");
      round_frames_done += n;
    }
    frames += round_frames_done;
    offline += round.mode == vst3::kOffline;
    in_place += round.in_place;
    lowest = std::min(lowest, round.rate);
    highest = std::max(highest, round.rate);
    smallest = std::min(smallest, round.max_block);
    largest = std::max(largest, round.max_block);
  }
  plain.Plugin().Close();
  twisted.Plugin().Close();
  return std::to_string(o.rounds) + " rounds at " + std::to_string(int(lowest)) + " to " +
         std::to_string(int(highest)) + " Hz, largest blocks " + std::to_string(smallest) + " to " +
         std::to_string(largest) + ", " + std::to_string(offline) + " offline, " +
         std::to_string(in_place) + " in place, " + std::to_string(refused_64) +
         " 64-bit requests refused, " + std::to_string(frames) +
         " frames with silence flagged: both hosts' output bit-identical";
}

}  // namespace cli::stress
