// gen-guitar: writes the plucked-string test signal.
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
  Audio a;
  a.channels = 1;
  a.sample_rate = int(args.Integer("--rate", 48000, kMinSampleRate, kMaxSampleRate));
  a.format = SampleFormat::kFloat32;
  const double seconds = args.Number("--seconds", 8.0);
  OutputFile out(args.positional[0]);
  a.samples = hostkit::GuitarSignal(seconds, a.sample_rate);
  WriteWav(out, a);
  out.Commit();
  std::printf("wrote %lld frames (%d Hz, mono, 32-bit float) to %s\n",
              static_cast<long long>(a.Frames()), a.sample_rate, args.positional[0].c_str());
  return 0;
}

}  // namespace cli
