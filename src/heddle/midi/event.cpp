/*
 * Reads and shifts event fields; the accessors compare enum values, so they depend on kNoteOff,
 * kNoteOn and kPolyPressure staying first and in that order in EventType.
 */
#include "heddle/midi/event.h"

#include <algorithm>
#include <limits>

namespace heddle::midi {

uint8_t Event::Note() const {
  return type <= EventType::kPolyPressure ? data1 : 0;
}

uint8_t Event::Velocity() const {
  return type <= EventType::kNoteOn ? data2 : 0;
}

void Event::ShiftOffset(int32_t delta) {
  // The 64-bit sum cannot overflow, so the clamp sees the true value.
  int64_t shifted = int64_t{offset} + delta;
  offset = static_cast<int32_t>(std::clamp<int64_t>(shifted, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

Event NoteOn(uint8_t channel, uint8_t note, uint8_t velocity) {
  Event e;
  e.type = EventType::kNoteOn;
  e.channel = channel;
  e.data1 = note;
  e.data2 = velocity;
  return e;
}

}  // namespace heddle::midi
