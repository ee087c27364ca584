// Logical rectangles of widget boxes and value fields.
#pragma once

namespace panel::panelkit {

// Left and top edges inside, right and bottom edges outside.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool Contains(double px, double py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
};

}  // namespace panel::panelkit
