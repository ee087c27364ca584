// The host services an editor is handed when it is created: resizing through the host's
// frame, timers through the host's run loop, and the project's dirty mark.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "heddle/core/error.h"
#include "heddle/editor/editor.h"
#include "heddle/editor/parameters.h"

namespace heddle::editor {

using TickFunc = std::function<void()>;
// Cancels a timer; calling it again does nothing.
using StopFunc = std::function<void()>;
using ResizeFunc = std::function<Error(EditorSize)>;
using StartTimerFunc = std::function<Result<StopFunc>(std::chrono::nanoseconds, TickFunc)>;
using MarkDirtyFunc = std::function<Error()>;

struct EditorContext {
  EditorContext() = default;
  EditorContext(std::shared_ptr<ParameterAccess> parameters, ResizeFunc resize,
                StartTimerFunc start_timer, MarkDirtyFunc mark_dirty)
      : parameters(std::move(parameters)),
        resize_(std::move(resize)),
        start_timer_(std::move(start_timer)),
        mark_dirty_(std::move(mark_dirty)) {}

  // Asks the host for a new view size; the view changes when the host answers with onSize.
  Error RequestResize(EditorSize size) const;
  // Ticks arrive on the host's UI thread.
  Result<StopFunc> StartTimer(std::chrono::nanoseconds interval, TickFunc tick) const;
  Error MarkDirty() const;

  // Never null; the default answers as for no instance.
  std::shared_ptr<ParameterAccess> parameters = std::make_shared<EditorParameters>();

 private:
  ResizeFunc resize_;
  StartTimerFunc start_timer_;
  MarkDirtyFunc mark_dirty_;
};

}  // namespace heddle::editor
