// One plug-in instance as any format drives it: the processor with its factory programs, the
// published process context, activation and the processing flag, the sample-accurate block
// path, state as bytes and the controller's parameter setter. Setup, activation, state and
// controller calls come from the host's main thread; the block path runs on the audio thread,
// where nothing takes a lock or allocates.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/editor/context.h"
#include "heddle/midi/event_list.h"
#include "heddle/plugin/export.h"
#include "heddle/plugin/host_notifier.h"
#include "heddle/plugin/processor.h"
#include "heddle/process/context.h"

namespace heddle {

namespace programs {
class FactoryPrograms;
}

// Where a block's results other than audio go, in the order they happen.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  // Each parameter change just before it is applied.
  virtual void ParameterChange(const process::ParameterChange& change) = 0;
  // Each note the processor queued that may be sent, at its offset in the block.
  virtual void OutputNote(int32_t sample_offset, const midi::Event& note) = 0;
};

class Instance : public std::enable_shared_from_this<Instance> {
 public:
  // Until the host sets up processing.
  static constexpr double kInitialSampleRate = 48000;
  static constexpr int32_t kInitialBlockSize = 8192;

  // Fails when the processor offers an invalid factory program list. Without a notifier the
  // instance tells the host nothing.
  static Result<std::shared_ptr<Instance>> Create(std::unique_ptr<Processor> processor,
                                                  std::unique_ptr<HostNotifier> host = nullptr);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  Processor& GetProcessor() const { return *processor_; }
  HostNotifier& Host() const { return *host_; }
  // Null for an unknown ID or a processor without parameters.
  param::Parameter* FindParameter(uint32_t id) const;
  // Null until Initialize (or SetupProcessing) took the processor's buses.
  bus::Configuration* Buses() const { return buses_; }
  // What the host is told about buses: Buses(), and before they are taken the processor's
  // own configuration; null when neither exists.
  bus::Configuration* DeclaredBuses() const { return buses_ ? buses_ : processor_->GetBuses(); }
  // Null without factory programs.
  programs::FactoryPrograms* Programs() const { return programs_.get(); }

  // The processor at kInitialSampleRate and the current block size; takes its buses.
  Error Initialize();
  // Calls the processor's Terminate until it succeeds once.
  Error Terminate();
  // Initializes the processor again and publishes a new process context.
  Error SetupProcessing(double sample_rate, int32_t max_samples_per_block);
  Error SetActive(bool active);
  Error SetProcessing(bool processing);
  // On the audio thread between blocks, while active: the processor is deactivated and
  // activated again, so that it clears what it holds. Takes no lock.
  void Reset();
  bool Processing() const { return processing_.load(); }

  // One host block on the audio thread: BeginBlock, then the format hands over what the host
  // gave (transport, buffers, parameter changes, events), then RunBlock.
  void BeginBlock(int32_t num_samples);
  // All fields clear at the start of a block.
  process::TransportInfo& Transport() { return block_->transport; }
  // The host's channel pointers for audio bus `index` of a direction. A bus that is
  // inactive, has another channel count or lacks a channel contributes nothing.
  void MapAudioBus(bus::Direction direction, size_t index, int32_t num_channels,
                   float* const* channels);
  void AddParameterChange(uint32_t id, double value, int32_t sample_offset) {
    block_->AddParameterChange(id, value, sample_offset);
  }
  // Events beyond the block's room are dropped.
  void AddInputEvent(const midi::Event& event) { block_events_.Push(event); }
  void RunBlock(BlockSink& sink);

  // The state blob: parameter values and, when the processor has one, its custom chunk.
  Result<std::vector<uint8_t>> GetState() const;
  // Drops a pending program choice and tells the host when the latency changed.
  Error SetState(std::span<const uint8_t> bytes);
  // The controller's setter: program selection for the program parameter, else the value
  // clamped; "invalid argument" for an unknown parameter, non-finite values ignored. A program
  // applied at once is reported at once.
  Error SetParamNormalized(uint32_t id, double value);
  // On the controller's thread: tells the host of new parameter values when a program was
  // applied since the last call, also by the audio thread, which must not call the host.
  void ReportAppliedPrograms();

  // The editor make builds over this instance, or null. Its context reaches this instance's
  // parameters and dirty mark weakly, so a context kept past the instance answers as for no
  // instance; resizing and timers are the format's.
  std::unique_ptr<editor::EditorView> CreateEditor(EditorFactory make, editor::ResizeFunc resize,
                                                   editor::StartTimerFunc start_timer);

 private:
  class SubBlock;

  Instance(std::unique_ptr<Processor> processor, std::unique_ptr<HostNotifier> host);

  void PublishContext(std::unique_ptr<process::Context> context);
  void ReserveBlockRoom(process::Context& context);
  void ProcessSampleAccurate(BlockSink& sink);
  void ApplyParameterChanges(std::span<const process::ParameterChange> group);
  void ProcessChunk(int start, int end, BlockSink& sink);
  void SendOutputNotes(int start, BlockSink& sink);

  std::unique_ptr<Processor> processor_;
  std::unique_ptr<HostNotifier> host_;
  std::unique_ptr<programs::FactoryPrograms> programs_;
  bus::Configuration* buses_ = nullptr;
  std::atomic<uint64_t> sample_rate_bits_{0};
  std::atomic<bool> processing_{false};
  int32_t max_block_size_ = kInitialBlockSize;
  bool terminated_ = false;
  std::mutex mu_;  // setup, activation and termination

  // A replaced context is kept until the next replacement, since setup never overlaps
  // processing but a host may still be returning from its last block.
  std::atomic<process::Context*> context_{nullptr};
  std::unique_ptr<process::Context> current_context_, retired_context_;

  // The audio thread's block: its context, loaded once per block, and scratch sized at setup.
  process::Context* block_ = nullptr;
  std::vector<process::Channel> chunk_input_, chunk_output_;
  std::vector<process::BusBuffers> chunk_input_buses_, chunk_output_buses_;
  midi::EventList block_events_, output_events_;
  std::optional<bus::Info> note_output_bus_;
};

}  // namespace heddle
