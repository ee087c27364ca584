#include "heddle/midi/dispatch.h"

#include <algorithm>

namespace heddle::midi {

void PublishInputEvents(const EventList& block_events, int32_t start, int32_t end,
                        EventQueue& queue) {
  queue.Clear();
  start = std::max(start, 0);
  for (Event e : block_events) {
    if (e.offset < start || e.offset >= end) continue;
    e.offset -= start;
    queue.Add(e);
  }
}

}  // namespace heddle::midi
