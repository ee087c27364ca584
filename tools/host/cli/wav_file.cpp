/*
 * Reads and writes WAV audio as interleaved float frames. The reader compares the size the data
 * chunk claims with the frames libsndfile found, then serves frames in order until none are left.
 * The writer learns its frame count up front and refuses a length that 32-bit size fields cannot
 * hold. From there PCM goes through libsndfile, while float goes straight to the output file
 * behind a header built here. Finish has to follow the last Write, since it compares the frames
 * written with the promised count and closes the PCM side.
 */
#include "cli/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "cli/files.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

using hostkit::HostError;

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

int BytesPerSample(SampleFormat f) {
  return f == SampleFormat::kPcm16 ? 2 : f == SampleFormat::kPcm24 ? 3 : 4;
}

// The RIFF size field counts everything after its own eight bytes; our float header's other
// chunks take 50 bytes of it, the PCM header libsndfile writes fewer.
constexpr uint64_t kRiffLimit = 0xFFFFFFFFu, kHeaderBytes = 4 + (8 + 18) + (8 + 4) + 8;

// Assembles the value byte by byte, so the result does not depend on the host's byte order or on
// the alignment of b.
uint32_t Le32(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// The byte count the data chunk's header claims; 0 when the chunk is not found, which
// libsndfile will have refused already.
uint64_t ClaimedDataBytes(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return 0;
  uint8_t chunk[12];
  // Requires the 12 bytes of RIFF tag, size and WAVE tag that precede the first chunk. pread
  // leaves the descriptor's offset alone, so libsndfile still starts at the beginning of the file.
  if (pread(fd, chunk, 12, 0) != 12) return 0;
  // Walks from chunk header to chunk header. With a 16-byte fmt chunk first, the next header is at
  // 12 + 8 + 16 = 36. The position is 64 bits wide, so a huge claimed size ends the loop instead
  // of wrapping round.
  for (uint64_t pos = 12; pos + 8 <= uint64_t(st.st_size);) {
    if (pread(fd, chunk, 8, off_t(pos)) != 8) return 0;
    const uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) return size;
    // Chunks are padded to an even length and the size field leaves the pad byte out: a 5-byte
    // chunk moves pos by 8 + 5 + 1 = 14.
    pos += 8 + uint64_t(size) + (size & 1);
  }
  return 0;
}

SampleFormat FormatOfFile(const std::string& path, int sf_format) {
  switch (sf_format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
      return SampleFormat::kPcm16;
    case SF_FORMAT_PCM_24:
      return SampleFormat::kPcm24;
    case SF_FORMAT_PCM_32:
      return SampleFormat::kPcm32;
    case SF_FORMAT_FLOAT:
      return SampleFormat::kFloat32;
    default:
      throw HostError(path + ": unsupported sample format (use 16/24/32-bit PCM or 32-bit float)");
  }
}

// libsndfile leaves the system's reason in errno.
[[noreturn]] void WriteFailed(const OutputFile& out) {
  // Relies on the caller having set errno to 0 before the libsndfile call, otherwise an old error
  // could be reported. EIO stands in when the library failed without a system error.
  throw HostError(FileError(out.Path(), errno != 0 ? errno : EIO));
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

WavReader::WavReader(const std::string& path, bool allow_truncated) : path_(path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw HostError(FileError(path, errno));
  struct stat st;
  // Opening a directory read-only succeeds, so it has to be caught here to get a message that says
  // what is wrong.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    throw HostError(FileError(path, EISDIR));
  }
  // Has to run before sf_open_fd, which takes over the descriptor and may already have closed it
  // on return.
  const uint64_t claimed_bytes = ClaimedDataBytes(fd);
  // libsndfile closes the descriptor from here, also when it cannot open the file.
  SF_INFO info{};
  file_.reset(sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
  const int major = info.format & SF_FORMAT_TYPEMASK;
  if (!file_ || (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX))
    throw HostError(path + ": not a WAV file, or it is damaged");
  // If this throws, file_ already owns the handle and closes it while the half-built reader is
  // unwound.
  format_ = FormatOfFile(path, info.format);
  channels_ = info.channels;
  sample_rate_ = info.samplerate;
  frames_ = info.frames;
  // Whole frames only: for 16-bit stereo a claim of 4003 bytes is 4003 / 4 = 1000 frames, so a
  // stray partial frame does not count as truncation.
  const uint64_t claimed = claimed_bytes / uint64_t(channels_ * BytesPerSample(format_));
  if (claimed > uint64_t(frames_) && !allow_truncated)
    throw HostError(path + " is truncated: its header claims " + std::to_string(claimed) +
                    " frames, the file holds " + std::to_string(frames_) +
                    " (--allow-truncated renders those)");
}

int64_t WavReader::Read(float* samples, int64_t frames) {
  // Limiting the request to what is left makes a short read below a sign of damage, not of the
  // ordinary end. At the end the result is 0 and samples is untouched.
  frames = std::min(frames, frames_ - read_);
  if (frames <= 0) return 0;
  const sf_count_t got = sf_readf_float(file_.get(), samples, frames);
  if (got != frames) throw HostError(path_ + ": its samples cannot all be read; it is damaged");
  read_ += got;
  return got;
}

void CheckWavLength(const std::string& path, int channels, int sample_rate, SampleFormat format,
                    int64_t frames) {
  const uint64_t frame_bytes = uint64_t(channels) * uint64_t(BytesPerSample(format));
  // Dividing the limit avoids the overflow that multiplying a large frame count could cause. For
  // 32-bit float stereo, (4294967295 - 50) / 8 gives 536870905 frames. The divisor means channels
  // must be at least 1.
  const uint64_t most = (kRiffLimit - kHeaderBytes) / frame_bytes;
  if (frames >= 0 && uint64_t(frames) <= most) return;
  char seconds[32], limit[32];
  std::snprintf(seconds, sizeof seconds, "%.0f", double(frames) / sample_rate);
  // Rounded down so that the message does not promise more than fits: 536870905 frames at 48000 Hz
  // are 11184.8 s, shown as 11184.
  std::snprintf(limit, sizeof limit, "%.0f", std::floor(double(most) / sample_rate));
  throw HostError(path + ": too long for a WAV file: " + seconds + " s of " +
                  (channels == 1 ? "mono " : "stereo ") + FormatName(format) + " at " +
                  std::to_string(sample_rate) + " Hz; a WAV file holds at most " + limit + " s (" +
                  std::to_string(most) + " frames)");
}

// libsndfile writes float with a 16-byte fmt chunk, which sox warns about; this is the form
// with the chunk's size field and a fact chunk, which every common tool reads as it is.
WavWriter::WavWriter(OutputFile& out, int channels, int sample_rate, SampleFormat format,
                     int64_t frames)
    : out_(out), channels_(channels), format_(format), frames_(frames) {
  // Comes first so that a refused length leaves the output untouched. The size arithmetic for the
  // float header below also depends on it.
  CheckWavLength(out.Path(), channels, sample_rate, format, frames);
  if (format != SampleFormat::kFloat32) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sample_rate;
    info.format = SF_FORMAT_WAV | Subtype(format);
    errno = 0;
    // SF_FALSE leaves the descriptor open after sf_close; it still belongs to the output file,
    // which the caller commits later.
    pcm_ = sf_open_fd(out.Descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!pcm_) WriteFailed(out);
    // Without clipping, libsndfile lets values beyond full scale wrap round when converting to
    // integers, which turns an overshoot into a loud click.
    sf_command(pcm_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return;
  }
  static_assert(std::endian::native == std::endian::little, "samples are written as they lie");
  const uint64_t data_bytes = uint64_t(frames) * uint64_t(channels) * sizeof(float);
  std::vector<uint8_t> header;
  const auto tag = [&](const char* t) { header.insert(header.end(), t, t + 4); };
  const auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) header.push_back(uint8_t(v >> (8 * i)));
  };
  // Keeps the low 32 bits only. Both sizes passed in fit because CheckWavLength has accepted the
  // length.
  const auto u32 = [&](uint64_t v) {
    for (int i = 0; i < 4; ++i) header.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t frame_bytes = uint32_t(channels) * sizeof(float);
  tag("RIFF");
  // Counts everything after this field: the whole header is 58 bytes, and 58 - 8 = 50 of them are
  // included with the samples.
  u32(kHeaderBytes + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(18);
  u16(3);  // IEEE float
  u16(uint32_t(channels));
  u32(uint32_t(sample_rate));
  u32(uint64_t(sample_rate) * frame_bytes);
  u16(frame_bytes);
  u16(32);
  u16(0);  // no extension follows
  tag("fact");
  u32(4);
  // The fact chunk counts frames, that is samples per channel, not samples over all channels.
  u32(uint64_t(frames));
  tag("data");
  u32(data_bytes);
  out.Write(header);
}

WavWriter::~WavWriter() {
  // Covers a writer dropped before Finish, for instance while an exception unwinds. Closing still
  // writes to the descriptor, so the output file must outlive the writer.
  if (pcm_) sf_close(pcm_);
}

void WavWriter::Write(const float* samples, int64_t frames) {
  const size_t count = size_t(frames) * size_t(channels_);
  written_ += frames;
  if (!pcm_) {
    out_.Write({reinterpret_cast<const uint8_t*>(samples), count * sizeof(float)});
    return;
  }
  // Counts single samples, not frames, so a stereo frame with both channels too loud adds 2.
  // Exactly 1.0 or -1.0 is not counted.
  for (size_t i = 0; i < count; ++i)
    if (std::abs(samples[i]) > 1.0f) ++clipped_;
  errno = 0;
  if (sf_writef_float(pcm_, samples, frames) != frames) WriteFailed(out_);
}

int64_t WavWriter::Finish() {
  // The float header already carries the promised length, so a different count would leave a file
  // whose header is wrong.
  if (written_ != frames_)
    throw HostError(out_.Path() + ": " + std::to_string(written_) + " frames written, not " +
                    std::to_string(frames_));
  if (pcm_) {
    // Closing writes the final header, so it is checked as well.
    errno = 0;
    // Cleared before closing, so that the destructor does not close the handle a second time when
    // WriteFailed throws.
    SNDFILE* raw = pcm_;
    pcm_ = nullptr;
    if (sf_close(raw) != 0) WriteFailed(out_);
  }
  return clipped_;
}

}  // namespace cli
