/*
 * Forwards each editor request to the callback given at construction; a default-built context
 * holds no callbacks, so every request then answers kNotImplemented instead of calling an empty
 * std::function.
 */
#include "heddle/editor/context.h"

namespace heddle::editor {

namespace {
Error NotImplemented() {
  return Error::OfKind(ErrorKind::kNotImplemented);
}
}  // namespace

Error EditorContext::RequestResize(EditorSize size) const {
  return resize_ ? resize_(size) : NotImplemented();
}

Result<StopFunc> EditorContext::StartTimer(std::chrono::nanoseconds interval, TickFunc tick) const {
  if (!start_timer_) return NotImplemented();
  return start_timer_(interval, std::move(tick));
}

Error EditorContext::MarkDirty() const {
  return mark_dirty_ ? mark_dirty_() : NotImplemented();
}

}  // namespace heddle::editor
