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

inline constexpr std::chrono::nanoseconds defaultTick{16'000'000};
inline constexpr double defaultMaxScale = 8;
inline constexpr int pumpBatch = 256;  // events handled per tick at most

struct Options {
  std::vector<EditorPlatform> Platforms;  // empty: every platform the kit supports
  std::string Title;
  native::InputMask Input = 0;
  std::chrono::nanoseconds Tick{0};  // <= 0: defaultTick
  bool Scalable = false;
  double MinScale = 0;  // <= 0: 0.5
  double MaxScale = 0;  // <= 0: defaultMaxScale
  // Present: the view is resizable and sizes pass through it.
  std::function<EditorSize(EditorSize)> Constrain;
  bool BackingResolution = false;  // paint at the window's backing pixel size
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
  friend class view;
  explicit Kit(class view* v) : view_(v) {}
  class view* view_;
};

// Null without a content. The view is an EditorInput and a ScalableEditor, and a
// ResizableEditor when options.Constrain is present.
std::unique_ptr<heddle::editor::EditorView> New(heddle::editor::EditorContext ctx,
                                                std::shared_ptr<Content> content, Options options);

}  // namespace ui::editorkit
