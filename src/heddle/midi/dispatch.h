// Moving one block's events between the block and its sub-blocks.
#pragma once

#include <cstdint>
#include <optional>

#include "heddle/midi/event.h"
#include "heddle/midi/event_list.h"
#include "heddle/midi/queue.h"

namespace heddle::midi {

// Refills the queue with the events of [start, end) of the block, offsets made relative to
// start. end must not exceed the block length; a negative start counts as 0, so events with
// negative offsets are never delivered.
void PublishInputEvents(const EventList& block_events, int32_t start, int32_t end,
                        EventQueue& queue);

// The block offset at which a queued output event of the sub-block starting at `start` with
// `num_samples` samples may be sent, or nothing when it must be dropped: not a kNoteOn or
// kNoteOff, offset outside the sub-block, note or velocity above 127, or channel above 15.
std::optional<int32_t> SendableNoteOffset(const Event& e, int32_t start, int32_t num_samples);

// Drains the output queue after a processor call on the sub-block starting at `start`:
// every sendable note goes to send(block_offset, event) in queue order, the rest are
// dropped. `drained` is the reusable copy, given the output queue's capacity at setup (a
// shorter one loses the events that do not fit); afterwards it and the output queue are empty.
template <typename Send>
void DrainOutputNotes(EventBuffer& buffer, EventList& drained, int32_t start, int32_t num_samples,
                      Send&& send) {
  drained.clear();
  buffer.AppendOutputEvents(drained);
  for (const Event& e : drained)
    if (auto offset = SendableNoteOffset(e, start, num_samples)) send(*offset, e);
  drained.clear();
  buffer.ClearOutput();
}

}  // namespace heddle::midi
