// gen-guitar: writes the plucked-string test signal.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/wav_file.h"
#include "hostkit/guitar_signal.h"

namespace cli {

int runGenGuitar(const Words& words) {
  const Args args = parseArgs(words, {"--seconds", "--rate"}, {});
  expectPositional(args, 1, "OUT.wav");
  Audio a;
  a.channels = 1;
  a.sampleRate = int(args.integer("--rate", 48000, 8000, 384000));
  a.format = SampleFormat::Float32;
  a.samples = hostkit::guitarSignal(args.number("--seconds", 8.0), a.sampleRate);
  writeWav(args.positional[0], a);
  std::printf("wrote %lld frames (%d Hz, mono, 32-bit float) to %s\n",
              static_cast<long long>(a.frames()), a.sampleRate, args.positional[0].c_str());
  return 0;
}

}  // namespace cli
