/*
 * Connects an editor to the host's plug view: it attaches and removes the editor, forwards resize
 * requests and runs timers. Bridges and tick functions are reached through integer handles in two
 * registries, so a callback that arrives after its target was removed finds nothing and returns. A
 * host timer carries a tick handle into RunEditorTick, while the bridge's timers map holds the
 * matching cancel functions.
 */
#include "heddle/plugin/view_bridge.h"

#include <cstdio>
#include <limits>

#include "heddle/plugin/bridge_view_api.h"
#include "heddle/plugin/component.h"
#include "heddle/plugin/handle_registry.h"

namespace heddle {

namespace {

HandleRegistry<EditorViewBridge>& Bridges() {
  static HandleRegistry<EditorViewBridge> registry;
  return registry;
}

// A tick function stopped from inside its own tick is freed when that tick returns.
struct TickEntry {
  uint64_t bridge;
  editor::TickFunc tick;
  int running = 0;
  bool retired = false;
};

HandleRegistry<TickEntry>& Ticks() {
  static HandleRegistry<TickEntry> registry;
  return registry;
}

void RetireTick(uint64_t handle) {
  // Leaving the registry first turns later ticks for this handle into no-ops, even when the free
  // has to wait for a running tick.
  TickEntry* e = Ticks().Remove(handle);
  if (!e) return;
  if (e->running > 0)
    e->retired = true;
  else
    delete e;
}

Error NotImplemented() {
  return Error::OfKind(ErrorKind::kNotImplemented);
}
Error InvalidArgument() {
  return Error::OfKind(ErrorKind::kInvalidArgument);
}

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

}  // namespace

ViewHold::ViewHold(void* view) : native(view) {
  if (native) RetainPlugView(native);
}
ViewHold::~ViewHold() {
  if (native) ReleasePlugView(native);
}

uint64_t RegisterViewBridge(EditorViewBridge* bridge) {
  return Bridges().Add(bridge);
}
EditorViewBridge* UnregisterViewBridge(uint64_t id) {
  return Bridges().Remove(id);
}
EditorViewBridge* GetViewBridge(uint64_t id) {
  return Bridges().get(id);
}

void RunEditorTick(uint64_t handle) {
  TickEntry* e = Ticks().get(handle);
  if (!e) return;
  EditorViewBridge* b = GetViewBridge(e->bridge);
  ViewHold hold(b ? b->native : nullptr);
  struct Running {
    TickEntry* e;
    // A count rather than a flag, because a tick may be entered again from inside itself; a
    // retired entry is freed when the outermost call unwinds, also by an exception.
    explicit Running(TickEntry* entry) : e(entry) { ++e->running; }
    ~Running() {
      if (--e->running == 0 && e->retired) delete e;
    }
  } running(e);
  e->tick();
}

EditorViewBridge::~EditorViewBridge() {
  view.reset();
  StopTimers();
}

bool EditorViewBridge::Attach(editor::EditorPlatform platform, uintptr_t parent) {
  component->Observe("IPlugView.attached");
  if (attachment != kEditorDetached || !view->SupportsPlatform(platform)) return false;
  attachment = kEditorAttaching;
  // Undoes a failed or throwing attach: timers the editor already started are cancelled and a new
  // Attach becomes possible. After success the state is no longer kEditorAttaching, so it does
  // nothing.
  struct Unwind {
    EditorViewBridge& b;
    ~Unwind() {
      if (b.attachment != kEditorAttaching) return;
      b.StopTimers();
      b.attachment = kEditorDetached;
    }
  } unwind{*this};
  if (Error err = view->Attach(platform, parent)) {
    // The host only sees kResultFalse; the reason goes where the user can find it.
    std::fprintf(stderr, "heddle: attach editor: %s\n", err.Text().c_str());
    return false;
  }
  attachment = kEditorAttached;
  return true;
}

bool EditorViewBridge::Remove() {
  component->Observe("IPlugView.removed");
  if (attachment != kEditorAttached) return false;
  // From here StartTimer refuses, so the editor cannot add a timer behind StopTimers while it is
  // being removed.
  attachment = kEditorRemoving;
  struct Detach {
    EditorViewBridge& b;
    ~Detach() { b.attachment = kEditorDetached; }
  } detach{*this};
  StopTimers();
  view->Remove();
  return true;
}

Error EditorViewBridge::RequestResize(editor::EditorSize size) {
  if (!native) return NotImplemented();
  // The sums are 64-bit so that the range check sees the true edge: left 2147483000 plus width 800
  // is 2147483800, above the int32_t maximum, and is refused.
  const int64_t right = int64_t(rect.left) + size.width;
  const int64_t bottom = int64_t(rect.top) + size.height;
  if (size.width <= 0 || size.height <= 0 || right > kInt32Max || bottom > kInt32Max)
    return InvalidArgument();
  vst3::ViewRect wanted{rect.left, rect.top, int32_t(right), int32_t(bottom)};
  const vst3::tresult r = RequestPlugViewResize(native, &wanted);
  if (r != vst3::kResultOk) return Errorf("host resizeView returned %d", r);
  return {};
}

Result<editor::StopFunc> EditorViewBridge::StartTimer(std::chrono::nanoseconds interval,
                                                      editor::TickFunc tick) {
  if (!tick || interval.count() <= 0) return InvalidArgument();
  if (!native || (attachment != kEditorAttaching && attachment != kEditorAttached))
    return NotImplemented();
  const uint64_t tick_handle = Ticks().Add(new TickEntry{handle, std::move(tick)});
  const int64_t ns = interval.count();
  // Rounds up to whole milliseconds: 16666667 ns becomes 17, and 1 ns becomes 1 rather than 0.
  const uint64_t ms = uint64_t(ns / 1000000 + (ns % 1000000 != 0 ? 1 : 0));
  void* timer = StartPlugViewTimer(native, tick_handle, ms);
  if (!timer) {
    RetireTick(tick_handle);
    return NotImplemented();
  }
  const uint64_t id = next_timer_++;
  timers[id] = EditorTimer{[timer, tick_handle] {
    StopPlugViewTimer(timer);
    RetireTick(tick_handle);
  }};
  // Captures the handle and id instead of pointers, so calling it twice, or after the bridge is
  // unregistered, has no effect.
  return editor::StopFunc([bridge = handle, id] {
    EditorViewBridge* b = GetViewBridge(bridge);
    if (!b) return;
    auto it = b->timers.find(id);
    if (it == b->timers.end()) return;
    EditorTimer t = std::move(it->second);
    b->timers.erase(it);
    t.stop();
  });
}

void EditorViewBridge::StopTimers() {
  // Each entry leaves the map before its stop runs, and begin() is read afresh, so a stop that
  // changes the map cannot invalidate an iterator in use.
  while (!timers.empty()) {
    EditorTimer t = std::move(timers.begin()->second);
    timers.erase(timers.begin());
    t.stop();
  }
}

}  // namespace heddle
