// A list of events with a fixed capacity: it never allocates once built, so the audio
// thread can fill it. Capacity grows only through reserve(), off the audio thread.
#pragma once

#include <cstddef>
#include <vector>

#include "heddle/midi/event.h"

namespace heddle::midi {

class EventList {
 public:
  explicit EventList(size_t capacity = 0) : slots_(capacity) {}

  size_t size() const { return size_; }
  size_t capacity() const { return slots_.size(); }
  bool empty() const { return size_ == 0; }
  bool Full() const { return size_ == slots_.size(); }

  Event& operator[](size_t i) { return slots_[i]; }
  const Event& operator[](size_t i) const { return slots_[i]; }
  Event* begin() { return slots_.data(); }
  Event* end() { return slots_.data() + size_; }
  const Event* begin() const { return slots_.data(); }
  const Event* end() const { return slots_.data() + size_; }

  // Appends the event; a full list drops it, stays unchanged and returns false.
  bool Push(const Event& e) {
    if (Full()) return false;
    slots_[size_++] = e;
    return true;
  }

  // Empties the list; the used slots are reset so no system-exclusive bytes stay referenced.
  void clear() {
    for (size_t i = 0; i < size_; ++i) slots_[i] = Event{};
    size_ = 0;
  }

  // Grows the capacity to at least n, keeping the events. Allocates: not for the audio thread.
  void reserve(size_t n) {
    if (n > slots_.size()) slots_.resize(n);
  }

 private:
  std::vector<Event> slots_;
  size_t size_ = 0;
};

}  // namespace heddle::midi
