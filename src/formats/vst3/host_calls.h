// Null-safe calls into host objects: a null object, table or slot is never called, and reads
// as no entries or as a failed call.
#pragma once

#include "formats/vst3/abi.h"

namespace vst3::wrapper {

template <typename T>
uint32_t AddRefOf(T* obj) {
  return obj && obj->vtbl && obj->vtbl->addRef ? obj->vtbl->addRef(obj) : 0;
}
template <typename T>
uint32_t ReleaseOf(T* obj) {
  return obj && obj->vtbl && obj->vtbl->release ? obj->vtbl->release(obj) : 0;
}

inline int32_t ParameterChangesCount(IParameterChanges* c) {
  return c && c->vtbl && c->vtbl->getParameterCount ? c->vtbl->getParameterCount(c) : 0;
}
inline IParamValueQueue* ParameterChangesQueue(IParameterChanges* c, int32_t i) {
  return c && c->vtbl && c->vtbl->getParameterData ? c->vtbl->getParameterData(c, i) : nullptr;
}
inline ParamID ParamQueueId(IParamValueQueue* q) {
  return q && q->vtbl && q->vtbl->getParameterId ? q->vtbl->getParameterId(q) : kNoParamId;
}
inline int32_t ParamQueueCount(IParamValueQueue* q) {
  return q && q->vtbl && q->vtbl->getPointCount ? q->vtbl->getPointCount(q) : 0;
}
// Writes offset and value only on success.
inline bool ParamQueuePoint(IParamValueQueue* q, int32_t i, int32_t* offset, double* value) {
  if (!q || !q->vtbl || !q->vtbl->getPoint || !offset || !value) return false;
  int32_t o = 0;
  double v = 0;
  if (q->vtbl->getPoint(q, i, &o, &v) != kResultOk) return false;
  *offset = o;
  *value = v;
  return true;
}

inline int32_t EventListCount(IEventList* l) {
  return l && l->vtbl && l->vtbl->getEventCount ? l->vtbl->getEventCount(l) : 0;
}
inline bool EventListGet(IEventList* l, int32_t i, Event* e) {
  return l && l->vtbl && l->vtbl->getEvent && e && l->vtbl->getEvent(l, i, e) == kResultOk;
}
inline void EventListAdd(IEventList* l, Event* e) {
  if (l && l->vtbl && l->vtbl->addEvent && e) l->vtbl->addEvent(l, e);
}

}  // namespace vst3::wrapper
