/*
 * Keeps events in a vector sized once, with count_ marking how many slots are in use. The plug-in
 * comes in through the vtable and the host through the public methods, and both end in the same
 * GetEvent and AddEvent.
 */
#include "hostkit/event_list.h"

namespace hostkit {

using vst3::tresult;
using ListFacet = Facet<vst3::IEventList, EventList>;

const vst3::IEventListVtbl EventList::kVtbl = {
    [](vst3::IEventList* l, const uint8_t* iid, void** obj) {
      return ListFacet::Of(l).QueryInterface(iid, obj);
    },
    [](vst3::IEventList* l) { return ListFacet::Of(l).refs_.Add(); },
    [](vst3::IEventList* l) { return ListFacet::Of(l).refs_.Drop(); },
    [](vst3::IEventList* l) { return ListFacet::Of(l).EventCount(); },
    [](vst3::IEventList* l, int32_t index, vst3::Event* e) {
      return ListFacet::Of(l).GetEvent(index, e);
    },
    [](vst3::IEventList* l, vst3::Event* e) { return ListFacet::Of(l).AddEvent(e); },
};

// A negative capacity becomes 0; cast directly to size_t it would turn into a huge size.
EventList::EventList(int32_t capacity) : events_(size_t(capacity > 0 ? capacity : 0)) {}

tresult EventList::QueryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IEventList_iid);
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

tresult EventList::GetEvent(int32_t index, vst3::Event* e) const {
  // Checked against count_, not the storage size, because slots past count_ still hold old events
  // after clear().
  if (!e || index < 0 || index >= count_) return vst3::kInvalidArgument;
  *e = events_[size_t(index)];
  return vst3::kResultOk;
}

tresult EventList::AddEvent(const vst3::Event* e) {
  if (!e) return vst3::kInvalidArgument;
  // With capacity 2, the third add returns kResultFalse and leaves the count at 2. Nothing is
  // allocated here.
  if (count_ >= int32_t(events_.size())) return vst3::kResultFalse;
  events_[size_t(count_++)] = *e;
  return vst3::kResultOk;
}

tresult EventList::AddNoteOn(int32_t sample_offset, int16_t channel, int16_t pitch, float velocity,
                             int32_t note_id) {
  // Zeroed first, so the fields not set below are 0.
  vst3::Event e{};
  e.sampleOffset = sample_offset;
  e.type = vst3::kNoteOnEvent;
  e.noteOn = {channel, pitch, 0.0f, velocity, 0, note_id};
  return AddEvent(&e);
}

tresult EventList::AddNoteOff(int32_t sample_offset, int16_t channel, int16_t pitch, float velocity,
                              int32_t note_id) {
  vst3::Event e{};
  e.sampleOffset = sample_offset;
  e.type = vst3::kNoteOffEvent;
  // The order differs from noteOn: velocity and note ID come before the tuning, which is last
  // here.
  e.noteOff = {channel, pitch, velocity, note_id, 0.0f};
  return AddEvent(&e);
}

}  // namespace hostkit
