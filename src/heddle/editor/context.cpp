#include "heddle/editor/context.h"

namespace heddle::editor {

namespace {
Error notImplemented() {
  return Error::ofKind(ErrorKind::NotImplemented);
}
}  // namespace

Error EditorContext::RequestResize(EditorSize size) const {
  return resize_ ? resize_(size) : notImplemented();
}

Result<StopFunc> EditorContext::StartTimer(std::chrono::nanoseconds interval, TickFunc tick) const {
  if (!startTimer_) return notImplemented();
  return startTimer_(interval, std::move(tick));
}

Error EditorContext::MarkDirty() const {
  return markDirty_ ? markDirty_() : notImplemented();
}

}  // namespace heddle::editor
