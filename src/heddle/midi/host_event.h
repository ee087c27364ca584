// The host's 48-byte event record, as the framework reads and writes it.
#pragma once

#include "vst3/abi.h"

namespace heddle::midi {

using HostEvent = vst3::Event;
inline constexpr uint16_t kHostNoteOnEvent = vst3::kNoteOnEvent;
inline constexpr uint16_t kHostNoteOffEvent = vst3::kNoteOffEvent;

}  // namespace heddle::midi
