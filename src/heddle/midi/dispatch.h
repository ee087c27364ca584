// Moving one block's events between the host's lists, the block and its sub-blocks.
#pragma once

#include <cstdint>
#include <cstring>

#include "heddle/midi/convert.h"
#include "heddle/midi/event_list.h"
#include "heddle/midi/queue.h"

namespace heddle::midi {

// Refills block_events with the block's convertible host events, in host order.
// fetch(index, record) copies host event `index` into the record and returns false when that
// fails; failed and unconvertible events are skipped, and so are events beyond the list's
// capacity.
template <typename Fetch>
void CollectInputEvents(EventList& block_events, int32_t count, Fetch&& fetch) {
  block_events.clear();
  for (int32_t i = 0; i < count; ++i) {
    HostEvent record;
    std::memset(&record, 0, sizeof record);
    if (!fetch(i, record)) continue;
    if (auto e = ConvertEvent(record)) block_events.Push(*e);
  }
}

// Refills the queue with the events of [start, end) of the block, offsets made relative to
// start. end must not exceed the block length; a negative start counts as 0, so events with
// negative offsets are never delivered.
void PublishInputEvents(const EventList& block_events, int32_t start, int32_t end,
                        EventQueue& queue);

// Drains the output queue after a processor call on the sub-block starting at `start`:
// every sendable note (OutputNoteFor) goes to send(const HostEvent&) in queue order, the rest
// are dropped. `drained` is the reusable copy, given the output queue's capacity at setup (a
// shorter one loses the events that do not fit); afterwards it and the output queue are empty.
template <typename Send>
void DrainOutputNotes(EventBuffer& buffer, EventList& drained, int32_t start, int32_t num_samples,
                      Send&& send) {
  drained.clear();
  buffer.AppendOutputEvents(drained);
  for (const Event& e : drained)
    if (auto record = OutputNoteFor(e, start, num_samples)) send(*record);
  drained.clear();
  buffer.ClearOutput();
}

}  // namespace heddle::midi
