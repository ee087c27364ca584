// WAV files through libsndfile: 16/24/32-bit PCM and 32-bit float.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

enum class SampleFormat { Pcm16, Pcm24, Pcm32, Float32 };
const char* formatName(SampleFormat f);

struct Audio {
  int channels = 0;
  int sampleRate = 0;
  SampleFormat format = SampleFormat::Float32;
  std::vector<float> samples;  // interleaved
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// Throws HostError for a missing file, another container or another sample format.
Audio readWav(const std::string& path);
// Returns how many samples lay outside [-1, 1] and were clipped (PCM only).
int64_t writeWav(const std::string& path, const Audio& audio);

}  // namespace cli
