// The one-line text box opened over a widget's value field for typing a value.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "panel/panelkit/canvas.h"
#include "panel/panelkit/rect.h"

namespace panel::panelkit {

class widget;

// Never more code points than this.
inline constexpr int entryCapacity = 24;

struct entry {
  widget* w = nullptr;
  std::u32string text;
  int caret = 0;
  int anchor = 0;      // the other end of the selection
  std::string before;  // the text the entry was opened with

  // Opened with everything selected.
  entry(widget* on, std::string_view opened);

  std::pair<int, int> span() const;
  std::string selected() const;
  std::string utf8() const;
  void selectAll();
  void moveTo(int i, bool selecting);
  // Replaces the selection; control characters are dropped and the text stays within capacity.
  void insert(std::string_view s);
  // Deletes the selection, or the code point before (-1) or after (+1) the caret.
  void erase(int direction);
  // Caret and anchor to the index whose offset is nearest x; the smaller index on a tie.
  void place(double x, const rect& field);
  double offset(int i, const rect& field) const;
  void paint(canvas& c, const rect& field) const;
};

// The first line of pasted text, trimmed.
std::string firstLine(std::string_view text);

std::u32string codePoints(std::string_view utf8);
std::string utf8Of(std::u32string_view points);

}  // namespace panel::panelkit
