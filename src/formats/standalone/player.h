// The audio thread's side of the program: one JACK period through the instance, with the
// program's start values, the editor's edits and the mapped MIDI messages as parameter changes
// at their frames. Set-up happens off the audio thread while the audio thread plays silence.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/standalone/edit_queue.h"
#include "heddle/core/error.h"
#include "heddle/plugin/instance.h"

namespace standalone {

// A short MIDI message at its frame in the period; longer ones are not kept.
struct MidiMessage {
  uint32_t frame = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

// Controller number `controller` moves parameter `parameter` over its whole range.
struct ControllerMapping {
  uint8_t controller = 0;
  uint32_t parameter = 0;
};

// The buffers of one period. A mono input is the same buffer in both channels.
struct Period {
  uint32_t frames = 0;
  std::array<float*, 2> in{};
  std::array<float*, 2> out{};
  std::span<const MidiMessage> midi;
};

class Player {
 public:
  // Edits beyond this many wait for the next period, so that they keep their own changes.
  static constexpr size_t kEditsPerPeriod = 64;

  // start_values go with the first period played, before anything else.
  Player(heddle::Instance& instance, EditQueue& edits, std::vector<Edit> start_values,
         std::vector<ControllerMapping> controllers);

  // Off the audio thread: the set-up a host makes for new settings (processing and
  // activation off, set-up, both on again), after which the audio thread plays again.
  heddle::Error Start(double sample_rate, uint32_t max_frames);
  // Off the audio thread: returns once the audio thread has left the instance; it plays
  // silence until the next Start.
  void Stop();

  // Off the audio thread, once stopped: what no period took yet (the start values, edits
  // still queued) goes to the instance in a block without audio, as a host flushes
  // parameters, so that the state holds it.
  void Flush();

  // Audio thread.
  void Process(const Period& period);

 private:
  // The start values with the first block, then the queued edits at the block's start.
  void AddChanges();
  void AddMidi(const MidiMessage& message);

  heddle::Instance& instance_;
  EditQueue& edits_;
  const std::vector<Edit> start_values_;
  const std::vector<ControllerMapping> controllers_;
  std::optional<uint32_t> program_parameter_;
  int32_t program_count_ = 0;
  bool running_ = false;  // the instance is set up and processing; the caller's thread's

  // The audio thread enters the instance only while busy_ is set and paused_ is not; Stop sets
  // paused_ and waits for busy_ to clear.
  std::atomic<bool> paused_{true};
  std::atomic<bool> busy_{false};
  uint32_t max_frames_ = 0;  // written only while paused
  bool started_ = false;     // the start values went out
};

}  // namespace standalone
