// One stereo input and output port and the process record a CLAP host hands each block, with
// every buffer sized up front: a block allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/clap/abi.h"
#include "hostkit/clap_events.h"

namespace hostkit {

class ClapAudio {
 public:
  explicit ClapAudio(uint32_t max_frames);
  ClapAudio(const ClapAudio&) = delete;
  ClapAudio& operator=(const ClapAudio&) = delete;

  float* In(int channel) { return in_[channel].data(); }
  const float* Out(int channel) const { return out_[channel].data(); }
  // The records as the next block hands them; a test may spoil them.
  clap::clap_audio_buffer& InputPort() { return in_port_; }
  clap::clap_audio_buffer& OutputPort() { return out_port_; }
  clap::clap_process& Record() { return process_; }

  // One block of `frames` through `plugin`: steady time advances, and the output port's
  // constant mask is set first, as Carla hands it, so that the plug-in must write its own.
  clap::clap_process_status Process(const clap::clap_plugin* plugin, uint32_t frames,
                                    const ClapInputEvents* events = nullptr,
                                    ClapOutputEvents* out = nullptr);

 private:
  std::vector<float> in_[2], out_[2];
  float* in_ptrs_[2] = {};
  float* out_ptrs_[2] = {};
  clap::clap_audio_buffer in_port_{}, out_port_{};
  clap::clap_process process_{};
  ClapInputEvents empty_{1};
  ClapOutputEvents dropped_{1};
  int64_t steady_time_ = 0;
};

}  // namespace hostkit
