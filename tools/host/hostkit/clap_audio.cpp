/*
 * Owns the stereo buffers and port records for a CLAP process call and refills the process record
 * before each block. The caller fills the inputs, calls Process with at most max_frames frames,
 * then reads the outputs.
 */
#include "hostkit/clap_audio.h"

namespace hostkit {

ClapAudio::ClapAudio(uint32_t max_frames) {
  for (int c = 0; c < 2; ++c) {
    in_[c].assign(max_frames, 0.0f);
    out_[c].assign(max_frames, 0.0f);
    in_ptrs_[c] = in_[c].data();
    out_ptrs_[c] = out_[c].data();
  }
  in_port_ = {in_ptrs_, nullptr, 2, 0, 0};
  out_port_ = {out_ptrs_, nullptr, 2, 0, 0};
}

clap::clap_process_status ClapAudio::Process(const clap::clap_plugin* plugin, uint32_t frames,
                                             const ClapInputEvents* events, ClapOutputEvents* out) {
  out_port_.constant_mask = 0x3;
  process_.steady_time = steady_time_;
  process_.frames_count = frames;
  process_.audio_inputs = &in_port_;
  process_.audio_outputs = &out_port_;
  process_.audio_inputs_count = 1;
  process_.audio_outputs_count = 1;
  process_.in_events = (events ? events : &empty_)->List();
  process_.out_events = (out ? out : &dropped_)->List();
  // The record already holds this block's start time; the advance applies to the next one.
  steady_time_ += frames;
  return plugin->process(plugin, &process_);
}

}  // namespace hostkit
