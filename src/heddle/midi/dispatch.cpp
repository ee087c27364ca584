#include "heddle/midi/dispatch.h"

#include <algorithm>

namespace heddle::midi {

void publishInputEvents(const EventList& blockEvents, int32_t start, int32_t end,
                        EventQueue& queue) {
  queue.Clear();
  start = std::max(start, 0);
  for (Event e : blockEvents) {
    if (e.Offset < start || e.Offset >= end) continue;
    e.Offset -= start;
    queue.Add(e);
  }
}

}  // namespace heddle::midi
