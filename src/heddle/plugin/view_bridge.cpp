#include "heddle/plugin/view_bridge.h"

#include <cstdio>
#include <limits>

#include "heddle/plugin/bridge_view_api.h"
#include "heddle/plugin/component.h"
#include "heddle/plugin/handle_registry.h"

namespace heddle {

namespace {

HandleRegistry<editorViewBridge>& bridges() {
  static HandleRegistry<editorViewBridge> registry;
  return registry;
}

// A tick function stopped from inside its own tick is freed when that tick returns.
struct tickEntry {
  uint64_t bridge;
  editor::TickFunc tick;
  int running = 0;
  bool retired = false;
};

HandleRegistry<tickEntry>& ticks() {
  static HandleRegistry<tickEntry> registry;
  return registry;
}

void retireTick(uint64_t handle) {
  tickEntry* e = ticks().remove(handle);
  if (!e) return;
  if (e->running > 0)
    e->retired = true;
  else
    delete e;
}

Error notImplemented() {
  return Error::ofKind(ErrorKind::NotImplemented);
}
Error invalidArgument() {
  return Error::ofKind(ErrorKind::InvalidArgument);
}

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

}  // namespace

viewHold::viewHold(void* view) : native(view) {
  if (native) retainPlugView(native);
}
viewHold::~viewHold() {
  if (native) releasePlugView(native);
}

uint64_t registerViewBridge(editorViewBridge* bridge) {
  return bridges().add(bridge);
}
editorViewBridge* unregisterViewBridge(uint64_t id) {
  return bridges().remove(id);
}
editorViewBridge* getViewBridge(uint64_t id) {
  return bridges().get(id);
}

void runEditorTick(uint64_t handle) {
  tickEntry* e = ticks().get(handle);
  if (!e) return;
  editorViewBridge* b = getViewBridge(e->bridge);
  viewHold hold(b ? b->native : nullptr);
  struct Running {
    tickEntry* e;
    explicit Running(tickEntry* entry) : e(entry) { ++e->running; }
    ~Running() {
      if (--e->running == 0 && e->retired) delete e;
    }
  } running(e);
  e->tick();
}

editorViewBridge::~editorViewBridge() {
  view.reset();
  stopTimers();
}

bool editorViewBridge::attach(editor::EditorPlatform platform, uintptr_t parent) {
  component->observe("IPlugView.attached");
  if (attachment != editorDetached || !view->SupportsPlatform(platform)) return false;
  attachment = editorAttaching;
  struct Unwind {
    editorViewBridge& b;
    ~Unwind() {
      if (b.attachment != editorAttaching) return;
      b.stopTimers();
      b.attachment = editorDetached;
    }
  } unwind{*this};
  if (Error err = view->Attach(platform, parent)) {
    // The host only sees kResultFalse; the reason goes where the user can find it.
    std::fprintf(stderr, "heddle: attach editor: %s\n", err.text().c_str());
    return false;
  }
  attachment = editorAttached;
  return true;
}

bool editorViewBridge::remove() {
  component->observe("IPlugView.removed");
  if (attachment != editorAttached) return false;
  attachment = editorRemoving;
  struct Detach {
    editorViewBridge& b;
    ~Detach() { b.attachment = editorDetached; }
  } detach{*this};
  stopTimers();
  view->Remove();
  return true;
}

Error editorViewBridge::requestResize(editor::EditorSize size) {
  if (!native) return notImplemented();
  const int64_t right = int64_t(rect.left) + size.Width;
  const int64_t bottom = int64_t(rect.top) + size.Height;
  if (size.Width <= 0 || size.Height <= 0 || right > kInt32Max || bottom > kInt32Max)
    return invalidArgument();
  vst3::ViewRect wanted{rect.left, rect.top, int32_t(right), int32_t(bottom)};
  const vst3::tresult r = requestPlugViewResize(native, &wanted);
  if (r != vst3::kResultOk) return errorf("host resizeView returned %d", r);
  return {};
}

Result<editor::StopFunc> editorViewBridge::startTimer(std::chrono::nanoseconds interval,
                                                      editor::TickFunc tick) {
  if (!tick || interval.count() <= 0) return invalidArgument();
  if (!native || (attachment != editorAttaching && attachment != editorAttached))
    return notImplemented();
  const uint64_t tickHandle = ticks().add(new tickEntry{handle, std::move(tick)});
  const int64_t ns = interval.count();
  const uint64_t ms = uint64_t(ns / 1000000 + (ns % 1000000 != 0 ? 1 : 0));
  void* timer = startPlugViewTimer(native, tickHandle, ms);
  if (!timer) {
    retireTick(tickHandle);
    return notImplemented();
  }
  const uint64_t id = nextTimer_++;
  timers[id] = editorTimer{[timer, tickHandle] {
    stopPlugViewTimer(timer);
    retireTick(tickHandle);
  }};
  return editor::StopFunc([bridge = handle, id] {
    editorViewBridge* b = getViewBridge(bridge);
    if (!b) return;
    auto it = b->timers.find(id);
    if (it == b->timers.end()) return;
    editorTimer t = std::move(it->second);
    b->timers.erase(it);
    t.stop();
  });
}

void editorViewBridge::stopTimers() {
  while (!timers.empty()) {
    editorTimer t = std::move(timers.begin()->second);
    timers.erase(timers.begin());
    t.stop();
  }
}

}  // namespace heddle
