// Conversion between the host's event records and the framework's events.
#pragma once

#include <cstdint>
#include <optional>

#include "heddle/midi/event.h"
#include "heddle/midi/host_event.h"

namespace heddle::midi {

// Host velocity 0..1 to 0..127: rounded half away from zero; NaN and results not above 0
// give 0, results above 127 give 127.
uint8_t VelocityToMidi(float v);

// Note-on and note-off records become kNoteOn and kNoteOff; every other type gives nothing.
// Channel and pitch keep their low 8 bits; the offset is taken as it is.
std::optional<Event> ConvertEvent(const HostEvent& e);

// The record sent for one output note, every byte zero before the fields are set.
HostEvent OutputNoteRecord(int32_t sample_offset, int16_t channel, int16_t pitch, int32_t velocity,
                           bool note_on);

// The record for a queued output event of the sub-block starting at `start` with
// `num_samples` samples, or nothing when it must be dropped: not a kNoteOn or kNoteOff, offset
// outside the sub-block, note or velocity above 127, or channel above 15.
std::optional<HostEvent> OutputNoteFor(const Event& e, int32_t start, int32_t num_samples);

}  // namespace heddle::midi
