// A host IEventList with storage fixed at construction.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"

namespace hostkit {

class EventList {
 public:
  explicit EventList(int32_t capacity);
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  vst3::IEventList* Iface() { return &facet_.iface; }
  const RefCount& Refs() const { return refs_; }

  int32_t EventCount() const { return count_; }
  // Copies event `index` into *e; kInvalidArgument for a bad index or a null record.
  vst3::tresult GetEvent(int32_t index, vst3::Event* e) const;
  // Copies *e in; kResultFalse when full, kInvalidArgument for a null record.
  vst3::tresult AddEvent(const vst3::Event* e);
  vst3::tresult AddNoteOn(int32_t sample_offset, int16_t channel, int16_t pitch, float velocity,
                          int32_t note_id = -1);
  vst3::tresult AddNoteOff(int32_t sample_offset, int16_t channel, int16_t pitch, float velocity,
                           int32_t note_id = -1);
  void clear() { count_ = 0; }

 private:
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  static const vst3::IEventListVtbl kVtbl;

  Facet<vst3::IEventList, EventList> facet_{{&kVtbl}, this};
  RefCount refs_;
  std::vector<vst3::Event> events_;
  int32_t count_ = 0;
};

}  // namespace hostkit
