// render: a WAV file through the plug-in, block by block, with sample-accurate automation.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/interrupts.h"
#include "cli/loaded_plugin.h"
#include "cli/param_values.h"
#include "cli/wav_file.h"
#include "hostkit/automation.h"
#include "hostkit/host_error.h"
#include "hostkit/plugin.h"

namespace cli {
namespace {

using hostkit::HostError;

// What the plug-in plays from: start values sent with the first block (the program first,
// then the --set values) and automation points sent with the blocks that hold them.
struct Score {
  std::vector<hostkit::ParamInfo> params;
  std::vector<ParamValue> start_values;
  hostkit::AutomationSchedule automation{{}};
};

std::string DbText(double linear) {
  if (!(linear > 0)) return "-inf";
  char s[32];
  std::snprintf(s, sizeof s, "%.2f", 20.0 * std::log10(linear));
  return s;
}

// Its header's rate is the rate played at unless --rate sets one, so it is checked the same.
Audio ReadInput(const std::string& path, bool rate_given) {
  Audio input = ReadWav(path);
  if (input.channels != 1 && input.channels != 2)
    throw HostError(path + " has " + std::to_string(input.channels) +
                    " channels; only mono and stereo are rendered");
  if (!rate_given && (input.sample_rate < kMinSampleRate || input.sample_rate > kMaxSampleRate))
    throw HostError(path + ": its header gives a sample rate of " +
                    std::to_string(input.sample_rate) + " Hz; rates from " +
                    std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) +
                    " Hz are rendered (--rate R plays it at another)");
  return input;
}

std::vector<hostkit::AutomationPoint> AutomationPoints(
    hostkit::Plugin& plugin, const std::vector<hostkit::ParamInfo>& params, const std::string& path,
    double rate, int64_t frames, bool normalized) {
  std::vector<hostkit::AutomationPoint> points;
  const std::string text = ReadText(path);
  std::vector<hostkit::AutomationLine> lines;
  try {
    lines = hostkit::ParseAutomation(text);
  } catch (const HostError& e) {
    throw HostError(path + ": " + e.what());
  }
  for (const auto& line : lines) {
    ParamValue v;
    try {
      v = ResolveValue(plugin, params, line.parameter, line.value, normalized);
    } catch (const HostError& e) {
      throw HostError(path + ": " + line.Where() + ": " + e.what());
    }
    const int64_t frame = hostkit::FrameAt(line.seconds, rate);
    if (frame >= frames) {
      std::fprintf(stderr, "tarnel-host: %s: %s at %g s lies past the end of the input; ignored\n",
                   path.c_str(), line.Where().c_str(), line.seconds);
      continue;
    }
    points.push_back({frame, v.id, v.normalized});
  }
  return points;
}

// The --set values as an LV2 host's first run hands over its control ports: only those that
// move their parameter, each once with its last value, in ID order.
std::vector<ParamValue> MovingSettings(hostkit::Plugin& plugin, std::vector<ParamValue> sets) {
  std::stable_sort(sets.begin(), sets.end(),
                   [](const ParamValue& a, const ParamValue& b) { return a.id < b.id; });
  std::vector<ParamValue> moving;
  for (size_t i = 0; i < sets.size(); ++i) {
    const bool last_of_id = i + 1 == sets.size() || sets[i + 1].id != sets[i].id;
    if (last_of_id && sets[i].normalized != plugin.Normalized(sets[i].id))
      moving.push_back(sets[i]);
  }
  return moving;
}

Score ReadScore(hostkit::Plugin& plugin, const Args& args, double rate, int64_t frames) {
  Score score;
  const bool normalized = args.Flag("--normalized");
  const auto program = args.Option("--program");
  const auto automation = args.Option("--automation");
  if (program || !args.sets.empty() || automation) score.params = plugin.Parameters();
  if (program)
    score.start_values.push_back(
        ProgramValue(score.params, args.Integer("--program", 0, 0, 1 << 30)));
  for (const auto& v :
       MovingSettings(plugin, ResolveSettings(plugin, score.params, args.sets, normalized)))
    score.start_values.push_back(v);
  if (automation)
    score.automation = hostkit::AutomationSchedule(
        AutomationPoints(plugin, score.params, *automation, rate, frames, normalized));
  return score;
}

// One block of stereo audio in and out, where the plug-in's channel pointers lead.
class StereoBlock {
 public:
  explicit StereoBlock(int32_t frames) {
    for (int c = 0; c < 2; ++c) {
      in_[c].resize(size_t(frames));
      out_[c].resize(size_t(frames));
      in_ptrs_[c] = in_[c].data();
      out_ptrs_[c] = out_[c].data();
    }
  }
  const float* const* In() const { return in_ptrs_; }
  float* const* Out() { return out_ptrs_; }

  // Frames [start, start + n) of `input`, a mono input in both channels; silence out.
  void Load(const Audio& input, int64_t start, int32_t n) {
    const size_t channels = size_t(input.channels);
    for (int32_t i = 0; i < n; ++i) {
      const size_t f = size_t(start + i);
      in_[0][size_t(i)] = input.samples[f * channels];
      in_[1][size_t(i)] = input.samples[f * channels + channels - 1];
      out_[0][size_t(i)] = out_[1][size_t(i)] = 0.0f;
    }
  }
  // The block's n output frames into `output` (stereo) from frame `start`.
  void Store(Audio& output, int64_t start, int32_t n) const {
    for (int32_t i = 0; i < n; ++i) {
      output.samples[size_t(start + i) * 2] = out_[0][size_t(i)];
      output.samples[size_t(start + i) * 2 + 1] = out_[1][size_t(i)];
    }
  }

 private:
  std::vector<float> in_[2], out_[2];
  const float* in_ptrs_[2] = {};
  float* out_ptrs_[2] = {};
};

// Draws a progress line for renders of more than ten seconds of audio.
class Progress {
 public:
  Progress(int64_t total, double rate) : total_(total), show_(double(total) > 10 * rate) {}
  // A render cut short leaves the line for the message that says why.
  ~Progress() {
    if (show_) std::fprintf(stderr, "\n");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(int64_t done) {
    if (!show_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    std::fprintf(stderr, "\rrendering %3d%%", int(100 * done / std::max<int64_t>(total_, 1)));
  }

 private:
  int64_t total_;
  bool show_;
  std::chrono::steady_clock::time_point last_{};
};

// The changes of the block that starts at `start`: the start values with the first.
void FillChanges(hostkit::ParameterChanges& changes, Score& score, int64_t start, int32_t n) {
  changes.clear();
  if (start == 0)
    for (const auto& v : score.start_values)
      if (changes.Add(v.id, 0, v.normalized) != vst3::kResultOk)
        throw HostError("no room for the initial value of \"" + v.title + "\"");
  if (!score.automation.FillBlock(start, n, changes))
    throw HostError("automation points of the block at frame " + std::to_string(start) +
                    " did not fit");
}

// The whole input through the activated plug-in, in blocks of `block` frames.
Audio Render(hostkit::Plugin& plugin, const Audio& input, double rate, int32_t block,
             SampleFormat format, Score& score) {
  const int64_t frames = input.Frames();
  // A block holds at most one point per parameter and offset.
  hostkit::ParameterChanges changes(int32_t(std::max<size_t>(score.params.size(), 1)), block);
  StereoBlock buffers(block);
  Audio output;
  output.channels = 2;
  output.sample_rate = int(rate);
  output.format = format;
  output.samples.resize(size_t(frames) * 2);
  Progress progress(frames, rate);
  for (int64_t start = 0; start < frames; start += block) {
    if (Interrupted()) throw HostError("interrupted; nothing was written");
    const int32_t n = int32_t(std::min<int64_t>(block, frames - start));
    FillChanges(changes, score, start, n);
    buffers.Load(input, start, n);
    const vst3::tresult r = plugin.Process(buffers.In(), buffers.Out(), n, &changes);
    if (r != vst3::kResultOk)
      throw HostError("IAudioProcessor.process returned " + hostkit::ResultText(r) +
                      " for the block at frame " + std::to_string(start));
    buffers.Store(output, start, n);
    progress.Update(start + n);
  }
  if (!changes.Balanced()) throw HostError("the plug-in kept references to the parameter changes");
  return output;
}

// Peak and RMS of each channel, and what went wrong; 1 when a sample is not finite.
int ReportLevels(const Audio& output, int64_t clipped) {
  const int64_t frames = output.Frames();
  int64_t non_finite = 0;
  for (int c = 0; c < 2; ++c) {
    double peak = 0, sum = 0;
    for (int64_t f = 0; f < frames; ++f) {
      const float v = output.samples[size_t(f) * 2 + size_t(c)];
      if (!std::isfinite(v)) {
        ++non_finite;
        continue;
      }
      peak = std::max(peak, double(std::abs(v)));
      sum += double(v) * double(v);
    }
    const double rms = frames ? std::sqrt(sum / double(frames)) : 0.0;
    std::printf("channel %d  peak %s dBFS  RMS %s dBFS\n", c, DbText(peak).c_str(),
                DbText(rms).c_str());
  }
  if (clipped)
    std::printf("warning: %lld samples beyond full scale were clipped\n",
                static_cast<long long>(clipped));
  if (non_finite) {
    std::printf("warning: %lld output samples are not finite\n",
                static_cast<long long>(non_finite));
    return 1;
  }
  return 0;
}

}  // namespace

int RunRender(const Words& words) {
  const Args args =
      ParseArgs(words, {"--set", "--program", "--rate", "--block", "--automation", "--state"},
                {"--normalized", "--float"});
  ExpectPositional(args, 3, "BUNDLE IN.wav OUT.wav");
  const Audio input = ReadInput(args.positional[1], args.Option("--rate").has_value());
  // No resampling: --rate only changes the rate the plug-in runs at and the output is labelled
  // with.
  const double rate =
      double(args.Integer("--rate", input.sample_rate, kMinSampleRate, kMaxSampleRate));
  const int32_t block = int32_t(args.Integer("--block", 512, 1, 65536));
  const SampleFormat format = args.Flag("--float") ? SampleFormat::kFloat32 : input.format;
  // From here a stop request ends the render early, and the output is not written.
  CatchInterrupts();
  OutputFile out(args.positional[2]);

  LoadedPlugin loaded(args.positional[0]);
  hostkit::Plugin& plugin = loaded.Instance();
  if (const auto state = args.Option("--state")) loaded.LoadState(*state, ReadBytes(*state));
  Score score = ReadScore(plugin, args, rate, input.Frames());
  plugin.SetupProcessing(rate, block);
  plugin.Activate();
  const Audio output = Render(plugin, input, rate, block, format, score);
  plugin.Deactivate();
  loaded.Close();

  const int64_t clipped = WriteWav(out, output);
  out.Commit();
  std::printf("rendered %lld frames at %g Hz, blocks of %d, to %s (%s)\n",
              static_cast<long long>(output.Frames()), rate, block, out.Path().c_str(),
              FormatName(output.format));
  return ReportLevels(output, clipped);
}

}  // namespace cli
