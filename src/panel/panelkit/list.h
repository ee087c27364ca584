// The popup list of a drop-down's choices.
#pragma once

namespace panel::panelkit {

class Widget;

inline constexpr double kListPadding = 4;  // above the first row and below the last
inline constexpr double kListRow = 24;

struct List {
  Widget* of = nullptr;          // the drop-down
  double width = 0, height = 0;  // logical units of the popup
  int hover = 0;
  int down = -1;  // row pressed with the left button

  // -1 outside the rows.
  int Row(double x, double y) const {
    if (x < 0 || x >= width || y < kListPadding || y >= height - kListPadding) return -1;
    return int((y - kListPadding) / kListRow);
  }
};

inline double ListHeight(int names) {
  return kListRow * names + 2 * kListPadding;
}

}  // namespace panel::panelkit
