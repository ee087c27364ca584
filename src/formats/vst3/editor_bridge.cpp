#include "formats/vst3/editor_bridge.h"

#include <cstdio>
#include <limits>

#include "formats/vst3/plug_view.h"
#include "formats/vst3/timer.h"

namespace vst3::wrapper {

using heddle::Error;
using heddle::ErrorKind;
using heddle::editor::EditorSize;

namespace {

Error NotImplemented() {
  return Error::OfKind(ErrorKind::kNotImplemented);
}
Error InvalidArgument() {
  return Error::OfKind(ErrorKind::kInvalidArgument);
}

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

}  // namespace

EditorBridge::~EditorBridge() {
  view.reset();
  StopTimers();
}

bool EditorBridge::CreateEditor() {
  const std::weak_ptr<EditorBridge> bridge = weak_from_this();
  view = instance_->CreateEditor(
      heddle::ExportedEditor(),
      [bridge](EditorSize size) -> Error {
        const std::shared_ptr<EditorBridge> b = bridge.lock();
        return b ? b->RequestResize(size) : NotImplemented();
      },
      [bridge](std::chrono::nanoseconds interval,
               heddle::editor::TickFunc tick) -> heddle::Result<heddle::editor::StopFunc> {
        const std::shared_ptr<EditorBridge> b = bridge.lock();
        if (!b) return NotImplemented();
        return b->StartTimer(interval, std::move(tick));
      });
  return view != nullptr;
}

void EditorBridge::Observe(std::string_view method) const {
  instance_->GetProcessor().ObserveHostCall({method});
}

bool EditorBridge::Attach(std::optional<heddle::editor::EditorPlatform> platform,
                          uintptr_t parent) {
  Observe("IPlugView.attached");
  if (!platform || attachment_ != Attachment::kDetached || !view->SupportsPlatform(*platform))
    return false;
  attachment_ = Attachment::kAttaching;
  // A failed attach, also by a fault, leaves no timer and the view detached.
  struct Unwind {
    EditorBridge& b;
    ~Unwind() {
      if (b.attachment_ != Attachment::kAttaching) return;
      b.StopTimers();
      b.attachment_ = Attachment::kDetached;
    }
  } unwind{*this};
  if (Error err = view->Attach(*platform, parent)) {
    // The host only sees kResultFalse; the reason goes where the user can find it.
    std::fprintf(stderr, "heddle: attach editor: %s\n", err.Text().c_str());
    return false;
  }
  attachment_ = Attachment::kAttached;
  return true;
}

bool EditorBridge::Remove() {
  Observe("IPlugView.removed");
  if (attachment_ != Attachment::kAttached) return false;
  attachment_ = Attachment::kRemoving;
  struct Detach {
    EditorBridge& b;
    ~Detach() { b.attachment_ = Attachment::kDetached; }
  } detach{*this};
  StopTimers();
  view->Remove();
  return true;
}

// The rectangle changes only when the host answers with onSize.
Error EditorBridge::RequestResize(EditorSize size) {
  if (!native) return NotImplemented();
  const int64_t right = int64_t(rect.left) + size.width;
  const int64_t bottom = int64_t(rect.top) + size.height;
  if (size.width <= 0 || size.height <= 0 || right > kInt32Max || bottom > kInt32Max)
    return InvalidArgument();
  ViewRect wanted{rect.left, rect.top, int32_t(right), int32_t(bottom)};
  const tresult r = native->RequestResize(wanted);
  if (r != kResultOk) return heddle::Errorf("host resizeView returned %d", r);
  return {};
}

heddle::Result<heddle::editor::StopFunc> EditorBridge::StartTimer(std::chrono::nanoseconds interval,
                                                                  heddle::editor::TickFunc tick) {
  if (!tick || interval.count() <= 0) return InvalidArgument();
  if (!native || (attachment_ != Attachment::kAttaching && attachment_ != Attachment::kAttached))
    return NotImplemented();
  const int64_t ns = interval.count();
  const uint64_t ms = uint64_t(ns / 1000000 + (ns % 1000000 != 0 ? 1 : 0));
  // Timers stop before their view goes, so a tick always finds the view and, through it, the
  // instance; the hold keeps them while the tick runs, since the host may drop its last
  // reference from inside. Ticks run on the host's UI thread, where it hears of programs the
  // audio thread applied.
  PlugView* held = native;
  heddle::Instance* instance = instance_.get();
  auto held_tick = std::make_shared<const Timer::Tick>([held, instance, tick = std::move(tick)] {
    const ViewHold hold(*held);
    tick();
    instance->ReportAppliedPrograms();
  });
  Timer* timer = native->StartTimer(std::move(held_tick), ms);
  if (!timer) return NotImplemented();
  const uint64_t id = next_timer_++;
  timers_[id] = timer;
  return heddle::editor::StopFunc([bridge = weak_from_this(), id] {
    if (const std::shared_ptr<EditorBridge> b = bridge.lock()) b->StopTimer(id);
  });
}

void EditorBridge::StopTimer(uint64_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Timer* timer = it->second;
  timers_.erase(it);
  timer->Stop();
}

void EditorBridge::StopTimers() {
  while (!timers_.empty()) StopTimer(timers_.begin()->first);
}

}  // namespace vst3::wrapper
