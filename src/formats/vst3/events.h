// Conversion between the host's event records and the framework's MIDI events.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/vst3/abi.h"
#include "heddle/midi/event.h"

namespace vst3::wrapper {

// Host velocity 0..1 to 0..127: rounded half away from zero; NaN and results not above 0
// give 0, results above 127 give 127.
uint8_t VelocityToMidi(float v);

// Note-on and note-off records become kNoteOn and kNoteOff; every other type gives nothing.
// Channel and pitch keep their low 8 bits; the offset is taken as it is.
std::optional<heddle::midi::Event> ConvertEvent(const Event& e);

// The record sent for one output note (kNoteOn or kNoteOff) at a block offset, every byte zero
// before the fields are set.
Event OutputNoteRecord(int32_t sample_offset, const heddle::midi::Event& note);

}  // namespace vst3::wrapper
