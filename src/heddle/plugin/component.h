// One plug-in instance inside the framework, and its registered wrapper.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/midi/event_list.h"
#include "heddle/plugin/processor.h"
#include "heddle/process/context.h"
#include "vst3/abi.h"

namespace heddle {

namespace process {
struct ProcessSetup {
  int32_t process_mode = 0;
  int32_t symbolic_sample_size = 0;
  int32_t max_samples_per_block = 0;
  double sample_rate = 0;
};
}  // namespace process
namespace programs {
class FactoryPrograms;
}

class componentWrapper;

// Holds the processor, the context its blocks run with and the per-block scratch. The constructor
// needs a non-null processor, since it asks it for the parameters at once.
class ComponentImpl {
 public:
  explicit ComponentImpl(std::unique_ptr<Processor> processor);
  // Defined in component.cpp, where FactoryPrograms is a complete type, as its unique_ptr needs
  // for deletion.
  ~ComponentImpl();

  Error Initialize(vst3::FUnknown* context);
  Error Terminate();
  Error SetIOMode(int32_t mode);

  Error SetupProcessing(const process::ProcessSetup* setup);
  Error SetActive(bool state);
  Error SetProcessing(bool state);
  Error Process(vst3::ProcessData* data);

  // Reports a host call to the processor's observer, if it has one.
  void Observe(std::string_view method, int64_t a = 0, int64_t b = 0, int64_t c = 0,
               double f = 0) const {
    if (host_call_observer) host_call_observer->ObserveHostCall({method, {a, b, c}, f});
  }

  std::unique_ptr<Processor> processor;
  // This and automation point into the processor object itself, so they are valid only as long as
  // processor holds it.
  HostCallObserver* host_call_observer = nullptr;
  AutomationParameterProcessor* automation = nullptr;
  std::unique_ptr<programs::FactoryPrograms> programs;
  // Non-owning view of the context in current_ctx, first set by the constructor.
  std::atomic<process::Context*> process_ctx{nullptr};
  // Null at first; Initialize fills it from the processor once that has initialized. Not owned
  // here.
  bus::Configuration* bus_config = nullptr;
  std::atomic<uint64_t> sample_rate_bits{0};
  std::atomic<bool> processing{false};
  // Sizes the first context and the processor's first initialization, before the host has named a
  // block size.
  int32_t max_block_size = 8192;
  bool active = false;
  // Makes a repeated Terminate succeed without reaching the processor again.
  bool terminated = false;
  std::mutex mu;
  componentWrapper* wrapper = nullptr;

  // A replaced context is kept until the next replacement, since setup never
  // overlaps processing but a host may still be returning from its last block.
  std::unique_ptr<process::Context> current_ctx, retired_ctx;
  void PublishContext(std::unique_ptr<process::Context> ctx);

  // Per-block scratch, sized at setup.
  std::vector<process::Channel> chunk_input, chunk_output;
  std::vector<process::BusBuffers> chunk_input_buses, chunk_output_buses;
  midi::EventList block_events, output_events;
  std::optional<bus::Info> note_output_bus;
  // Cells that host callbacks write into.
  int32_t scratch_offset = 0;
  double scratch_value = 0;
  vst3::Event scratch_event{};

 private:
  void PrepareProcessContext(process::Context& ctx);
  void MapAudioBuffers(process::Context& ctx, const vst3::ProcessData& data);
  void CollectInputEvents(vst3::IEventList* events);
  void CollectParameterChanges(process::Context& ctx, vst3::IParameterChanges* changes);
  void ProcessSampleAccurate(process::Context& ctx, vst3::IEventList* output_events);
  void ApplyParameterChanges(process::Context& ctx,
                             std::span<const process::ParameterChange> group);
  void ProcessChunk(process::Context& ctx, int start, int end, vst3::IEventList* output_events);
  void SendOutputNotes(process::Context& ctx, int start, vst3::IEventList* output_events);
};

class componentWrapper {
 public:
  explicit componentWrapper(std::unique_ptr<ComponentImpl> c) : component(std::move(c)) {}

  std::unique_ptr<ComponentImpl> component;
  void* handle = nullptr;  // the interface-layer object
  // 0 until RegisterComponent sets it; the registry never issues 0, so that value finds nothing.
  uint64_t id = 0;
  vst3::IComponentHandler* component_handler = nullptr;
  std::shared_mutex handler_mu;
};

uint64_t RegisterComponent(componentWrapper* wrapper);
// Empties the slot and returns the wrapper without deleting it. A second call with the same id
// returns null, so at most one caller gets it to dispose of.
componentWrapper* UnregisterComponent(uint64_t id);
// Takes no lock; null means an unknown or removed id. The pointer does not keep the wrapper alive.
componentWrapper* GetComponent(uint64_t id);

}  // namespace heddle
