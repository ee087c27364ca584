// render: a WAV file through the plug-in, block by block, with sample-accurate automation.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/param_values.h"
#include "cli/wav_file.h"
#include "hostkit/automation.h"
#include "hostkit/host_error.h"
#include "hostkit/module.h"
#include "hostkit/plugin.h"

namespace cli {
namespace {

using hostkit::HostError;

std::string DbText(double linear) {
  if (!(linear > 0)) return "-inf";
  char s[32];
  std::snprintf(s, sizeof s, "%.2f", 20.0 * std::log10(linear));
  return s;
}

std::vector<hostkit::AutomationPoint> AutomationPoints(
    hostkit::Plugin& plugin, const std::vector<hostkit::ParamInfo>& params, const std::string& path,
    double rate, int64_t frames, bool normalized) {
  std::vector<hostkit::AutomationPoint> points;
  for (const auto& line : hostkit::ParseAutomation(ReadText(path))) {
    ParamValue v;
    try {
      v = ResolveValue(plugin, params, line.parameter, line.value, normalized);
    } catch (const HostError& e) {
      throw HostError(path + ": automation line " + std::to_string(line.line_number) + ": " +
                      e.what());
    }
    const int64_t frame = hostkit::FrameAt(line.seconds, rate);
    if (frame >= frames) {
      std::fprintf(
          stderr,
          "tarnel-host: %s: automation line %d at %g s lies past the end of the input; ignored\n",
          path.c_str(), line.line_number, line.seconds);
      continue;
    }
    points.push_back({frame, v.id, v.normalized});
  }
  return points;
}

// Draws a progress line for renders of more than ten seconds of audio.
class Progress {
 public:
  Progress(int64_t total, double rate) : total_(total), show_(double(total) > 10 * rate) {}
  void Update(int64_t done) {
    if (!show_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    std::fprintf(stderr, "\rrendering %3d%%", int(100 * done / std::max<int64_t>(total_, 1)));
    if (done >= total_) std::fprintf(stderr, "\n");
  }

 private:
  int64_t total_;
  bool show_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int RunRender(const Words& words) {
  const Args args =
      ParseArgs(words, {"--set", "--program", "--rate", "--block", "--automation", "--state"},
                {"--normalized", "--float"});
  ExpectPositional(args, 3, "BUNDLE IN.wav OUT.wav");
  const Audio input = ReadWav(args.positional[1]);
  if (input.channels != 1 && input.channels != 2)
    throw HostError(args.positional[1] + " has " + std::to_string(input.channels) +
                    " channels; only mono and stereo are rendered");
  // No resampling: --rate only changes the rate the plug-in runs at and the output is labelled
  // with.
  const double rate = double(args.Integer("--rate", input.sample_rate, 8000, 384000));
  const int32_t block = int32_t(args.Integer("--block", 512, 1, 65536));
  const bool normalized = args.Flag("--normalized");
  const int64_t frames = input.Frames();

  auto module = hostkit::Module::Open(args.positional[0]);
  auto plugin = hostkit::Plugin::Create(module);
  plugin->Initialize();
  if (const auto state = args.Option("--state")) plugin->SetState(ReadBytes(*state));

  std::vector<hostkit::ParamInfo> params;
  std::vector<ParamValue> initial;
  const auto program = args.Option("--program");
  const auto automation = args.Option("--automation");
  if (program || !args.sets.empty() || automation) params = plugin->Parameters();
  if (program) initial.push_back(ProgramValue(params, args.Integer("--program", 0, 0, 1 << 30)));
  for (const auto& v : ResolveSettings(*plugin, params, args.sets, normalized))
    initial.push_back(v);
  ApplyToController(*plugin, initial);
  hostkit::AutomationSchedule schedule(
      automation ? AutomationPoints(*plugin, params, *automation, rate, frames, normalized)
                 : std::vector<hostkit::AutomationPoint>{});

  plugin->SetupProcessing(rate, block);
  plugin->Activate();

  // A block holds at most one point per parameter and offset.
  hostkit::ParameterChanges changes(int32_t(std::max<size_t>(params.size(), 1)), block);
  std::vector<float> in[2] = {std::vector<float>(size_t(block)), std::vector<float>(size_t(block))};
  std::vector<float> out[2] = {std::vector<float>(size_t(block)),
                               std::vector<float>(size_t(block))};
  const float* in_ptrs[2] = {in[0].data(), in[1].data()};
  float* out_ptrs[2] = {out[0].data(), out[1].data()};
  Audio output;
  output.channels = 2;
  output.sample_rate = int(rate);
  output.format = args.Flag("--float") ? SampleFormat::kFloat32 : input.format;
  output.samples.resize(size_t(frames) * 2);
  Progress progress(frames, rate);

  for (int64_t start = 0; start < frames; start += block) {
    const int32_t n = int32_t(std::min<int64_t>(block, frames - start));
    changes.clear();
    if (start == 0)
      for (const auto& v : initial)
        if (changes.Add(v.id, 0, v.normalized) != vst3::kResultOk)
          throw HostError("no room for the initial value of \"" + v.title + "\"");
    if (!schedule.FillBlock(start, n, changes))
      throw HostError("automation points of the block at frame " + std::to_string(start) +
                      " did not fit");
    for (int32_t i = 0; i < n; ++i) {
      const size_t f = size_t(start + i);
      in[0][size_t(i)] = input.samples[f * size_t(input.channels)];
      in[1][size_t(i)] = input.samples[f * size_t(input.channels) + size_t(input.channels - 1)];
      out[0][size_t(i)] = out[1][size_t(i)] = 0.0f;
    }
    const vst3::tresult r = plugin->Process(in_ptrs, out_ptrs, n, &changes);
    if (r != vst3::kResultOk)
      throw HostError("IAudioProcessor.process returned " + hostkit::ResultText(r) +
                      " for the block at frame " + std::to_string(start));
    for (int32_t i = 0; i < n; ++i) {
      output.samples[size_t(start + i) * 2] = out[0][size_t(i)];
      output.samples[size_t(start + i) * 2 + 1] = out[1][size_t(i)];
    }
    progress.Update(start + n);
  }
  if (!changes.Balanced()) throw HostError("the plug-in kept references to the parameter changes");
  plugin->Deactivate();
  plugin->Close();
  plugin.reset();
  module->Close();

  const int64_t clipped = WriteWav(args.positional[2], output);
  std::printf("rendered %lld frames at %g Hz, blocks of %d, to %s (%s)\n",
              static_cast<long long>(frames), rate, block, args.positional[2].c_str(),
              FormatName(output.format));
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

}  // namespace cli
