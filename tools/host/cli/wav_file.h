// WAV files of 16/24/32-bit PCM and 32-bit float, read through libsndfile; float is written
// with an 18-byte fmt chunk and a fact chunk, the form common tools read without a warning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// The sample rates tarnel-host plays and writes.
inline constexpr int kMinSampleRate = 8000, kMaxSampleRate = 384000;

enum class SampleFormat { kPcm16, kPcm24, kPcm32, kFloat32 };
const char* FormatName(SampleFormat f);

struct Audio {
  int channels = 0;
  int sample_rate = 0;
  SampleFormat format = SampleFormat::kFloat32;
  std::vector<float> samples;  // interleaved
  int64_t Frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

class OutputFile;

// Throws HostError for a missing file, another container or another sample format.
Audio ReadWav(const std::string& path);
// Into the output file, which the caller commits. Returns how many samples lay outside
// [-1, 1] and were clipped (PCM only).
int64_t WriteWav(OutputFile& out, const Audio& audio);

}  // namespace cli
