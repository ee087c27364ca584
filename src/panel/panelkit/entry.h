// The one-line text box opened over a widget's value field for typing a value.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "panel/panelkit/canvas.h"
#include "pixels/geometry.h"

namespace panel::panelkit {

class Widget;

// Never more code points than this.
inline constexpr int kEntryCapacity = 24;

struct Entry {
  Widget* w = nullptr;
  std::u32string text;
  int caret = 0;
  int anchor = 0;      // the other end of the selection
  std::string before;  // the text the entry was opened with

  // Opened with everything selected.
  Entry(Widget* on, std::string_view opened);

  std::pair<int, int> Span() const;
  std::string Selected() const;
  std::string Utf8() const;
  void SelectAll();
  void MoveTo(int i, bool selecting);
  // Replaces the selection; control characters are dropped and the text stays within capacity.
  void insert(std::string_view s);
  // Deletes the selection, or the code point before (-1) or after (+1) the caret.
  void erase(int direction);
  // Caret and anchor to the index whose offset is nearest x; the smaller index on a tie.
  void Place(double x, const pixels::RectF& field);
  double Offset(int i, const pixels::RectF& field) const;
  void Paint(Canvas& c, const pixels::RectF& field) const;
};

// The first line of pasted text, trimmed.
std::string FirstLine(std::string_view text);

}  // namespace panel::panelkit
