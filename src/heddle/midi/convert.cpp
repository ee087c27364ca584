#include "heddle/midi/convert.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace heddle::midi {

uint8_t velocityToMIDI(float v) {
  // The product of a float and 127 is exact in double, so halves are seen as halves.
  double scaled = std::round(static_cast<double>(v) * 127.0);
  if (!(scaled > 0)) return 0;
  if (scaled > 127) return 127;
  return static_cast<uint8_t>(scaled);
}

std::optional<Event> convertEvent(const HostEvent& e) {
  Event out;
  switch (e.type) {
    case kHostNoteOnEvent:
      out = NewNoteOn(static_cast<uint8_t>(e.noteOn.channel), static_cast<uint8_t>(e.noteOn.pitch),
                      velocityToMIDI(e.noteOn.velocity));
      break;
    case kHostNoteOffEvent:
      out.Type = EventType::NoteOff;
      out.Channel = static_cast<uint8_t>(e.noteOff.channel);
      out.Data1 = static_cast<uint8_t>(e.noteOff.pitch);
      out.Data2 = velocityToMIDI(e.noteOff.velocity);
      break;
    default:
      return std::nullopt;
  }
  out.Offset = e.sampleOffset;
  return out;
}

HostEvent outputNoteRecord(int32_t sampleOffset, int16_t channel, int16_t pitch, int32_t velocity,
                           bool noteOn) {
  HostEvent r;
  std::memset(&r, 0, sizeof r);
  r.sampleOffset = sampleOffset;
  auto scaled = static_cast<float>(velocity / 127.0);
  if (noteOn) {
    r.type = kHostNoteOnEvent;
    r.noteOn.channel = channel;
    r.noteOn.pitch = pitch;
    r.noteOn.velocity = scaled;
    r.noteOn.noteId = -1;
  } else {
    r.type = kHostNoteOffEvent;
    r.noteOff.channel = channel;
    r.noteOff.pitch = pitch;
    r.noteOff.velocity = scaled;
    r.noteOff.noteId = -1;
  }
  return r;
}

std::optional<HostEvent> outputNoteFor(const Event& e, int32_t start, int32_t numSamples) {
  bool isNote = e.Type == EventType::NoteOn || e.Type == EventType::NoteOff;
  if (!isNote || e.Offset < 0 || e.Offset >= numSamples || e.Note() > 127 || e.Velocity() > 127 ||
      e.Channel > 15)
    return std::nullopt;
  int64_t sampleOffset = int64_t{start} + e.Offset;
  if (sampleOffset < 0 || sampleOffset > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return outputNoteRecord(static_cast<int32_t>(sampleOffset), e.Channel, e.Note(), e.Velocity(),
                          e.Type == EventType::NoteOn);
}

}  // namespace heddle::midi
