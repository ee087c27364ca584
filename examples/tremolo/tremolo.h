// A stereo tremolo, the example plug-in on heddle: its gain follows a slow oscillator, free or
// locked to the host's tempo, and Spread delays the right channel for width.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "heddle/bus/configuration.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/processor.h"
#include "heddle/process/transport.h"

namespace tremolo {

// Parameter IDs, stable for ever: hosts save them in their projects.
enum Param : uint32_t { kRate, kDepth, kShape, kSync, kBeats, kSpread, kGain };

class Tremolo final : public heddle::Processor {
 public:
  Tremolo();

  heddle::Error Initialize(double sample_rate, int32_t max_block_size) override;
  void ProcessAudio(heddle::process::Context& ctx) override;
  heddle::Error SetActive(bool active) override;
  heddle::bus::Configuration* GetBuses() override { return &buses_; }
  heddle::param::Registry* GetParameters() override { return &parameters_; }
  // The delayed right channel sounds on for Spread after the input stops.
  int32_t GetTailSamples() override;
  bool UsesTransport() const override { return true; }

 private:
  double Value(Param p) const { return parameters_.Find(p)->GetPlain(); }
  // Cycles per sample now: the Rate, or with Sync the host's tempo over Beats.
  double Speed(const heddle::process::TransportInfo& t) const;

  heddle::param::Registry parameters_;
  heddle::bus::Configuration buses_ = heddle::bus::Stereo();
  std::atomic<double> sample_rate_{0};
  std::atomic<bool> reset_{false};
  // The audio thread's alone.
  double phase_ = 0;
  float gain_ = 1;
  std::vector<float> delay_;
  size_t write_ = 0;
};

}  // namespace tremolo
