// jack-playrec: plays a WAV file through JACK and records what comes back.
//
//   jack-playrec IN.wav OUT.wav [--midi FILE] [--freewheel] [--seconds-max S]
//
// Opens the clients "play" (out_1, out_2 for a stereo input, midi_out with --midi) and "rec"
// (in_1, in_2) on the server JACK_DEFAULT_SERVER names; someone else connects them. Once every
// port is connected it plays IN.wav from its first frame and records until the input's end,
// then writes OUT.wav (32-bit float, stereo): one period of what came back before the input
// started, then the rest. A --midi FILE holds lines "FRAME BYTE BYTE [BYTE]" in decimal, the
// frame counted from the input's first; '#' starts a comment. Prints the period on stdout
// once the clients are active.
#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "deck.h"

namespace {

playrec::Take ReadWav(const std::string& path, int& rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
  playrec::Take t;
  t.channels = info.channels;
  t.samples.resize(size_t(info.frames) * size_t(info.channels));
  const sf_count_t got = sf_readf_float(f, t.samples.data(), info.frames);
  sf_close(f);
  if (got != info.frames) throw std::runtime_error("short read in " + path);
  if (t.channels != 1 && t.channels != 2)
    throw std::runtime_error(path + " is neither mono nor stereo");
  rate = info.samplerate;
  return t;
}

void WriteWav(const std::string& path, const playrec::Take& t, int rate) {
  SF_INFO info{};
  info.channels = t.channels;
  info.samplerate = rate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  const sf_count_t put = sf_writef_float(f, t.samples.data(), t.Frames());
  sf_close(f);
  if (put != t.Frames()) throw std::runtime_error("short write to " + path);
}

std::vector<playrec::MidiMessage> ReadMidi(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<playrec::MidiMessage> out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::istringstream words(line.substr(0, line.find('#')));
    playrec::MidiMessage m;
    if (!(words >> m.frame)) continue;
    for (int byte; words >> byte;) m.bytes.push_back(uint8_t(byte));
    if (m.bytes.size() < 2 || m.bytes.size() > 3 || m.frame < 0)
      throw std::runtime_error(path + " line " + std::to_string(n) +
                               ": expected FRAME and 2 or 3 bytes");
    out.push_back(m);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> positional;
    std::string midi;
    bool freewheel = false;
    double seconds_max = 60;
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--freewheel")
        freewheel = true;
      else if (a == "--midi" && i + 1 < argc)
        midi = argv[++i];
      else if (a == "--seconds-max" && i + 1 < argc)
        seconds_max = std::stod(argv[++i]);
      else
        positional.push_back(a);
    }
    if (positional.size() != 2) {
      std::fprintf(
          stderr,
          "usage: jack-playrec IN.wav OUT.wav [--midi FILE] [--freewheel] [--seconds-max S]\n");
      return 2;
    }
    int rate = 0;
    const playrec::Take input = ReadWav(positional[0], rate);
    playrec::Deck deck(input, midi.empty() ? std::vector<playrec::MidiMessage>{} : ReadMidi(midi));
    deck.Start(freewheel);
    // Once active: from here the ports can be connected.
    std::printf("period %u\n", deck.Period());
    std::fflush(stdout);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_max);
    while (!deck.Done()) {
      deck.Serve();
      if (std::chrono::steady_clock::now() > until)
        throw std::runtime_error("the recording did not finish in time: it waits " +
                                 deck.Waiting());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    deck.Stop();
    WriteWav(positional[1], deck.Recording(), rate);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jack-playrec: %s\n", e.what());
    return 1;
  }
}
