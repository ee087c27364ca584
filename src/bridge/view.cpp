// The plug view and timer objects served to the host; each routine forwards to one
// framework entry point under the view's bridge handle.
#include <atomic>
#include <new>

#include "bridge/component_object.h"
#include "heddle/plugin/bridge_view_api.h"

using namespace vst3;
using heddle::Handle;

namespace bridge {

namespace {

struct ViewObject;

struct ScaleSupport {
  const IPlugViewContentScaleSupportVtbl* vtbl;
  ViewObject* view;
};

struct ViewObject {
  const IPlugViewVtbl* vtbl;
  ScaleSupport scale;
  std::atomic<int32_t> refCount;
  uintptr_t handle;
  IEditController* owner;
  IPlugFrame* frame;
  uint8_t scalable;
};

struct TimerObject {
  const ITimerHandlerVtbl* vtbl;
  IRunLoop* runLoop;
  std::atomic<int32_t> refCount;
  std::atomic<uintptr_t> tick;
};

ViewObject* object(IPlugView* v) {
  return reinterpret_cast<ViewObject*>(v);
}
IPlugView* iface(ViewObject* v) {
  return reinterpret_cast<IPlugView*>(v);
}

template <typename T>
void addRefOf(T* obj) {
  if (obj && obj->vtbl && obj->vtbl->addRef) obj->vtbl->addRef(obj);
}
template <typename T>
void releaseOf(T* obj) {
  if (obj && obj->vtbl && obj->vtbl->release) obj->vtbl->release(obj);
}

tresult view_query_interface(IPlugView* v, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!iid) return kInvalidArgument;
  ViewObject* o = object(v);
  void* found = nullptr;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPlugView_iid))
    found = o;
  else if (sameIID(iid, IPlugViewContentScaleSupport_iid) && o->scalable)
    found = &o->scale;
  if (!found) return kNoInterface;
  o->refCount.fetch_add(1);
  *obj = found;
  return kResultOk;
}

uint32_t view_add_ref(IPlugView* v) {
  return object(v)->refCount.fetch_add(1) + 1;
}

uint32_t view_release(IPlugView* v) {
  ViewObject* o = object(v);
  const int32_t left = o->refCount.fetch_sub(1) - 1;
  if (left == 0) {
    heddle::bridgePlugViewDestroy(o->handle);
    releaseOf(o->frame);
    releaseOf(o->owner);
    delete o;
  }
  return static_cast<uint32_t>(left);
}

tresult view_supports_platform(IPlugView* v, const char* type) {
  return heddle::bridgePlugViewSupportsPlatform(object(v)->handle, type);
}
tresult view_attach(IPlugView* v, void* parent, const char* type) {
  return heddle::bridgePlugViewAttach(object(v)->handle, reinterpret_cast<uintptr_t>(parent), type);
}
tresult view_remove(IPlugView* v) {
  return heddle::bridgePlugViewRemove(object(v)->handle);
}
tresult view_wheel(IPlugView* v, float distance) {
  return heddle::bridgePlugViewWheel(object(v)->handle, distance);
}
tresult view_key_down(IPlugView* v, char16 key, int16_t keyCode, int16_t modifiers) {
  return heddle::bridgePlugViewKey(object(v)->handle, key, keyCode, modifiers, true);
}
tresult view_key_up(IPlugView* v, char16 key, int16_t keyCode, int16_t modifiers) {
  return heddle::bridgePlugViewKey(object(v)->handle, key, keyCode, modifiers, false);
}
tresult view_get_size(IPlugView* v, ViewRect* rect) {
  return heddle::bridgePlugViewGetSize(object(v)->handle, rect);
}
tresult view_resize(IPlugView* v, ViewRect* rect) {
  return heddle::bridgePlugViewResize(object(v)->handle, rect);
}
tresult view_focus(IPlugView* v, TBool state) {
  return heddle::bridgePlugViewFocus(object(v)->handle, state != 0);
}

tresult view_set_frame(IPlugView* v, IPlugFrame* frame) {
  ViewObject* o = object(v);
  if (frame == o->frame) return kResultOk;
  addRefOf(frame);
  IPlugFrame* previous = o->frame;
  o->frame = frame;
  releaseOf(previous);
  return kResultOk;
}

tresult view_can_resize(IPlugView* v) {
  return heddle::bridgePlugViewCanResize(object(v)->handle);
}
tresult view_constrain_size(IPlugView* v, ViewRect* rect) {
  return heddle::bridgePlugViewConstrainSize(object(v)->handle, rect);
}

constexpr IPlugViewVtbl viewVtbl = {
    view_query_interface, view_add_ref,    view_release,        view_supports_platform,
    view_attach,          view_remove,     view_wheel,          view_key_down,
    view_key_up,          view_get_size,   view_resize,         view_focus,
    view_set_frame,       view_can_resize, view_constrain_size,
};

// The scale sub-object shares the view's identity and reference count.
IPlugView* viewOf(IPlugViewContentScaleSupport* s) {
  return iface(reinterpret_cast<ScaleSupport*>(s)->view);
}
tresult view_scale_query_interface(IPlugViewContentScaleSupport* s, const uint8_t* iid,
                                   void** obj) {
  return view_query_interface(viewOf(s), iid, obj);
}
uint32_t view_scale_add_ref(IPlugViewContentScaleSupport* s) {
  return view_add_ref(viewOf(s));
}
uint32_t view_scale_release(IPlugViewContentScaleSupport* s) {
  return view_release(viewOf(s));
}
tresult view_scale_set(IPlugViewContentScaleSupport* s, float factor) {
  return heddle::bridgePlugViewScale(object(viewOf(s))->handle, factor);
}

constexpr IPlugViewContentScaleSupportVtbl scaleVtbl = {
    view_scale_query_interface,
    view_scale_add_ref,
    view_scale_release,
    view_scale_set,
};

TimerObject* timerOf(ITimerHandler* t) {
  return reinterpret_cast<TimerObject*>(t);
}

tresult timer_query(ITimerHandler* t, const uint8_t* iid, void** obj) {
  if (!obj || !iid) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, ITimerHandler_iid)) {
    timerOf(t)->refCount.fetch_add(1);
    *obj = t;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t timer_add_ref(ITimerHandler* t) {
  return timerOf(t)->refCount.fetch_add(1) + 1;
}

uint32_t timer_release(ITimerHandler* t) {
  TimerObject* o = timerOf(t);
  const int32_t left = o->refCount.fetch_sub(1) - 1;
  if (left == 0) delete o;
  return static_cast<uint32_t>(left);
}

void timer_tick(ITimerHandler* t) {
  TimerObject* o = timerOf(t);
  const uintptr_t tick = o->tick.load();
  if (tick == 0) return;
  timer_add_ref(t);
  heddle::bridgePlugViewTimerTick(tick);
  timer_release(t);
}

constexpr ITimerHandlerVtbl timerVtbl = {timer_query, timer_add_ref, timer_release, timer_tick};

}  // namespace

IPlugView* createPlugView(IEditController* owner, uint64_t componentHandle) {
  auto* o = new (std::nothrow) ViewObject{};
  if (!o) return nullptr;
  const Handle h = heddle::bridgeEditControllerCreateView(componentHandle, o, &o->scalable);
  if (h == 0) {
    delete o;
    return nullptr;
  }
  o->handle = h;
  o->vtbl = &viewVtbl;
  o->scale = {&scaleVtbl, o};
  o->owner = owner;
  o->refCount.store(1);
  addRefOf(owner);
  return iface(o);
}

}  // namespace bridge

namespace heddle {

using namespace bridge;

tresult editor_invalid_argument() {
  return kInvalidArgument;
}

tresult requestPlugViewResize(void* view, ViewRect* rect) {
  auto* o = static_cast<ViewObject*>(view);
  IPlugFrame* frame = o->frame;
  if (!frame || !frame->vtbl || !frame->vtbl->resizeView) return kResultFalse;
  addRefOf(frame);
  view_add_ref(iface(o));
  const tresult r = frame->vtbl->resizeView(frame, iface(o), rect);
  releaseOf(frame);
  view_release(iface(o));
  return r;
}

void* startPlugViewTimer(void* view, Handle tick, uint64_t milliseconds) {
  IPlugFrame* frame = static_cast<ViewObject*>(view)->frame;
  if (!frame || !frame->vtbl || !frame->vtbl->queryInterface) return nullptr;
  void* found = nullptr;
  if (frame->vtbl->queryInterface(frame, IRunLoop_iid.bytes, &found) != kResultOk || !found)
    return nullptr;
  auto* runLoop = static_cast<IRunLoop*>(found);
  auto* t = new (std::nothrow) TimerObject{};
  if (!t) {
    releaseOf(runLoop);
    return nullptr;
  }
  t->vtbl = &timerVtbl;
  t->runLoop = runLoop;
  t->refCount.store(1);
  t->tick.store(tick);
  auto* handler = reinterpret_cast<ITimerHandler*>(t);
  const tresult r = runLoop->vtbl && runLoop->vtbl->registerTimer
                        ? runLoop->vtbl->registerTimer(runLoop, handler, milliseconds)
                        : kNotImplemented;
  if (r == kResultOk) return t;
  t->tick.store(0);
  timer_release(handler);
  releaseOf(runLoop);
  return nullptr;
}

void stopPlugViewTimer(void* timer) {
  auto* t = static_cast<TimerObject*>(timer);
  auto* handler = reinterpret_cast<ITimerHandler*>(t);
  IRunLoop* runLoop = t->runLoop;
  t->tick.store(0);
  if (runLoop && runLoop->vtbl && runLoop->vtbl->unregisterTimer)
    runLoop->vtbl->unregisterTimer(runLoop, handler);
  t->runLoop = nullptr;
  releaseOf(runLoop);
  timer_release(handler);
}

void retainPlugView(void* view) {
  view_add_ref(iface(static_cast<ViewObject*>(view)));
}
void releasePlugView(void* view) {
  view_release(iface(static_cast<ViewObject*>(view)));
}

}  // namespace heddle
