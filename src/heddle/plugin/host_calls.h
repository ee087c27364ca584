// Null-safe calls into host objects: a null object, table or slot never gets called.
#pragma once

#include "vst3/abi.h"

namespace heddle {

template <typename T>
uint32_t funknown_addRef(T* obj) {
  return obj && obj->vtbl && obj->vtbl->addRef ? obj->vtbl->addRef(obj) : 0;
}
template <typename T>
uint32_t funknown_release(T* obj) {
  return obj && obj->vtbl && obj->vtbl->release ? obj->vtbl->release(obj) : 0;
}

inline vst3::tresult componentHandler_beginEdit(vst3::IComponentHandler* h, uint32_t id) {
  return h && h->vtbl && h->vtbl->beginEdit ? h->vtbl->beginEdit(h, id) : vst3::kResultFalse;
}
inline vst3::tresult componentHandler_performEdit(vst3::IComponentHandler* h, uint32_t id,
                                                  double value) {
  return h && h->vtbl && h->vtbl->performEdit ? h->vtbl->performEdit(h, id, value)
                                              : vst3::kResultFalse;
}
inline vst3::tresult componentHandler_endEdit(vst3::IComponentHandler* h, uint32_t id) {
  return h && h->vtbl && h->vtbl->endEdit ? h->vtbl->endEdit(h, id) : vst3::kResultFalse;
}
inline void componentHandler_latencyChanged(vst3::IComponentHandler* h) {
  if (h && h->vtbl && h->vtbl->restartComponent)
    h->vtbl->restartComponent(h, vst3::kLatencyChanged);
}
vst3::tresult componentHandler_setDirty(vst3::IComponentHandler* h);

}  // namespace heddle

namespace heddle {

// Readers of the host's parameter changes and events: a null object, table or slot reads
// as no entries or as a failed call.
inline int32_t parameterChanges_count(vst3::IParameterChanges* c) {
  return c && c->vtbl && c->vtbl->getParameterCount ? c->vtbl->getParameterCount(c) : 0;
}
inline vst3::IParamValueQueue* parameterChanges_queue(vst3::IParameterChanges* c, int32_t i) {
  return c && c->vtbl && c->vtbl->getParameterData ? c->vtbl->getParameterData(c, i) : nullptr;
}
inline uint32_t paramQueue_id(vst3::IParamValueQueue* q) {
  return q && q->vtbl && q->vtbl->getParameterId ? q->vtbl->getParameterId(q) : 0xFFFFFFFFu;
}
inline int32_t paramQueue_count(vst3::IParamValueQueue* q) {
  return q && q->vtbl && q->vtbl->getPointCount ? q->vtbl->getPointCount(q) : 0;
}
// Writes offset and value only on success.
inline bool paramQueue_point(vst3::IParamValueQueue* q, int32_t i, int32_t* offset, double* value) {
  if (!q || !q->vtbl || !q->vtbl->getPoint || !offset || !value) return false;
  int32_t o = 0;
  double v = 0;
  if (q->vtbl->getPoint(q, i, &o, &v) != vst3::kResultOk) return false;
  *offset = o;
  *value = v;
  return true;
}
inline int32_t eventList_count(vst3::IEventList* l) {
  return l && l->vtbl && l->vtbl->getEventCount ? l->vtbl->getEventCount(l) : 0;
}
inline bool eventList_get(vst3::IEventList* l, int32_t i, vst3::Event* e) {
  return l && l->vtbl && l->vtbl->getEvent && e && l->vtbl->getEvent(l, i, e) == vst3::kResultOk;
}
inline bool eventList_add(vst3::IEventList* l, vst3::Event* e) {
  return l && l->vtbl && l->vtbl->addEvent && e && l->vtbl->addEvent(l, e) == vst3::kResultOk;
}

}  // namespace heddle
