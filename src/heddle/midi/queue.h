// Event queues shared between the framework and the processor during one (sub-)block.
#pragma once

#include <cstddef>

#include "heddle/midi/event.h"
#include "heddle/midi/event_list.h"

namespace heddle::midi {

// Events kept sorted by offset. Add and the readers never allocate: a full queue drops the
// new event. Reserve grows the room and belongs to setup, not to the audio thread. No lock:
// a context's queues are filled at setup before the context is published, and afterwards
// only the audio thread touches them.
class EventQueue {
 public:
  static constexpr size_t kDefaultCapacity = 128;

  EventQueue() : events_(kDefaultCapacity) {}
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Inserts behind every event whose offset is not greater (equal offsets keep insertion
  // order). Returns false, leaving the queue unchanged, when it is full.
  bool Add(const Event& e);
  // Appends all events in order; returns false if dst filled up before the last one.
  bool AppendAllEvents(EventList& dst) const;
  // Empties the queue, keeping its capacity.
  void Clear() { events_.clear(); }
  void Reserve(size_t n) { events_.reserve(n); }

  size_t Size() const { return events_.size(); }
  size_t Capacity() const { return events_.capacity(); }

 private:
  EventList events_;
};

// The input and output queues of one process context.
class EventBuffer {
 public:
  bool AddInputEvent(const Event& e) { return input_queue_.Add(e); }
  bool AppendInputEvents(EventList& dst) const { return input_queue_.AppendAllEvents(dst); }
  bool AddOutputEvent(const Event& e) { return output_queue_.Add(e); }
  bool AppendOutputEvents(EventList& dst) const { return output_queue_.AppendAllEvents(dst); }
  void ClearInput() { input_queue_.Clear(); }
  void ClearOutput() { output_queue_.Clear(); }
  void ClearAll() {
    ClearInput();
    ClearOutput();
  }
  void ReserveInputEvents(size_t n) { input_queue_.Reserve(n); }
  void ReserveOutputEvents(size_t n) { output_queue_.Reserve(n); }

  EventQueue& Input() { return input_queue_; }
  EventQueue& Output() { return output_queue_; }

 private:
  EventQueue input_queue_;
  EventQueue output_queue_;
};

}  // namespace heddle::midi
