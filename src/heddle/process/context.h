// What a processor sees of one (sub-)block: channel slices over the host's buffers,
// the transport, the parameter changes of the block and the event queues.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "heddle/bus/configuration.h"
#include "heddle/midi/event_list.h"
#include "heddle/midi/queue.h"
#include "heddle/param/registry.h"
#include "heddle/process/transport.h"

namespace heddle::process {

using Channel = std::span<float>;

struct ParameterChange {
  uint32_t param_id = 0;
  double value = 0;
  int sample_offset = 0;
};

struct BusBuffers {
  std::span<Channel> channels;  // empty when the bus is inactive or was not delivered
  const bus::Info* bus_info = nullptr;
};

class Context;

struct MultiBusContext {
  Context* context = nullptr;
  std::vector<BusBuffers> input_buses, output_buses;
  bus::Configuration* bus_config = nullptr;
  // Each view's copy of its bus, sharing the live activation flag.
  std::vector<bus::Info> input_infos, output_infos;
};

// Change arrays hold at least this many entries and at most kMaxChangeCapacity.
inline constexpr int kMinChangeCapacity = 128;
inline constexpr int kMaxChangeCapacity = 16384;
inline constexpr int kInitialChangeCapacity = 8192;

class Context {
 public:
  // change_capacity caps the change array (the instance's first context uses 8192).
  Context(int32_t max_block_size, param::Registry* params,
          int change_capacity = kMaxChangeCapacity);

  std::vector<Channel> input;
  std::vector<Channel> output;
  double sample_rate = 0;
  MultiBusContext* buses = nullptr;
  TransportInfo transport;

  int NumSamples() const;
  void SetNumSamples(int n);

  void AddParameterChange(uint32_t id, double value, int sample_offset);
  std::span<const ParameterChange> GetParameterChanges() const {
    return {param_changes_.data(), static_cast<size_t>(change_count_)};
  }
  bool HasParameterChanges() const { return change_count_ > 0; }
  void ResetParameterChanges() { change_count_ = coalesced_count_ = dropped_count_ = 0; }
  void SortParameterChanges();
  int CoalescedParameterChanges() const { return coalesced_count_; }
  int DroppedParameterChanges() const { return dropped_count_; }
  size_t ParameterChangeCapacity() const { return param_changes_.size(); }

  // Writes silence into every output channel.
  void Clear();

  bool AddInputEvent(const midi::Event& e) { return event_buffer_->AddInputEvent(e); }
  void ClearInputEvents() { event_buffer_->ClearInput(); }
  void ClearOutputEvents() { event_buffer_->ClearOutput(); }
  void ClearAllEvents() { event_buffer_->ClearAll(); }
  bool AppendOutputEvents(midi::EventList& dst) const {
    return event_buffer_->AppendOutputEvents(dst);
  }
  bool AddOutputEvent(const midi::Event& e) { return event_buffer_->AddOutputEvent(e); }
  void ReserveOutputEvents(size_t n) { event_buffer_->ReserveOutputEvents(n); }
  // The events of this (sub-)block, offsets relative to its start.
  bool AppendInputEvents(midi::EventList& dst) const {
    return event_buffer_->AppendInputEvents(dst);
  }
  midi::EventBuffer& Events() { return *event_buffer_; }

  param::Registry* Params() const { return params_; }

  // Scratch owned by the pipeline.
  std::unique_ptr<MultiBusContext> multi_bus;
  std::vector<float> work_buffer, temp_buffer;
  std::vector<float> sample_in, sample_out;
  midi::EventList event_scratch{64}, dispatch_scratch{64};

 private:
  int num_samples_ = 0;
  bool has_num_samples_ = false;
  param::Registry* params_;
  std::vector<ParameterChange> param_changes_, sort_scratch_;
  int change_count_ = 0;
  int coalesced_count_ = 0;
  int dropped_count_ = 0;
  std::unique_ptr<midi::EventBuffer> event_buffer_;
};

}  // namespace heddle::process
