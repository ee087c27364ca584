/*
 * Keeps both inputs and both outputs in one allocation, laid end to end with max_frames samples
 * each, and fills the former and inspects the latter. The frame counts passed in are not checked
 * against max_frames, so callers must stay within it.
 */
#include "cli/stress/stereo_block.h"

#include <cmath>
#include <cstring>

namespace cli::stress {

StereoBlock::StereoBlock(int32_t max_frames) : storage_(4 * size_t(max_frames)) {
  for (int ch = 0; ch < 2; ++ch) {
    in_[ch] = storage_.data() + size_t(ch) * size_t(max_frames);
    out_[ch] = storage_.data() + size_t(2 + ch) * size_t(max_frames);
  }
}

void StereoBlock::Fill(const std::vector<float>& mono, int64_t position, int32_t frames,
                       int32_t spread, float gain) {
  const auto n = int64_t(mono.size());
  for (int32_t i = 0; i < frames; ++i) {
    // The source must not be empty, as n is the divisor, and position must not be negative.
    in_[0][i] = gain * mono[size_t((position + i) % n)];
    in_[1][i] = gain * mono[size_t((position + i + spread) % n)];
  }
}

void StereoBlock::Silence(int32_t frames) {
  for (float* ch : in_) std::memset(ch, 0, sizeof(float) * size_t(frames));
}

int64_t StereoBlock::FirstNonFinite(int32_t frames) const {
  // With 512 frames, sample 3 of the right channel is reported as 515.
  for (int ch = 0; ch < 2; ++ch)
    for (int32_t i = 0; i < frames; ++i)
      if (!std::isfinite(out_[ch][i])) return int64_t(ch) * frames + i;
  return -1;
}

int64_t StereoBlock::Subnormals(int32_t frames) const {
  int64_t n = 0;
  for (const float* ch : out_)
    for (int32_t i = 0; i < frames; ++i) n += std::fpclassify(ch[i]) == FP_SUBNORMAL;
  return n;
}

uint64_t StereoBlock::OutputHash(int32_t frames) const {
  uint64_t h = 0xcbf29ce484222325u;
  for (const float* ch : out_) {
    for (int32_t i = 0; i < frames; ++i) {
      uint32_t bits = 0;
      // Hashing bits rather than values tells -0.0 from 0.0.
      std::memcpy(&bits, &ch[i], sizeof bits);
      for (int b = 0; b < 4; ++b) {
        h ^= (bits >> (8 * b)) & 0xFF;
        h *= 0x100000001b3u;
      }
    }
  }
  return h;
}

}  // namespace cli::stress
