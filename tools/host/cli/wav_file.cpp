#include "cli/wav_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <memory>

#include "cli/files.h"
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
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw HostError(FileError(path, errno));
  struct Descriptor {
    int fd;
    ~Descriptor() { close(fd); }
  } closed_on_every_path{fd};
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) throw HostError(FileError(path, EISDIR));
  SF_INFO info{};
  File f(sf_open_fd(fd, SFM_READ, &info, SF_FALSE));
  const int major = info.format & SF_FORMAT_TYPEMASK;
  if (!f || (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX))
    throw HostError(path + ": not a WAV file, or it is damaged");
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
  if (got != info.frames) throw HostError(path + ": its samples cannot all be read; it is damaged");
  return a;
}

namespace {

// libsndfile leaves the system's reason in errno.
[[noreturn]] void WriteFailed(const OutputFile& out) {
  throw HostError(FileError(out.Path(), errno != 0 ? errno : EIO));
}

}  // namespace

// libsndfile writes float with a 16-byte fmt chunk, which sox warns about; this is the form
// with the chunk's size field and a fact chunk, which every common tool reads as it is.
void WriteFloatWav(OutputFile& out, const Audio& a) {
  static_assert(std::endian::native == std::endian::little, "samples are written as they lie");
  const uint64_t data_bytes = uint64_t(a.samples.size()) * sizeof(float);
  constexpr uint64_t kHeaderBytes = 4 + (8 + 18) + (8 + 4) + 8;
  if (data_bytes > 0xFFFFFFFFu - kHeaderBytes)
    throw HostError(out.Path() + ": too long for a WAV file");
  std::vector<uint8_t> header;
  const auto tag = [&](const char* t) { header.insert(header.end(), t, t + 4); };
  const auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) header.push_back(uint8_t(v >> (8 * i)));
  };
  const auto u32 = [&](uint64_t v) {
    for (int i = 0; i < 4; ++i) header.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t frame_bytes = uint32_t(a.channels) * sizeof(float);
  tag("RIFF");
  u32(kHeaderBytes + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(18);
  u16(3);  // IEEE float
  u16(uint32_t(a.channels));
  u32(uint32_t(a.sample_rate));
  u32(uint64_t(a.sample_rate) * frame_bytes);
  u16(frame_bytes);
  u16(32);
  u16(0);  // no extension follows
  tag("fact");
  u32(4);
  u32(uint64_t(a.Frames()));
  tag("data");
  u32(data_bytes);
  out.Write(header);
  out.Write({reinterpret_cast<const uint8_t*>(a.samples.data()), size_t(data_bytes)});
}

int64_t WriteWav(OutputFile& out, const Audio& a) {
  if (a.format == SampleFormat::kFloat32) {
    WriteFloatWav(out, a);
    return 0;
  }
  SF_INFO info{};
  info.channels = a.channels;
  info.samplerate = a.sample_rate;
  info.format = SF_FORMAT_WAV | Subtype(a.format);
  errno = 0;
  SNDFILE* raw = sf_open_fd(out.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!raw) WriteFailed(out);
  sf_command(raw, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  int64_t clipped = 0;
  for (float v : a.samples)
    if (std::abs(v) > 1.0f) ++clipped;
  errno = 0;
  if (sf_writef_float(raw, a.samples.data(), a.Frames()) != a.Frames()) {
    const int reason = errno;
    sf_close(raw);
    errno = reason;
    WriteFailed(out);
  }
  // Closing writes the final header, so it is checked as well.
  errno = 0;
  if (sf_close(raw) != 0) WriteFailed(out);
  return clipped;
}

}  // namespace cli
