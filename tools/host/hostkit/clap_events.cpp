/*
 * Implements both CLAP event lists over storage reserved at construction. Input events are packed
 * into one byte buffer and found through their offsets; output events are reduced to a small
 * record as the plug-in pushes them. The ctx pointer of each list leads the static callbacks back
 * to their object.
 */
#include "hostkit/clap_events.h"

#include <cstring>

namespace hostkit {

namespace {
constexpr size_t kEventRoom = 128;  // bytes each event may take, more than any core event

size_t Aligned(size_t n) {
  // Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays 16. Every record then starts at a
  // multiple of 8 within the buffer.
  return (n + 7) & ~size_t{7};
}
}  // namespace

ClapInputEvents::ClapInputEvents(size_t max_events)
    : list_{this, Count, Get}, bytes_(max_events * kEventRoom) {
  offsets_.reserve(max_events);
}

void ClapInputEvents::Clear() {
  offsets_.clear();
  used_ = 0;
}

bool ClapInputEvents::Add(const clap::clap_event_header& event) {
  const size_t size = Aligned(event.size);
  // Either limit can be reached first, since an event may be larger than kEventRoom. Refusing
  // instead of growing keeps pointers handed out by Get valid.
  if (offsets_.size() == offsets_.capacity() || used_ + size > bytes_.size()) return false;
  // Copies event.size bytes, not just the header, so the reference must be to the header of a
  // complete event. Order is kept as given; CLAP expects events sorted by time.
  std::memcpy(bytes_.data() + used_, &event, event.size);
  offsets_.push_back(used_);
  used_ += size;
  return true;
}

bool ClapInputEvents::AddParamValue(uint32_t time, clap::clap_id id, double value) {
  clap::clap_event_param_value e;
  // Clears the cookie and any padding as well, so no stray bytes reach the plug-in.
  std::memset(&e, 0, sizeof e);
  e.header = {sizeof e, time, clap::CLAP_CORE_EVENT_SPACE_ID, clap::CLAP_EVENT_PARAM_VALUE, 0};
  e.param_id = id;
  e.note_id = -1;
  e.port_index = e.channel = e.key = -1;
  e.value = value;
  return Add(e.header);
}

uint32_t ClapInputEvents::Count(const clap::clap_input_events* list) {
  return uint32_t(static_cast<const ClapInputEvents*>(list->ctx)->offsets_.size());
}

const clap::clap_event_header* ClapInputEvents::Get(const clap::clap_input_events* list,
                                                    uint32_t index) {
  const auto* self = static_cast<const ClapInputEvents*>(list->ctx);
  if (index >= self->offsets_.size()) return nullptr;
  return reinterpret_cast<const clap::clap_event_header*>(self->bytes_.data() +
                                                          self->offsets_[index]);
}

ClapOutputEvents::ClapOutputEvents(size_t max_events)
    : list_{this, TryPush}, max_events_(max_events) {
  events_.reserve(max_events);
}

bool ClapOutputEvents::TryPush(const clap::clap_output_events* list,
                               const clap::clap_event_header* e) {
  auto* self = static_cast<ClapOutputEvents*>(list->ctx);
  if (!e || self->refuse_ || self->events_.size() >= self->max_events_) return false;
  ClapOutputEvent out{e->type, e->time, 0, 0};
  if (e->type == clap::CLAP_EVENT_PARAM_VALUE && e->size >= sizeof(clap::clap_event_param_value)) {
    clap::clap_event_param_value v;
    // Copied out because the plug-in's event need only last for the call. The size check before it
    // keeps a short record from being read past its end.
    std::memcpy(&v, e, sizeof v);
    out.param_id = v.param_id;
    out.value = v.value;
  } else if ((e->type == clap::CLAP_EVENT_PARAM_GESTURE_BEGIN ||
              e->type == clap::CLAP_EVENT_PARAM_GESTURE_END) &&
             e->size >= sizeof(clap::clap_event_param_gesture)) {
    clap::clap_event_param_gesture g;
    std::memcpy(&g, e, sizeof g);
    out.param_id = g.param_id;
  }
  // Events of other kinds are kept too, with type and time but a param_id and value of 0.
  self->events_.push_back(out);
  return true;
}

}  // namespace hostkit
