#include "heddle/midi/queue.h"

namespace heddle::midi {

bool EventQueue::Add(const Event& e) {
  if (!events_.Push(e)) return false;
  // Walk back from the end: events added in offset order cost one comparison each.
  size_t i = events_.size() - 1;
  while (i > 0 && events_[i - 1].offset > e.offset) {
    events_[i] = events_[i - 1];
    --i;
  }
  events_[i] = e;
  return true;
}

bool EventQueue::AppendAllEvents(EventList& dst) const {
  for (const Event& e : events_)
    if (!dst.Push(e)) return false;
  return true;
}

}  // namespace heddle::midi
