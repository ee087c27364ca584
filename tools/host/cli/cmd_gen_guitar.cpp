// gen-guitar: writes the plucked-string test signal.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/wav_file.h"
#include "hostkit/guitar_signal.h"

namespace cli {

int RunGenGuitar(const Words& words) {
  const Args args = ParseArgs(words, {"--seconds", "--rate"}, {});
  ExpectPositional(args, 1, "OUT.wav");
  const int rate = int(args.Integer("--rate", 48000, kMinSampleRate, kMaxSampleRate));
  const double seconds = args.Number("--seconds", 8.0);
  const std::string& path = args.positional[0];
  // The length is checked before a sample is made: a signal too long for the file would
  // fill the memory first.
  const double frames = std::round(seconds * rate);
  CheckWavLength(path, 1, rate, SampleFormat::kFloat32, int64_t(std::min(frames, 9e18)));
  OutputFile out(path);
  const std::vector<float> samples = hostkit::GuitarSignal(seconds, rate);
  WavWriter wav(out, 1, rate, SampleFormat::kFloat32, int64_t(samples.size()));
  wav.Write(samples.data(), int64_t(samples.size()));
  wav.Finish();
  out.Commit();
  std::printf("wrote %zu frames (%d Hz, mono, 32-bit float) to %s\n", samples.size(), rate,
              path.c_str());
  return 0;
}

}  // namespace cli
