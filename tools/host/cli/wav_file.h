// WAV files through libsndfile: 16/24/32-bit PCM and 32-bit float.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

enum class SampleFormat { kPcm16, kPcm24, kPcm32, kFloat32 };
const char* FormatName(SampleFormat f);

struct Audio {
  int channels = 0;
  int sample_rate = 0;
  SampleFormat format = SampleFormat::kFloat32;
  std::vector<float> samples;  // interleaved
  int64_t Frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// Throws HostError for a missing file, another container or another sample format.
Audio ReadWav(const std::string& path);
// Returns how many samples lay outside [-1, 1] and were clipped (PCM only).
int64_t WriteWav(const std::string& path, const Audio& audio);

}  // namespace cli
