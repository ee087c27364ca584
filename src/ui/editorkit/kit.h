// The framework's ready-made editor view: a native child window driven on host timer
// ticks, painting a Content only when something was invalidated.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "ui/editorkit/content.h"
#include "ui/editorkit/param_drag.h"
#include "ui/native/native.h"

namespace ui::editorkit {

inline constexpr std::chrono::nanoseconds kDefaultTick{16'000'000};
inline constexpr double kDefaultMinScale = 0.5;
inline constexpr double kDefaultMaxScale = 8;
inline constexpr int kPumpBatch = 256;  // events handled per tick at most

struct Options {
  std::string title;
  native::InputMask input = 0;
  std::chrono::nanoseconds tick{0};  // <= 0: kDefaultTick
  bool scalable = false;
  double min_scale = 0;  // <= 0: kDefaultMinScale
  double max_scale = 0;  // <= 0: kDefaultMaxScale
  // Present: the view is resizable and sizes pass through it.
  std::function<EditorSize(EditorSize)> constrain;
  bool backing_resolution = false;  // paint at the window's backing pixel size
};

// What the content is handed in every call.
class Kit {
 public:
  // The frame is repainted at the next flush, after the current event or tick.
  void Invalidate();
  // Grabs the pointer; false without an open window.
  bool Capture();
  void ReleaseCapture();
  // The gesture is ended when the pointer grab or the focus is lost, or the view is
  // removed; the drag must outlive the view.
  void Track(ParamDrag& drag);
  // The open window, or null while detached.
  std::shared_ptr<native::Window> Window() const;

 private:
  friend class View;
  explicit Kit(class View* v) : view_(v) {}
  class View* view_;
};

}  // namespace ui::editorkit
