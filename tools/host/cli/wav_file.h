// WAV files of 16/24/32-bit PCM and 32-bit float, read and written block by block through
// libsndfile; float is written with an 18-byte fmt chunk and a fact chunk, the form common
// tools read without a warning.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

namespace cli {

// The sample rates tarnel-host plays and writes.
inline constexpr int kMinSampleRate = 8000, kMaxSampleRate = 384000;

enum class SampleFormat { kPcm16, kPcm24, kPcm32, kFloat32 };
const char* FormatName(SampleFormat f);

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// A WAV file open for reading. A data chunk that claims more frames than the file holds is
// refused as truncated unless `allow_truncated`, and then only the frames present are read.
class WavReader {
 public:
  // Throws HostError for a missing file, another container or another sample format.
  WavReader(const std::string& path, bool allow_truncated);

  int Channels() const { return channels_; }
  int SampleRate() const { return sample_rate_; }
  SampleFormat Format() const { return format_; }
  int64_t Frames() const { return frames_; }
  // The next frames, up to `frames`, interleaved into `samples`; fewer only at the end.
  int64_t Read(float* samples, int64_t frames);

 private:
  std::string path_;
  std::unique_ptr<SNDFILE, SndfileCloser> file_;
  int channels_ = 0, sample_rate_ = 0;
  SampleFormat format_ = SampleFormat::kFloat32;
  int64_t frames_ = 0, read_ = 0;
};

class OutputFile;

// A WAV file of a length known at the start, written into an output file that the caller
// commits. Throws HostError, before anything is written, when the length is beyond what
// a WAV file holds.
class WavWriter {
 public:
  WavWriter(OutputFile& out, int channels, int sample_rate, SampleFormat format, int64_t frames);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void Write(const float* samples, int64_t frames);
  // Checks that every frame was written and finishes the header. Returns how many samples
  // lay outside [-1, 1] and were clipped (PCM only).
  int64_t Finish();

 private:
  OutputFile& out_;
  int channels_;
  SampleFormat format_;
  int64_t frames_, written_ = 0, clipped_ = 0;
  SNDFILE* pcm_ = nullptr;
};

// Throws HostError in the user's words when `frames` frames do not fit a WAV file.
void CheckWavLength(const std::string& path, int channels, int sample_rate, SampleFormat format,
                    int64_t frames);

}  // namespace cli
