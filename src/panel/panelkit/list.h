// The popup list of a drop-down's choices.
#pragma once

namespace panel::panelkit {

class widget;

inline constexpr double listPadding = 4;  // above the first row and below the last
inline constexpr double listRow = 24;

struct list {
  widget* of = nullptr;          // the drop-down
  double width = 0, height = 0;  // logical units of the popup
  int hover = 0;
  int down = -1;  // row pressed with the left button

  // -1 outside the rows.
  int row(double x, double y) const {
    if (x < 0 || x >= width || y < listPadding || y >= height - listPadding) return -1;
    return int((y - listPadding) / listRow);
  }
};

inline double listHeight(int names) {
  return listRow * names + 2 * listPadding;
}

}  // namespace panel::panelkit
