// Note events as small MIDI-style records, as the processor sees them.
#pragma once

#include <cstdint>
#include <span>

namespace heddle::midi {

enum class EventType : uint8_t {
  kNoteOff = 0,
  kNoteOn = 1,
  kPolyPressure = 2,
  kControlChange = 3,
  kProgramChange = 4,
  kChannelPressure = 5,
  kPitchBend = 6,
  kSysEx = 7,
  kClock = 8,
  kStart = 9,
  kStop = 10,
  kContinue = 11,
  kReset = 12,
  kActiveSensing = 13,
};

struct Event {
  // Borrowed bytes: whoever queues a system-exclusive event keeps them alive while it is
  // queued. A view keeps events trivially copyable, so queueing never allocates.
  std::span<const uint8_t> sys_ex;
  int32_t offset = 0;
  int16_t bend = 0;
  EventType type = EventType::kNoteOff;
  uint8_t channel = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;

  uint8_t Note() const;
  uint8_t Velocity() const;
  // Saturates at the int32 range instead of wrapping.
  void ShiftOffset(int32_t delta);
};

// A note-on at offset 0.
Event NoteOn(uint8_t channel, uint8_t note, uint8_t velocity);

}  // namespace heddle::midi
