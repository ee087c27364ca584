/*
 * Shifts event offsets between block time and sub-block time: the start is subtracted on input and
 * added back on output. With start 64, block offset 100 is queued as 36, and an output event at 36
 * is sent at 100.
 */
#include "heddle/midi/dispatch.h"

#include <algorithm>
#include <limits>

namespace heddle::midi {

void PublishInputEvents(const EventList& block_events, int32_t start, int32_t end,
                        EventQueue& queue) {
  queue.Clear();
  start = std::max(start, 0);
  // Taken by value, so the shift below leaves the block's own list untouched for the next
  // sub-block.
  for (Event e : block_events) {
    if (e.offset < start || e.offset >= end) continue;
    e.offset -= start;
    queue.Add(e);
  }
}

std::optional<int32_t> SendableNoteOffset(const Event& e, int32_t start, int32_t num_samples) {
  const bool is_note = e.type == EventType::kNoteOn || e.type == EventType::kNoteOff;
  if (!is_note || e.offset < 0 || e.offset >= num_samples || e.Note() > 127 || e.Velocity() > 127 ||
      e.channel > 15)
    return std::nullopt;
  const int64_t offset = int64_t{start} + e.offset;
  if (offset < 0 || offset > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(offset);
}

}  // namespace heddle::midi
