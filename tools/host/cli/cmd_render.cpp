// render: a WAV file through the plug-in, block by block from the input file to the output
// file, with sample-accurate automation; memory does not grow with the length.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/edition.h"
#include "cli/files.h"
#include "cli/interrupts.h"
#include "cli/param_values.h"
#include "cli/wav_file.h"
#include "hostkit/automation.h"
#include "hostkit/host_error.h"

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
void CheckInput(const std::string& path, const WavReader& input, bool rate_given) {
  if (input.Channels() != 1 && input.Channels() != 2)
    throw HostError(path + " has " + std::to_string(input.Channels()) +
                    " channels; only mono and stereo are rendered");
  const int rate = input.SampleRate();
  if (!rate_given && (rate < kMinSampleRate || rate > kMaxSampleRate))
    throw HostError(path + ": its header gives a sample rate of " + std::to_string(rate) +
                    " Hz; rates from " + std::to_string(kMinSampleRate) + " to " +
                    std::to_string(kMaxSampleRate) +
                    " Hz are rendered (--rate R plays it at another)");
}

// The parameter and value of a line whose value may hold a blank ("HPF Frequency 400 Hz"): the
// longest run of the words after the time that names a parameter; the line's own split when
// none does, so that its error names what was written.
std::pair<std::string, std::string> NameAndValue(const std::vector<hostkit::ParamInfo>& params,
                                                 const hostkit::AutomationLine& line) {
  std::vector<std::string> words;
  std::istringstream in(line.parameter + " " + line.value);
  for (std::string w; in >> w;) words.push_back(w);
  for (size_t k = words.size() - 1; k > 0; --k) {
    std::string name = words[0], value = words[k];
    for (size_t i = 1; i < k; ++i) name += " " + words[i];
    for (size_t i = k + 1; i < words.size(); ++i) value += " " + words[i];
    if (hostkit::FindParameter(params, name)) return {name, value};
  }
  return {line.parameter, line.value};
}

std::vector<hostkit::AutomationPoint> AutomationPoints(
    Edition& plugin, const std::vector<hostkit::ParamInfo>& params, const std::string& path,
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
      const auto [name, value] = NameAndValue(params, line);
      v = ResolveValue(plugin, params, name, value, normalized);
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
std::vector<ParamValue> MovingSettings(Edition& plugin, std::vector<ParamValue> sets) {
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

Score ReadScore(Edition& plugin, const Args& args, double rate, int64_t frames) {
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

// One block of audio: the file's interleaved frames, and the plug-in's stereo channels.
class Buffers {
 public:
  Buffers(int32_t frames, int channels) : channels_(size_t(channels)) {
    file_in_.resize(size_t(frames) * channels_);
    file_out_.resize(size_t(frames) * 2);
    for (int c = 0; c < 2; ++c) {
      in_[c].resize(size_t(frames));
      out_[c].resize(size_t(frames));
      in_ptrs_[c] = in_[c].data();
      out_ptrs_[c] = out_[c].data();
    }
  }
  float* FileIn() { return file_in_.data(); }
  const float* FileOut() const { return file_out_.data(); }
  const float* const* In() const { return in_ptrs_; }
  float* const* Out() { return out_ptrs_; }

  // The file's n frames into the plug-in's channels, a mono input into both; silence out.
  void Split(int32_t n) {
    for (size_t i = 0; i < size_t(n); ++i) {
      in_[0][i] = file_in_[i * channels_];
      in_[1][i] = file_in_[i * channels_ + channels_ - 1];
      out_[0][i] = out_[1][i] = 0.0f;
    }
  }
  void Interleave(int32_t n) {
    for (size_t i = 0; i < size_t(n); ++i) {
      file_out_[i * 2] = out_[0][i];
      file_out_[i * 2 + 1] = out_[1][i];
    }
  }

 private:
  size_t channels_;
  std::vector<float> file_in_, file_out_, in_[2], out_[2];
  const float* in_ptrs_[2] = {};
  float* out_ptrs_[2] = {};
};

// Peak and sum of squares of each output channel, and the samples that are not finite.
struct Levels {
  double peak[2] = {0, 0}, sum[2] = {0, 0};
  int64_t frames = 0, non_finite = 0;

  void Add(const float* stereo, int32_t n) {
    for (int c = 0; c < 2; ++c)
      for (int32_t f = 0; f < n; ++f) {
        const float v = stereo[size_t(f) * 2 + size_t(c)];
        if (!std::isfinite(v)) {
          ++non_finite;
          continue;
        }
        peak[c] = std::max(peak[c], double(std::abs(v)));
        sum[c] += double(v) * double(v);
      }
    frames += n;
  }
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
void FillChanges(std::vector<Change>& changes, Score& score, int64_t start, int32_t n) {
  changes.clear();
  if (start == 0)
    for (const auto& v : score.start_values) changes.push_back({v.id, 0, v.normalized});
  for (const hostkit::AutomationPoint& p : score.automation.TakeBlock(start, n))
    changes.push_back({p.id, int32_t(std::max<int64_t>(0, p.frame - start)), p.normalized});
}

// The whole input through the started plug-in into the output, in blocks of `block` frames.
Levels Render(Edition& plugin, WavReader& input, WavWriter& output, double rate, int32_t block,
              Score& score) {
  const int64_t frames = input.Frames();
  Buffers buffers(block, input.Channels());
  std::vector<Change> changes;
  Levels levels;
  Progress progress(frames, rate);
  for (int64_t start = 0; start < frames; start += block) {
    if (Interrupted()) throw HostError("interrupted; nothing was written");
    const int32_t n = int32_t(input.Read(buffers.FileIn(), block));
    FillChanges(changes, score, start, n);
    buffers.Split(n);
    try {
      plugin.Process(buffers.In(), buffers.Out(), n, changes);
    } catch (const HostError& e) {
      throw HostError(std::string(e.what()) + " for the block at frame " + std::to_string(start));
    }
    buffers.Interleave(n);
    output.Write(buffers.FileOut(), n);
    levels.Add(buffers.FileOut(), n);
    progress.Update(start + n);
  }
  return levels;
}

// Peak and RMS of each channel, and what went wrong; 1 when a sample is not finite.
int ReportLevels(const Levels& levels, int64_t clipped) {
  for (int c = 0; c < 2; ++c) {
    const double rms = levels.frames ? std::sqrt(levels.sum[c] / double(levels.frames)) : 0.0;
    std::printf("channel %d  peak %s dBFS  RMS %s dBFS\n", c, DbText(levels.peak[c]).c_str(),
                DbText(rms).c_str());
  }
  if (clipped)
    std::printf("warning: %lld samples beyond full scale were clipped\n",
                static_cast<long long>(clipped));
  if (levels.non_finite) {
    std::printf("warning: %lld output samples are not finite\n",
                static_cast<long long>(levels.non_finite));
    return 1;
  }
  return 0;
}

}  // namespace

int RunRender(const Words& words) {
  const Args args =
      ParseArgs(words, {"--set", "--program", "--rate", "--block", "--automation", "--state"},
                {"--normalized", "--float", "--allow-truncated"});
  ExpectPositional(args, 3, "BUNDLE IN.wav OUT.wav");
  const std::string& bundle = args.positional[0];
  const std::string& in_path = args.positional[1];
  std::vector<ReadFile> reads = {{in_path, "the input"}};
  for (const char* option : {"--state", "--automation"})
    if (const auto path = args.Option(option))
      reads.push_back({*path, std::string(option) + "'s file"});
  RefuseOverwriting(args.positional[2], reads, bundle);
  WavReader input(in_path, args.Flag("--allow-truncated"));
  CheckInput(in_path, input, args.Option("--rate").has_value());
  // No resampling: --rate only changes the rate the plug-in runs at and the output is labelled
  // with.
  const double rate =
      double(args.Integer("--rate", input.SampleRate(), kMinSampleRate, kMaxSampleRate));
  const int32_t block = int32_t(args.Integer("--block", 512, 1, 65536));
  const SampleFormat format = args.Flag("--float") ? SampleFormat::kFloat32 : input.Format();
  // From here a stop request ends the render early, and the output is not written.
  CatchInterrupts();
  OutputFile out(args.positional[2]);
  WavWriter output(out, 2, int(rate), format, input.Frames());

  const auto plugin = OpenEdition(bundle);
  if (const auto state = args.Option("--state")) plugin->LoadState(*state, ReadBytes(*state));
  Score score = ReadScore(*plugin, args, rate, input.Frames());
  plugin->Start(rate, block);
  const Levels levels = Render(*plugin, input, output, rate, block, score);
  plugin->Stop();
  plugin->Close();

  const int64_t clipped = output.Finish();
  out.Commit();
  std::printf("rendered %lld frames at %g Hz, blocks of %d, to %s (%s)\n",
              static_cast<long long>(levels.frames), rate, block, out.Path().c_str(),
              FormatName(format));
  return ReportLevels(levels, clipped);
}

}  // namespace cli
