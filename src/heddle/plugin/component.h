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
  int32_t ProcessMode = 0;
  int32_t SymbolicSampleSize = 0;
  int32_t MaxSamplesPerBlock = 0;
  double SampleRate = 0;
};
}  // namespace process
namespace programs {
class factoryPrograms;
}

class componentWrapper;

class componentImpl {
 public:
  explicit componentImpl(std::unique_ptr<Processor> processor);
  ~componentImpl();

  Error Initialize(vst3::FUnknown* context);
  Error Terminate();
  Error SetIOMode(int32_t mode);

  Error SetupProcessing(const process::ProcessSetup* setup);
  Error SetActive(bool state);
  Error SetProcessing(bool state);
  Error Process(vst3::ProcessData* data);

  // Reports a host call to the processor's observer, if it has one.
  void observe(std::string_view method, int64_t a = 0, int64_t b = 0, int64_t c = 0,
               double f = 0) const {
    if (hostCallObserver) hostCallObserver->ObserveHostCall({method, {a, b, c}, f});
  }

  std::unique_ptr<Processor> processor;
  HostCallObserver* hostCallObserver = nullptr;
  AutomationParameterProcessor* automation = nullptr;
  std::unique_ptr<programs::factoryPrograms> programs;
  std::atomic<process::Context*> processCtx{nullptr};
  bus::Configuration* busConfig = nullptr;
  std::atomic<uint64_t> sampleRateBits{0};
  std::atomic<bool> processing{false};
  int32_t maxBlockSize = 8192;
  bool active = false;
  bool terminated = false;
  std::mutex mu;
  componentWrapper* wrapper = nullptr;

  // A replaced context is kept until the next replacement, since setup never
  // overlaps processing but a host may still be returning from its last block.
  std::unique_ptr<process::Context> currentCtx, retiredCtx;
  void publishContext(std::unique_ptr<process::Context> ctx);

  // Per-block scratch, sized at setup.
  std::vector<process::Channel> chunkInput, chunkOutput;
  std::vector<process::BusBuffers> chunkInputBuses, chunkOutputBuses;
  midi::EventList blockEvents, outputEvents;
  std::optional<bus::Info> noteOutputBus;
  // Cells that host callbacks write into.
  int32_t scratchOffset = 0;
  double scratchValue = 0;
  vst3::Event scratchEvent{};

 private:
  void prepareProcessContext(process::Context& ctx);
  void mapAudioBuffers(process::Context& ctx, const vst3::ProcessData& data);
  void collectInputEvents(vst3::IEventList* events);
  void collectParameterChanges(process::Context& ctx, vst3::IParameterChanges* changes);
  void processSampleAccurate(process::Context& ctx, vst3::IEventList* outputEvents);
  void applyParameterChanges(process::Context& ctx,
                             std::span<const process::ParameterChange> group);
  void processChunk(process::Context& ctx, int start, int end, vst3::IEventList* outputEvents);
  void sendOutputNotes(process::Context& ctx, int start, vst3::IEventList* outputEvents);
};

class componentWrapper {
 public:
  explicit componentWrapper(std::unique_ptr<componentImpl> c) : component(std::move(c)) {}

  std::unique_ptr<componentImpl> component;
  void* handle = nullptr;  // the interface-layer object
  uint64_t id = 0;
  vst3::IComponentHandler* componentHandler = nullptr;
  std::shared_mutex handlerMu;
};

uint64_t registerComponent(componentWrapper* wrapper);
componentWrapper* unregisterComponent(uint64_t id);
componentWrapper* getComponent(uint64_t id);

}  // namespace heddle
