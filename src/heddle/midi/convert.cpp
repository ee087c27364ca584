/*
 * Converts notes both ways between the host's records and the framework's events. Input goes
 * through ConvertEvent, which scales the velocity with VelocityToMidi. Output goes through
 * OutputNoteFor, which filters the event, moves its offset from the sub-block to the whole block
 * and leaves filling the record to OutputNoteRecord.
 */
#include "heddle/midi/convert.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace heddle::midi {

uint8_t VelocityToMidi(float v) {
  // The product of a float and 127 is exact in double, so halves are seen as halves.
  double scaled = std::round(static_cast<double>(v) * 127.0);
  // The negated comparison also catches NaN, which would otherwise reach the cast; 0.5 scales to
  // 63.5 and rounds to 64.
  if (!(scaled > 0)) return 0;
  if (scaled > 127) return 127;
  return static_cast<uint8_t>(scaled);
}

std::optional<Event> ConvertEvent(const HostEvent& e) {
  Event out;
  switch (e.type) {
    case kHostNoteOnEvent:
      out = NewNoteOn(static_cast<uint8_t>(e.noteOn.channel), static_cast<uint8_t>(e.noteOn.pitch),
                      VelocityToMidi(e.noteOn.velocity));
      break;
    case kHostNoteOffEvent:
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

HostEvent OutputNoteRecord(int32_t sample_offset, int16_t channel, int16_t pitch, int32_t velocity,
                           bool note_on) {
  HostEvent r;
  // Also clears padding and the fields not set below, so no stale stack bytes reach the host.
  std::memset(&r, 0, sizeof r);
  r.sampleOffset = sample_offset;
  // Velocity 64 becomes about 0.504, which VelocityToMidi turns back into 64.
  auto scaled = static_cast<float>(velocity / 127.0);
  if (note_on) {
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

std::optional<HostEvent> OutputNoteFor(const Event& e, int32_t start, int32_t num_samples) {
  bool is_note = e.type == EventType::kNoteOn || e.type == EventType::kNoteOff;
  if (!is_note || e.offset < 0 || e.offset >= num_samples || e.Note() > 127 || e.Velocity() > 127 ||
      e.channel > 15)
    return std::nullopt;
  // Summed in 64 bits so that a large start cannot overflow before the range check.
  int64_t sample_offset = int64_t{start} + e.offset;
  if (sample_offset < 0 || sample_offset > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return OutputNoteRecord(static_cast<int32_t>(sample_offset), e.channel, e.Note(), e.Velocity(),
                          e.type == EventType::kNoteOn);
}

}  // namespace heddle::midi
