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

// A second interface that lives inside the view. The host sees its address as an object whose
// first word is the vtable pointer, so vtbl must stay first; view leads a call back to the
// enclosing object.
struct ScaleSupport {
  const IPlugViewContentScaleSupportVtbl* vtbl;
  ViewObject* view;
};

// Iface and Object cast between this struct and the host's interface pointer without adjusting it,
// so vtbl must stay the first field. CreatePlugView allocates the object and the last ViewRelease
// frees it.
struct ViewObject {
  const IPlugViewVtbl* vtbl;
  ScaleSupport scale;
  std::atomic<int32_t> ref_count;
  uintptr_t handle;
  // Counted reference, taken in CreatePlugView and dropped only when the view dies.
  IEditController* owner;
  // Null until the host sets a frame; otherwise a counted reference that ViewSetFrame swaps and
  // ViewRelease drops.
  IPlugFrame* frame;
  uint8_t scalable;
};

struct TimerObject {
  const ITimerHandlerVtbl* vtbl;
  IRunLoop* run_loop;
  std::atomic<int32_t> ref_count;
  // Handle passed to the framework on a tick; 0 means stopped and turns TimerTick into a no-op.
  std::atomic<uintptr_t> tick;
};

ViewObject* Object(IPlugView* v) {
  return reinterpret_cast<ViewObject*>(v);
}
IPlugView* Iface(ViewObject* v) {
  return reinterpret_cast<IPlugView*>(v);
}

// Tolerates a null object, a null vtable and an empty slot, so callers can pass an optional
// pointer such as a frame unchecked.
template <typename T>
void AddRefOf(T* obj) {
  if (obj && obj->vtbl && obj->vtbl->addRef) obj->vtbl->addRef(obj);
}
template <typename T>
void ReleaseOf(T* obj) {
  if (obj && obj->vtbl && obj->vtbl->release) obj->vtbl->release(obj);
}

tresult ViewQueryInterface(IPlugView* v, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!iid) return kInvalidArgument;
  ViewObject* o = Object(v);
  void* found = nullptr;
  // FUnknown and the view interface both give the object's own address, while scale support gives
  // that of the inner record; either way the count raised below is the view's.
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPlugView_iid))
    found = o;
  else if (sameIID(iid, IPlugViewContentScaleSupport_iid) && o->scalable)
    found = &o->scale;
  if (!found) return kNoInterface;
  o->ref_count.fetch_add(1);
  *obj = found;
  return kResultOk;
}

uint32_t ViewAddRef(IPlugView* v) {
  return Object(v)->ref_count.fetch_add(1) + 1;
}

uint32_t ViewRelease(IPlugView* v) {
  ViewObject* o = Object(v);
  // fetch_sub returns the count before the subtraction: a prior 1 gives 0 and ends the object's
  // life, a prior 2 gives 1 and leaves it alone.
  const int32_t left = o->ref_count.fetch_sub(1) - 1;
  if (left == 0) {
    // The framework's side goes first, while the frame, the owner and this object still exist;
    // deleting o comes last because the lines above read it.
    heddle::BridgePlugViewDestroy(o->handle);
    ReleaseOf(o->frame);
    ReleaseOf(o->owner);
    delete o;
  }
  return static_cast<uint32_t>(left);
}

tresult ViewSupportsPlatform(IPlugView* v, const char* type) {
  return heddle::BridgePlugViewSupportsPlatform(Object(v)->handle, type);
}
tresult ViewAttach(IPlugView* v, void* parent, const char* type) {
  return heddle::BridgePlugViewAttach(Object(v)->handle, reinterpret_cast<uintptr_t>(parent), type);
}
tresult ViewRemove(IPlugView* v) {
  return heddle::BridgePlugViewRemove(Object(v)->handle);
}
tresult ViewWheel(IPlugView* v, float distance) {
  return heddle::BridgePlugViewWheel(Object(v)->handle, distance);
}
tresult ViewKeyDown(IPlugView* v, char16 key, int16_t key_code, int16_t modifiers) {
  return heddle::BridgePlugViewKey(Object(v)->handle, key, key_code, modifiers, true);
}
tresult ViewKeyUp(IPlugView* v, char16 key, int16_t key_code, int16_t modifiers) {
  return heddle::BridgePlugViewKey(Object(v)->handle, key, key_code, modifiers, false);
}
tresult ViewGetSize(IPlugView* v, ViewRect* rect) {
  return heddle::BridgePlugViewGetSize(Object(v)->handle, rect);
}
tresult ViewResize(IPlugView* v, ViewRect* rect) {
  return heddle::BridgePlugViewResize(Object(v)->handle, rect);
}
tresult ViewFocus(IPlugView* v, TBool state) {
  return heddle::BridgePlugViewFocus(Object(v)->handle, state != 0);
}

tresult ViewSetFrame(IPlugView* v, IPlugFrame* frame) {
  ViewObject* o = Object(v);
  if (frame == o->frame) return kResultOk;
  // The new frame is retained and stored before the old one is released, so a callback made during
  // that release already finds the new frame in o->frame. A null frame just drops the old one.
  AddRefOf(frame);
  IPlugFrame* previous = o->frame;
  o->frame = frame;
  ReleaseOf(previous);
  return kResultOk;
}

tresult ViewCanResize(IPlugView* v) {
  return heddle::BridgePlugViewCanResize(Object(v)->handle);
}
tresult ViewConstrainSize(IPlugView* v, ViewRect* rect) {
  return heddle::BridgePlugViewConstrainSize(Object(v)->handle, rect);
}

// Entries fill the vtable by position, so their order must match the fields of IPlugViewVtbl.
constexpr IPlugViewVtbl kViewVtbl = {
    ViewQueryInterface, ViewAddRef,    ViewRelease,       ViewSupportsPlatform,
    ViewAttach,         ViewRemove,    ViewWheel,         ViewKeyDown,
    ViewKeyUp,          ViewGetSize,   ViewResize,        ViewFocus,
    ViewSetFrame,       ViewCanResize, ViewConstrainSize,
};

// The scale sub-object shares the view's identity and reference count.
IPlugView* ViewOf(IPlugViewContentScaleSupport* s) {
  return Iface(reinterpret_cast<ScaleSupport*>(s)->view);
}
tresult ViewScaleQueryInterface(IPlugViewContentScaleSupport* s, const uint8_t* iid, void** obj) {
  return ViewQueryInterface(ViewOf(s), iid, obj);
}
uint32_t ViewScaleAddRef(IPlugViewContentScaleSupport* s) {
  return ViewAddRef(ViewOf(s));
}
uint32_t ViewScaleRelease(IPlugViewContentScaleSupport* s) {
  return ViewRelease(ViewOf(s));
}
tresult ViewScaleSet(IPlugViewContentScaleSupport* s, float factor) {
  return heddle::BridgePlugViewScale(Object(ViewOf(s))->handle, factor);
}

constexpr IPlugViewContentScaleSupportVtbl kScaleVtbl = {
    ViewScaleQueryInterface,
    ViewScaleAddRef,
    ViewScaleRelease,
    ViewScaleSet,
};

TimerObject* TimerOf(ITimerHandler* t) {
  return reinterpret_cast<TimerObject*>(t);
}

tresult TimerQuery(ITimerHandler* t, const uint8_t* iid, void** obj) {
  if (!obj || !iid) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, ITimerHandler_iid)) {
    TimerOf(t)->ref_count.fetch_add(1);
    *obj = t;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t TimerAddRef(ITimerHandler* t) {
  return TimerOf(t)->ref_count.fetch_add(1) + 1;
}

uint32_t TimerRelease(ITimerHandler* t) {
  TimerObject* o = TimerOf(t);
  const int32_t left = o->ref_count.fetch_sub(1) - 1;
  if (left == 0) delete o;
  return static_cast<uint32_t>(left);
}

void TimerTick(ITimerHandler* t) {
  TimerObject* o = TimerOf(t);
  const uintptr_t tick = o->tick.load();
  if (tick == 0) return;
  // The extra reference keeps the timer alive if the callback stops it: StopPlugViewTimer then
  // drops its reference without freeing the object this call is still using.
  TimerAddRef(t);
  heddle::BridgePlugViewTimerTick(tick);
  TimerRelease(t);
}

constexpr ITimerHandlerVtbl kTimerVtbl = {TimerQuery, TimerAddRef, TimerRelease, TimerTick};

}  // namespace

IPlugView* CreatePlugView(IEditController* owner, uint64_t component_handle) {
  auto* o = new (std::nothrow) ViewObject{};
  if (!o) return nullptr;
  const Handle h = heddle::BridgeEditControllerCreateView(component_handle, o, &o->scalable);
  // A handle of 0 means failure. The owner has not been retained yet, so a plain delete undoes
  // what was done here.
  if (h == 0) {
    delete o;
    return nullptr;
  }
  o->handle = h;
  o->vtbl = &kViewVtbl;
  o->scale = {&kScaleVtbl, o};
  o->owner = owner;
  o->ref_count.store(1);
  AddRefOf(owner);
  return Iface(o);
}

}  // namespace bridge

namespace heddle {

using namespace bridge;

tresult EditorInvalidArgument() {
  return kInvalidArgument;
}

tresult RequestPlugViewResize(void* view, ViewRect* rect) {
  auto* o = static_cast<ViewObject*>(view);
  IPlugFrame* frame = o->frame;
  if (!frame || !frame->vtbl || !frame->vtbl->resizeView) return kResultFalse;
  // The host may set another frame or drop the view while it handles the resize, so both are held
  // for the call, and the release goes through the local pointer, not o->frame.
  AddRefOf(frame);
  ViewAddRef(Iface(o));
  const tresult r = frame->vtbl->resizeView(frame, Iface(o), rect);
  ReleaseOf(frame);
  ViewRelease(Iface(o));
  return r;
}

void* StartPlugViewTimer(void* view, Handle tick, uint64_t milliseconds) {
  IPlugFrame* frame = static_cast<ViewObject*>(view)->frame;
  if (!frame || !frame->vtbl || !frame->vtbl->queryInterface) return nullptr;
  void* found = nullptr;
  if (frame->vtbl->queryInterface(frame, IRunLoop_iid.bytes, &found) != kResultOk || !found)
    return nullptr;
  auto* run_loop = static_cast<IRunLoop*>(found);
  auto* t = new (std::nothrow) TimerObject{};
  if (!t) {
    ReleaseOf(run_loop);
    return nullptr;
  }
  t->vtbl = &kTimerVtbl;
  t->run_loop = run_loop;
  t->ref_count.store(1);
  // Set before registration, so that a tick arriving from inside registerTimer already has its
  // handle.
  t->tick.store(tick);
  auto* handler = reinterpret_cast<ITimerHandler*>(t);
  const tresult r = run_loop->vtbl && run_loop->vtbl->registerTimer
                        ? run_loop->vtbl->registerTimer(run_loop, handler, milliseconds)
                        : kNotImplemented;
  if (r == kResultOk) return t;
  // Clearing the handle first silences the handler even if the run loop kept a reference to it;
  // then the creation reference and the queried run loop are given back.
  t->tick.store(0);
  TimerRelease(handler);
  ReleaseOf(run_loop);
  return nullptr;
}

void StopPlugViewTimer(void* timer) {
  auto* t = static_cast<TimerObject*>(timer);
  auto* handler = reinterpret_cast<ITimerHandler*>(t);
  IRunLoop* run_loop = t->run_loop;
  // From here on a new tick returns at once, before the host is asked to unregister. The object
  // itself may live on until the run loop drops its own references.
  t->tick.store(0);
  if (run_loop && run_loop->vtbl && run_loop->vtbl->unregisterTimer)
    run_loop->vtbl->unregisterTimer(run_loop, handler);
  t->run_loop = nullptr;
  ReleaseOf(run_loop);
  TimerRelease(handler);
}

void RetainPlugView(void* view) {
  ViewAddRef(Iface(static_cast<ViewObject*>(view)));
}
void ReleasePlugView(void* view) {
  ViewRelease(Iface(static_cast<ViewObject*>(view)));
}

}  // namespace heddle
