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

std::string TypeSpecificPart(const Event& e) {
  switch (e.type) {
    case EventType::kNoteOff:
    case EventType::kNoteOn:
      return Format("ch:%d, note:%d, vel:%d, ", e.channel, e.data1, e.data2);
    case EventType::kPolyPressure:
      return Format("ch:%d, note:%d, pressure:%d, ", e.channel, e.data1, e.data2);
    case EventType::kControlChange:
      return Format("ch:%d, ctrl:%d, val:%d, ", e.channel, e.data1, e.data2);
    case EventType::kProgramChange:
      return Format("ch:%d, prog:%d, ", e.channel, e.data1);
    case EventType::kChannelPressure:
      return Format("ch:%d, pressure:%d, ", e.channel, e.data1);
    case EventType::kPitchBend:
      return Format("ch:%d, val:%d, ", e.channel, e.bend);
    case EventType::kSysEx:
      return Format("bytes:%d, ", e.sys_ex.size());
    default:
      return {};
  }
}

}  // namespace

std::string String(EventType type) {
  auto index = static_cast<size_t>(type);
  if (index < std::size(kTypeNames)) return kTypeNames[index];
  return Format("EventType(%d)", static_cast<uint8_t>(type));
}

uint8_t Event::Note() const {
  return static_cast<uint8_t>(type) <= 2 ? data1 : 0;
}

uint8_t Event::Velocity() const {
  return static_cast<uint8_t>(type) <= 1 ? data2 : 0;
}

void Event::ShiftOffset(int32_t delta) {
  int64_t shifted = int64_t{offset} + delta;
  offset = static_cast<int32_t>(std::clamp<int64_t>(shifted, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string Event::String() const {
  return midi::String(type) + "{" + TypeSpecificPart(*this) + Format("offset:%d}", offset);
}

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity) {
  Event e;
  e.type = EventType::kNoteOn;
  e.channel = channel;
  e.data1 = note;
  e.data2 = velocity;
  return e;
}

}  // namespace heddle::midi
