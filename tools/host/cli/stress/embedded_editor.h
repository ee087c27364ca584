// One plug-in view embedded in a parent window of the stress host's display and served by a
// run loop, as a host's editor window holds it. Close checks what the view left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "cli/stress/x_display.h"
#include "formats/vst3/abi.h"
#include "hostkit/component_handler.h"
#include "hostkit/plug_frame.h"
#include "hostkit/run_loop.h"

namespace cli::stress {

class EmbeddedEditor {
 public:
  // What the frame does when the view asks for a new size; true lets the view have it.
  using Resize = std::function<bool(vst3::IPlugView* view, int32_t width, int32_t height)>;

  // createView("editor"), the frame, the content scale, then attached to `parent`, which
  // takes the view's size. Without `resize` the frame resizes the parent.
  EmbeddedEditor(vst3::IEditController* controller, XDisplay& x, uint32_t parent,
                 hostkit::RunLoop& loop, double scale, Resize resize = nullptr);
  EmbeddedEditor(const EmbeddedEditor&) = delete;
  EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;
  // Takes the view down without checks when Close was not reached.
  ~EmbeddedEditor();

  vst3::IPlugView* view() const { return view_; }
  std::pair<int32_t, int32_t> ViewSize() const;
  // The plug-in's own window inside the parent; 0 while there is none.
  uint32_t Window();
  vst3::tresult SetScale(double scale);

  // A drag with button 1 on knob `knob` (0 to 5) of the head, as the user makes it.
  void PressKnob(int32_t knob);
  void DragUp(int32_t pixels);
  void ReleaseButton();

  // IPlugView.removed, once.
  vst3::tresult Remove();
  // Remove, setFrame(null) and the last release; a refused removal, a reference kept or the
  // frame's references left unbalanced are violations.
  void Close();

 private:
  void Open(hostkit::RunLoop& loop, double scale, Resize resize);
  void TakeDown();

  XDisplay& x_;
  uint32_t parent_;
  vst3::IPlugView* view_ = nullptr;
  std::unique_ptr<hostkit::PlugFrame> frame_;
  bool attached_ = false;
  uint32_t window_ = 0;  // of the drag
  int32_t drag_x_ = 0, drag_y_ = 0;
};

// One round of the run loop: every timer due within 20 ms fires.
void Tick(hostkit::RunLoop& loop);

// Adds the calls' gesture begins (+1) and ends (-1) to `open` per parameter; returns the
// gestures begun.
int64_t AddGestures(const std::vector<hostkit::HandlerCall>& calls,
                    std::map<uint32_t, int64_t>& open);
// A Violation for the first parameter whose gestures did not all end.
void ExpectGesturesEnded(const std::map<uint32_t, int64_t>& open);

}  // namespace cli::stress
