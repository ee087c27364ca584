#include "heddle/midi/event.h"

#include <algorithm>
#include <limits>

#include "heddle/core/format.h"

namespace heddle::midi {

namespace {

constexpr const char* kTypeNames[] = {
    "NoteOff",       "NoteOn",          "PolyPressure", "ControlChange",
    "ProgramChange", "ChannelPressure", "PitchBend",    "SysEx",
    "Clock",         "Start",           "Stop",         "Continue",
    "Reset",         "ActiveSensing",
};

std::string typeSpecificPart(const Event& e) {
  switch (e.Type) {
    case EventType::NoteOff:
    case EventType::NoteOn:
      return format("ch:%d, note:%d, vel:%d, ", e.Channel, e.Data1, e.Data2);
    case EventType::PolyPressure:
      return format("ch:%d, note:%d, pressure:%d, ", e.Channel, e.Data1, e.Data2);
    case EventType::ControlChange:
      return format("ch:%d, ctrl:%d, val:%d, ", e.Channel, e.Data1, e.Data2);
    case EventType::ProgramChange:
      return format("ch:%d, prog:%d, ", e.Channel, e.Data1);
    case EventType::ChannelPressure:
      return format("ch:%d, pressure:%d, ", e.Channel, e.Data1);
    case EventType::PitchBend:
      return format("ch:%d, val:%d, ", e.Channel, e.Bend);
    case EventType::SysEx:
      return format("bytes:%d, ", e.SysEx.size());
    default:
      return {};
  }
}

}  // namespace

std::string String(EventType type) {
  auto index = static_cast<size_t>(type);
  if (index < std::size(kTypeNames)) return kTypeNames[index];
  return format("EventType(%d)", static_cast<uint8_t>(type));
}

uint8_t Event::Note() const {
  return static_cast<uint8_t>(Type) <= 2 ? Data1 : 0;
}

uint8_t Event::Velocity() const {
  return static_cast<uint8_t>(Type) <= 1 ? Data2 : 0;
}

void Event::ShiftOffset(int32_t delta) {
  int64_t shifted = int64_t{Offset} + delta;
  Offset = static_cast<int32_t>(std::clamp<int64_t>(shifted, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string Event::String() const {
  return midi::String(Type) + "{" + typeSpecificPart(*this) + format("offset:%d}", Offset);
}

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity) {
  Event e;
  e.Type = EventType::NoteOn;
  e.Channel = channel;
  e.Data1 = note;
  e.Data2 = velocity;
  return e;
}

}  // namespace heddle::midi
