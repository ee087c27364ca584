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
  uint32_t ParamID = 0;
  double Value = 0;
  int SampleOffset = 0;
};

struct BusBuffers {
  std::span<Channel> Channels;  // empty when the bus is inactive or was not delivered
  const bus::Info* BusInfo = nullptr;
};

class Context;

struct MultiBusContext {
  Context* context = nullptr;
  std::vector<BusBuffers> InputBuses, OutputBuses;
  bus::Configuration* BusConfig = nullptr;
  // Each view's copy of its bus, sharing the live activation flag.
  std::vector<bus::Info> inputInfos, outputInfos;
};

// Change arrays hold at least this many entries and at most kMaxChangeCapacity.
inline constexpr int kMinChangeCapacity = 128;
inline constexpr int kMaxChangeCapacity = 16384;
inline constexpr int kInitialChangeCapacity = 8192;

class Context {
 public:
  // changeCapacity caps the change array (the instance's first context uses 8192).
  Context(int32_t maxBlockSize, param::Registry* params, int changeCapacity = kMaxChangeCapacity);

  std::vector<Channel> Input;
  std::vector<Channel> Output;
  double SampleRate = 0;
  MultiBusContext* Buses = nullptr;
  TransportInfo Transport;

  int NumSamples() const;
  void SetNumSamples(int n);

  void AddParameterChange(uint32_t id, double value, int sampleOffset);
  std::span<const ParameterChange> GetParameterChanges() const {
    return {paramChanges.data(), static_cast<size_t>(changeCount)};
  }
  bool HasParameterChanges() const { return changeCount > 0; }
  void ResetParameterChanges() { changeCount = coalescedCount = droppedCount = 0; }
  void SortParameterChanges();
  void ApplyParameterChange(const ParameterChange& change) const;
  int CoalescedParameterChanges() const { return coalescedCount; }
  int DroppedParameterChanges() const { return droppedCount; }
  size_t ParameterChangeCapacity() const { return paramChanges.size(); }

  // Writes silence into every output channel.
  void Clear();

  bool AddInputEvent(const midi::Event& e) { return eventBuffer->AddInputEvent(e); }
  void ClearInputEvents() { eventBuffer->ClearInput(); }
  void ClearOutputEvents() { eventBuffer->ClearOutput(); }
  void ClearAllEvents() { eventBuffer->ClearAll(); }
  bool AppendOutputEvents(midi::EventList& dst) const {
    return eventBuffer->AppendOutputEvents(dst);
  }
  bool AddOutputEvent(const midi::Event& e) { return eventBuffer->AddOutputEvent(e); }
  void ReserveOutputEvents(size_t n) { eventBuffer->ReserveOutputEvents(n); }
  // The events of this (sub-)block, offsets relative to its start.
  bool AppendInputEvents(midi::EventList& dst) const { return eventBuffer->AppendInputEvents(dst); }
  midi::EventBuffer& Events() { return *eventBuffer; }

  param::Registry* Params() const { return params; }

  // Scratch owned by the pipeline.
  std::unique_ptr<MultiBusContext> multiBus;
  std::vector<float> workBuffer, tempBuffer;
  std::vector<float> sampleIn, sampleOut;
  midi::EventList eventScratch{64}, dispatchScratch{64};

 private:
  int numSamples = 0;
  bool hasNumSamples = false;
  param::Registry* params;
  std::vector<ParameterChange> paramChanges, sortScratch;
  int changeCount = 0;
  int coalescedCount = 0;
  int droppedCount = 0;
  std::unique_ptr<midi::EventBuffer> eventBuffer;
};

}  // namespace heddle::process
