// Note events as small MIDI-style records, as the processor sees them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace heddle::midi {

enum class EventType : uint8_t {
  NoteOff = 0,
  NoteOn = 1,
  PolyPressure = 2,
  ControlChange = 3,
  ProgramChange = 4,
  ChannelPressure = 5,
  PitchBend = 6,
  SysEx = 7,
  Clock = 8,
  Start = 9,
  Stop = 10,
  Continue = 11,
  Reset = 12,
  ActiveSensing = 13,
};

// The type's name, or "EventType(n)" for values without one.
std::string String(EventType type);

struct Event {
  // Borrowed bytes: whoever queues a system-exclusive event keeps them alive while it is
  // queued. A view keeps events trivially copyable, so queueing never allocates.
  std::span<const uint8_t> SysEx;
  int32_t Offset = 0;
  int16_t Bend = 0;
  EventType Type = EventType::NoteOff;
  uint8_t Channel = 0;
  uint8_t Data1 = 0;
  uint8_t Data2 = 0;

  uint8_t Note() const;
  uint8_t Velocity() const;
  // Saturates at the int32 range instead of wrapping.
  void ShiftOffset(int32_t delta);
  std::string String() const;
};

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity);

}  // namespace heddle::midi
