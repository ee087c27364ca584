// Null-safe calls into host objects: a null object, table or slot never gets called.
#pragma once

#include "vst3/abi.h"

namespace heddle {

// Works for any host interface whose table has addRef. A result of 0 can mean that no call was
// made, so it says nothing certain about the reference count.
template <typename T>
uint32_t FunknownAddRef(T* obj) {
  return obj && obj->vtbl && obj->vtbl->addRef ? obj->vtbl->addRef(obj) : 0;
}
template <typename T>
uint32_t FunknownRelease(T* obj) {
  return obj && obj->vtbl && obj->vtbl->release ? obj->vtbl->release(obj) : 0;
}

// An edit is one gesture: begin, the performs, then end, all with the same id. A missing handler
// gives kResultFalse, which looks the same as a host that declines.
inline vst3::tresult ComponentHandlerBeginEdit(vst3::IComponentHandler* h, uint32_t id) {
  return h && h->vtbl && h->vtbl->beginEdit ? h->vtbl->beginEdit(h, id) : vst3::kResultFalse;
}
inline vst3::tresult ComponentHandlerPerformEdit(vst3::IComponentHandler* h, uint32_t id,
                                                 double value) {
  return h && h->vtbl && h->vtbl->performEdit ? h->vtbl->performEdit(h, id, value)
                                              : vst3::kResultFalse;
}
inline vst3::tresult ComponentHandlerEndEdit(vst3::IComponentHandler* h, uint32_t id) {
  return h && h->vtbl && h->vtbl->endEdit ? h->vtbl->endEdit(h, id) : vst3::kResultFalse;
}
// The host's answer is dropped, so a caller cannot tell an accepted restart from a call that was
// never made.
inline void ComponentHandlerLatencyChanged(vst3::IComponentHandler* h) {
  if (h && h->vtbl && h->vtbl->restartComponent)
    h->vtbl->restartComponent(h, vst3::kLatencyChanged);
}
vst3::tresult ComponentHandlerSetDirty(vst3::IComponentHandler* h);

}  // namespace heddle

namespace heddle {

// Readers of the host's parameter changes and events: a null object, table or slot reads
// as no entries or as a failed call.
inline int32_t ParameterChangesCount(vst3::IParameterChanges* c) {
  return c && c->vtbl && c->vtbl->getParameterCount ? c->vtbl->getParameterCount(c) : 0;
}
// A null result may go straight into the ParamQueue readers below, which then report no id and no
// points.
inline vst3::IParamValueQueue* ParameterChangesQueue(vst3::IParameterChanges* c, int32_t i) {
  return c && c->vtbl && c->vtbl->getParameterData ? c->vtbl->getParameterData(c, i) : nullptr;
}
// 0xFFFFFFFF is the VST 3 value for no parameter, so a missing queue is not mistaken for parameter
// 0.
inline uint32_t ParamQueueId(vst3::IParamValueQueue* q) {
  return q && q->vtbl && q->vtbl->getParameterId ? q->vtbl->getParameterId(q) : 0xFFFFFFFFu;
}
inline int32_t ParamQueueCount(vst3::IParamValueQueue* q) {
  return q && q->vtbl && q->vtbl->getPointCount ? q->vtbl->getPointCount(q) : 0;
}
// Writes offset and value only on success.
inline bool ParamQueuePoint(vst3::IParamValueQueue* q, int32_t i, int32_t* offset, double* value) {
  if (!q || !q->vtbl || !q->vtbl->getPoint || !offset || !value) return false;
  // Locals take the host's output, so values it wrote before failing do not reach the caller.
  int32_t o = 0;
  double v = 0;
  if (q->vtbl->getPoint(q, i, &o, &v) != vst3::kResultOk) return false;
  *offset = o;
  *value = v;
  return true;
}
inline int32_t EventListCount(vst3::IEventList* l) {
  return l && l->vtbl && l->vtbl->getEventCount ? l->vtbl->getEventCount(l) : 0;
}
// The host writes straight into e, so unlike with ParamQueuePoint a failed call may leave it
// altered; use it only after true.
inline bool EventListGet(vst3::IEventList* l, int32_t i, vst3::Event* e) {
  return l && l->vtbl && l->vtbl->getEvent && e && l->vtbl->getEvent(l, i, e) == vst3::kResultOk;
}
inline bool EventListAdd(vst3::IEventList* l, vst3::Event* e) {
  return l && l->vtbl && l->vtbl->addEvent && e && l->vtbl->addEvent(l, e) == vst3::kResultOk;
}

}  // namespace heddle
