#include "hostkit/event_list.h"

namespace hostkit {

using vst3::tresult;
using ListFacet = Facet<vst3::IEventList, EventList>;

const vst3::IEventListVtbl EventList::kVtbl = {
    [](vst3::IEventList* l, const uint8_t* iid, void** obj) {
      return ListFacet::of(l).queryInterface(iid, obj);
    },
    [](vst3::IEventList* l) { return ListFacet::of(l).refs_.add(); },
    [](vst3::IEventList* l) { return ListFacet::of(l).refs_.drop(); },
    [](vst3::IEventList* l) { return ListFacet::of(l).eventCount(); },
    [](vst3::IEventList* l, int32_t index, vst3::Event* e) {
      return ListFacet::of(l).getEvent(index, e);
    },
    [](vst3::IEventList* l, vst3::Event* e) { return ListFacet::of(l).addEvent(e); },
};

EventList::EventList(int32_t capacity) : events_(size_t(capacity > 0 ? capacity : 0)) {}

tresult EventList::queryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IEventList_iid);
  return answerQuery(obj, ours ? iface() : nullptr, refs_);
}

tresult EventList::getEvent(int32_t index, vst3::Event* e) const {
  if (!e || index < 0 || index >= count_) return vst3::kInvalidArgument;
  *e = events_[size_t(index)];
  return vst3::kResultOk;
}

tresult EventList::addEvent(const vst3::Event* e) {
  if (!e) return vst3::kInvalidArgument;
  if (count_ >= int32_t(events_.size())) return vst3::kResultFalse;
  events_[size_t(count_++)] = *e;
  return vst3::kResultOk;
}

tresult EventList::addNoteOn(int32_t sampleOffset, int16_t channel, int16_t pitch, float velocity,
                             int32_t noteId) {
  vst3::Event e{};
  e.sampleOffset = sampleOffset;
  e.type = vst3::kNoteOnEvent;
  e.noteOn = {channel, pitch, 0.0f, velocity, 0, noteId};
  return addEvent(&e);
}

tresult EventList::addNoteOff(int32_t sampleOffset, int16_t channel, int16_t pitch, float velocity,
                              int32_t noteId) {
  vst3::Event e{};
  e.sampleOffset = sampleOffset;
  e.type = vst3::kNoteOffEvent;
  e.noteOff = {channel, pitch, velocity, noteId, 0.0f};
  return addEvent(&e);
}

}  // namespace hostkit
