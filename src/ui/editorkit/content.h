// What an editor built on the kit supplies: its logical size, its picture and its
// reactions to events; the reactions to timer ticks, attachment and host keys are optional.
#pragma once

#include <cstdint>
#include <vector>

#include "heddle/editor/editor.h"
#include "heddle/editor/parameters.h"
#include "pixels/image.h"
#include "ui/native/event.h"

namespace ui::editorkit {

using heddle::editor::EditorKey;
using heddle::editor::EditorPlatform;
using heddle::editor::EditorSize;
// Parameter access for gestures; the framework's EditorParameters is one.
using Params = heddle::editor::ParameterAccess;

class Kit;

struct Frame {
  pixels::RgbaImage rgba;  // the window's pixel size, origin (0, 0)
  EditorSize logical;
  // Image pixels per logical unit.
  double scale_x = 0;
  double scale_y = 0;
  // rgba still holds the picture of the last paint.
  bool kept = false;
  // What the paint changed, in image pixels: the whole image when Paint is called; a content
  // that changed less narrows it, and only that is presented.
  std::vector<pixels::Rect> changed;
};

class Content {
 public:
  virtual ~Content() = default;
  // The layout size in logical units, at scale 1.
  virtual EditorSize LogicalSize() = 0;
  // Draws the picture; of a kept one, only what changed need be drawn.
  virtual void Paint(Frame& frame) = 0;
  // Coordinates arrive in logical units. True when the event was used.
  virtual bool Event(Kit& kit, const native::Event& event) = 0;

  // On every timer tick, after the window's events are handled.
  virtual void Tick(Kit& /*kit*/) {}
  virtual void Attached(Kit& /*kit*/) {}  // after the window is open
  virtual void Detached(Kit& /*kit*/) {}  // after it is closed
  // Keys the host forwards through its plug view rather than through the window; true when
  // used.
  virtual bool HostKey(Kit& /*kit*/, EditorKey /*key*/, bool /*down*/) { return false; }
};

}  // namespace ui::editorkit
