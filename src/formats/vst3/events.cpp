#include "formats/vst3/events.h"

#include <cmath>
#include <cstring>

namespace vst3::wrapper {

using heddle::midi::EventType;

uint8_t VelocityToMidi(float v) {
  // The product of a float and 127 is exact in double, so halves are seen as halves.
  const double scaled = std::round(static_cast<double>(v) * 127.0);
  if (!(scaled > 0)) return 0;
  if (scaled > 127) return 127;
  return static_cast<uint8_t>(scaled);
}

std::optional<heddle::midi::Event> ConvertEvent(const Event& e) {
  heddle::midi::Event out;
  switch (e.type) {
    case kNoteOnEvent:
      out = heddle::midi::NoteOn(static_cast<uint8_t>(e.noteOn.channel),
                                 static_cast<uint8_t>(e.noteOn.pitch),
                                 VelocityToMidi(e.noteOn.velocity));
      break;
    case kNoteOffEvent:
      out.type = EventType::kNoteOff;
      out.channel = static_cast<uint8_t>(e.noteOff.channel);
      out.data1 = static_cast<uint8_t>(e.noteOff.pitch);
      out.data2 = VelocityToMidi(e.noteOff.velocity);
      break;
    default:
      return std::nullopt;
  }
  out.offset = e.sampleOffset;
  return out;
}

Event OutputNoteRecord(int32_t sample_offset, const heddle::midi::Event& note) {
  Event r;
  std::memset(&r, 0, sizeof r);
  r.sampleOffset = sample_offset;
  const auto velocity = static_cast<float>(note.Velocity() / 127.0);
  if (note.type == EventType::kNoteOn) {
    r.type = kNoteOnEvent;
    r.noteOn.channel = note.channel;
    r.noteOn.pitch = note.Note();
    r.noteOn.velocity = velocity;
    r.noteOn.noteId = -1;
  } else {
    r.type = kNoteOffEvent;
    r.noteOff.channel = note.channel;
    r.noteOff.pitch = note.Note();
    r.noteOff.velocity = velocity;
    r.noteOff.noteId = -1;
  }
  return r;
}

}  // namespace vst3::wrapper
