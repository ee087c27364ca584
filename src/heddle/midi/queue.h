// Event queues shared between the framework and the processor during one (sub-)block.
#pragma once

#include <cstddef>
#include <shared_mutex>

#include "heddle/midi/event.h"
#include "heddle/midi/event_list.h"

namespace heddle::midi {

// Events kept sorted by Offset. Add and the readers never allocate: a full queue drops the
// new event. Reserve grows the room and belongs to setup, not to the audio thread.
class EventQueue {
 public:
  static constexpr size_t kDefaultCapacity = 128;

  EventQueue() : events_(kDefaultCapacity) {}
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Inserts behind every event whose Offset is not greater (equal offsets keep insertion
  // order). Returns false, leaving the queue unchanged, when it is full.
  bool Add(const Event& e);
  // Appends all events in order; returns false if dst filled up before the last one.
  bool AppendAllEvents(EventList& dst) const;
  // Empties the queue, keeping its capacity.
  void Clear();
  void Reserve(size_t n);

  size_t Size() const;
  size_t Capacity() const;

 private:
  mutable std::shared_mutex mu_;
  EventList events_;
};

// The input and output queues of one process context.
class EventBuffer {
 public:
  bool AddInputEvent(const Event& e) { return inputQueue_.Add(e); }
  bool AppendInputEvents(EventList& dst) const { return inputQueue_.AppendAllEvents(dst); }
  bool AddOutputEvent(const Event& e) { return outputQueue_.Add(e); }
  bool AppendOutputEvents(EventList& dst) const { return outputQueue_.AppendAllEvents(dst); }
  void ClearInput() { inputQueue_.Clear(); }
  void ClearOutput() { outputQueue_.Clear(); }
  void ClearAll() {
    ClearInput();
    ClearOutput();
  }
  void ReserveInputEvents(size_t n) { inputQueue_.Reserve(n); }
  void ReserveOutputEvents(size_t n) { outputQueue_.Reserve(n); }

  EventQueue& Input() { return inputQueue_; }
  EventQueue& Output() { return outputQueue_; }

 private:
  EventQueue inputQueue_;
  EventQueue outputQueue_;
};

}  // namespace heddle::midi
