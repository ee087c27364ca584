// One parameter gesture: begin, any number of performs, end, with the value kept in range.
#pragma once

#include <cstdint>

#include "heddle/core/error.h"
#include "ui/editorkit/content.h"

namespace ui::editorkit {

class View;

struct ParamDrag {
  editorkit::Params* params = nullptr;
  // Set and read by the drag's user only.
  double range = 0;
  double fine = 0;
  bool horizontal = false;

  // Ends a running gesture first. (x, y): the pointer at the start, in logical units.
  heddle::Error Begin(uint32_t id, double x, double y);
  // Clamped to [0, 1]; NaN and calls outside a gesture are ignored.
  void Set(double normalized);
  void End();

  bool Active() const { return active_; }
  uint32_t ID() const { return id_; }
  // The last normalized value sent.
  double Value() const { return value_; }
  // The pointer coordinate at the start along the drag axis (x, or -y when vertical).
  double Last() const { return last_; }

 private:
  friend class View;
  uint32_t id_ = 0;
  bool active_ = false;
  double value_ = 0;
  double last_ = 0;
};

}  // namespace ui::editorkit
