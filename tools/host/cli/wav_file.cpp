#include "cli/wav_file.h"

#include <sndfile.h>

#include <cmath>
#include <memory>

#include "hostkit/host_error.h"

namespace cli {
namespace {

using hostkit::HostError;

struct Closer {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using File = std::unique_ptr<SNDFILE, Closer>;

int Subtype(SampleFormat f) {
  switch (f) {
    case SampleFormat::kPcm16:
      return SF_FORMAT_PCM_16;
    case SampleFormat::kPcm24:
      return SF_FORMAT_PCM_24;
    case SampleFormat::kPcm32:
      return SF_FORMAT_PCM_32;
    case SampleFormat::kFloat32:
      return SF_FORMAT_FLOAT;
  }
  return SF_FORMAT_FLOAT;
}

}  // namespace

const char* FormatName(SampleFormat f) {
  switch (f) {
    case SampleFormat::kPcm16:
      return "16-bit PCM";
    case SampleFormat::kPcm24:
      return "24-bit PCM";
    case SampleFormat::kPcm32:
      return "32-bit PCM";
    case SampleFormat::kFloat32:
      return "32-bit float";
  }
  return "?";
}

Audio ReadWav(const std::string& path) {
  SF_INFO info{};
  File f(sf_open(path.c_str(), SFM_READ, &info));
  if (!f) throw HostError("cannot read " + path + ": " + sf_strerror(nullptr));
  const int major = info.format & SF_FORMAT_TYPEMASK;
  if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
    throw HostError(path + " is not a WAV file");
  Audio a;
  switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
      a.format = SampleFormat::kPcm16;
      break;
    case SF_FORMAT_PCM_24:
      a.format = SampleFormat::kPcm24;
      break;
    case SF_FORMAT_PCM_32:
      a.format = SampleFormat::kPcm32;
      break;
    case SF_FORMAT_FLOAT:
      a.format = SampleFormat::kFloat32;
      break;
    default:
      throw HostError(path + ": unsupported sample format (use 16/24/32-bit PCM or 32-bit float)");
  }
  a.channels = info.channels;
  a.sample_rate = info.samplerate;
  a.samples.resize(size_t(info.frames) * size_t(info.channels));
  const sf_count_t got = sf_readf_float(f.get(), a.samples.data(), info.frames);
  if (got != info.frames) throw HostError("cannot read all frames of " + path);
  return a;
}

int64_t WriteWav(const std::string& path, const Audio& a) {
  SF_INFO info{};
  info.channels = a.channels;
  info.samplerate = a.sample_rate;
  info.format = SF_FORMAT_WAV | Subtype(a.format);
  File f(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!f) throw HostError("cannot write " + path + ": " + sf_strerror(nullptr));
  int64_t clipped = 0;
  if (a.format != SampleFormat::kFloat32) {
    sf_command(f.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    for (float v : a.samples)
      if (std::abs(v) > 1.0f) ++clipped;
  }
  if (sf_writef_float(f.get(), a.samples.data(), a.Frames()) != a.Frames())
    throw HostError("cannot write all frames to " + path + ": " + sf_strerror(f.get()));
  return clipped;
}

}  // namespace cli
