// The stereo buffers of one scenario thread, sized once, with the checks made on what a
// block wrote.
#pragma once

#include <cstdint>
#include <vector>

namespace cli::stress {

class StereoBlock {
 public:
  explicit StereoBlock(int32_t max_frames);

  float* const* In() { return in_; }
  float* const* Out() { return out_; }
  // Both inputs from `mono` at `position` (wrapping), the right one `spread` frames later and
  // both scaled by `gain`.
  void Fill(const std::vector<float>& mono, int64_t position, int32_t frames, int32_t spread,
            float gain);
  void Silence(int32_t frames);

  // The first non-finite output sample, or -1.
  int64_t FirstNonFinite(int32_t frames) const;
  // Output samples below the smallest normal float, zero apart: what makes the next
  // plug-in in the chain slow.
  int64_t Subnormals(int32_t frames) const;
  // FNV-1a over the bits of both output channels: equal hashes stand for equal output.
  uint64_t OutputHash(int32_t frames) const;

 private:
  std::vector<float> storage_;
  float* in_[2];
  float* out_[2];
};

}  // namespace cli::stress
