#include "heddle/midi/queue.h"

#include <mutex>

namespace heddle::midi {

bool EventQueue::Add(const Event& e) {
  std::unique_lock lock(mu_);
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
  std::shared_lock lock(mu_);
  for (const Event& e : events_)
    if (!dst.Push(e)) return false;
  return true;
}

void EventQueue::Clear() {
  std::unique_lock lock(mu_);
  events_.clear();
}

void EventQueue::Reserve(size_t n) {
  std::unique_lock lock(mu_);
  events_.reserve(n);
}

size_t EventQueue::Size() const {
  std::shared_lock lock(mu_);
  return events_.size();
}

size_t EventQueue::Capacity() const {
  std::shared_lock lock(mu_);
  return events_.capacity();
}

}  // namespace heddle::midi
