// The data of one random process call, with the buffers and host lists it points at: block
// length, bus layout, input signal, parameter changes, events and transport.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/stress/dice.h"
#include "formats/vst3/abi.h"
#include "hostkit/event_list.h"
#include "hostkit/parameter_changes.h"

namespace cli::stress {

class RandomBlock {
 public:
  // The channels of each bus passed; a bus may claim fewer.
  static constexpr int kMaxChannels = 3;
  // Output samples are preset to this; a call that must not touch the output leaves it.
  static constexpr float kUntouched = 0.3125f;

  // Sized once for the longest block sent.
  RandomBlock();
  RandomBlock(const RandomBlock&) = delete;
  RandomBlock& operator=(const RandomBlock&) = delete;

  // Makes up the next call for an instance set up for blocks of at most `max_block` frames.
  void Make(Dice& dice, int32_t max_block);

  vst3::ProcessData& Data() { return data_; }
  // "stereo", "no input bus", ...
  const std::string& Layout() const { return layout_; }
  // The frames the plug-in may process: none for a negative sample count.
  int32_t Frames() const { return negative_ ? 0 : frames_; }
  double Amplitude() const { return amplitude_; }
  // The call hands the plug-in parameter changes.
  bool Automated() const;
  // Every host list has back the references the plug-in took.
  bool ListsBalanced() const;
  // The output channels' buffers; null where the layout passes none.
  std::span<float* const> Outputs() const { return out_ptrs_; }

 private:
  void LayOut(Dice& dice);
  void PickLayout(Dice& dice);
  void FillInput(Dice& dice);
  void FillAutomation(Dice& dice);
  void FillEvents(Dice& dice);
  void AttachLists(Dice& dice);
  void MoveTransport(Dice& dice);

  std::vector<float> audio_;
  hostkit::ParameterChanges changes_;
  hostkit::EventList events_, out_events_;
  vst3::ProcessContext transport_{};

  int32_t frames_ = 0;
  bool negative_ = false;
  double amplitude_ = 0;
  std::string layout_;
  float* in_ptrs_[kMaxChannels] = {};
  float* out_ptrs_[kMaxChannels] = {};
  vst3::AudioBusBuffers in_bus_[2]{}, out_bus_[2]{};
  vst3::ProcessData data_{};
};

}  // namespace cli::stress
