/*
 * Holds the text being typed over a widget as code points, with a caret and an anchor whose span
 * is the selection. Edits all pass through insert, which replaces that span; erase first widens an
 * empty span by one code point. Offset turns an index into an x position in the centred text, and
 * both Place and Paint rely on it, so clicks land where the glyphs are drawn.
 */
#include "panel/panelkit/entry.h"

#include <algorithm>
#include <cmath>

#include "heddle/core/utf.h"
#include "heddle/param/fold.h"
#include "panel/panelkit/fonts.h"
#include "panel/panelkit/theme.h"

namespace panel::panelkit {

namespace {

bool Control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Size 12 and bold must match the Text call in Entry::Paint, or the caret and selection drift away
// from the glyphs.
double Width(std::u32string_view points) {
  return TextWidth(12, true, heddle::utf::Utf8(points));
}

}  // namespace

std::string FirstLine(std::string_view text) {
  std::string_view t = heddle::param::TrimSpace(text);
  if (const size_t nl = t.find('\n'); nl != std::string_view::npos) t = t.substr(0, nl);
  // The second trim removes white space left in front of the line break: " 440 Hz \nsine" gives
  // "440 Hz".
  return std::string(heddle::param::TrimSpace(t));
}

Entry::Entry(Widget* on, std::string_view opened)
    : w(on), text(heddle::utf::CodePoints(opened)), before(opened) {
  SelectAll();
}

std::pair<int, int> Entry::Span() const {
  return {std::min(anchor, caret), std::max(anchor, caret)};
}

std::string Entry::Selected() const {
  const auto [from, to] = Span();
  return heddle::utf::Utf8(std::u32string_view(text).substr(from, to - from));
}

std::string Entry::Utf8() const {
  return heddle::utf::Utf8(text);
}

void Entry::SelectAll() {
  anchor = 0;
  caret = int(text.size());
}

void Entry::MoveTo(int i, bool selecting) {
  caret = i;
  if (!selecting) anchor = i;
}

void Entry::insert(std::string_view s) {
  std::u32string add;
  for (char32_t c : heddle::utf::CodePoints(s)) {
    if (!Control(c)) add.push_back(c);
  }
  const auto [from, to] = Span();
  // The selected code points are about to go, so they count as free room: 20 in the text with 5
  // selected leave 24 - 15 = 9. A text opened longer than the capacity makes this negative, hence
  // the clamp to 0.
  const int room = kEntryCapacity - (int(text.size()) - (to - from));
  if (int(add.size()) > std::max(room, 0)) add.resize(std::max(room, 0));
  text = text.substr(0, from) + add + text.substr(to);
  caret = anchor = std::min(from + int(add.size()), int(text.size()));
}

void Entry::erase(int direction) {
  // At either end the clamp leaves caret and anchor equal, and the insert below then removes
  // nothing.
  if (caret == anchor) caret = std::clamp(caret + direction, 0, int(text.size()));
  insert("");
}

double Entry::Offset(int i, const pixels::RectF& field) const {
  const std::u32string_view t(text);
  // The text is centred: in a field 100 wide starting at x 0, a text 40 wide begins at 30.
  return field.min.x + field.Width() / 2 - Width(t) / 2 + Width(t.substr(0, i));
}

void Entry::Place(double x, const pixels::RectF& field) {
  int best = 0;
  double nearest = std::fabs(Offset(0, field) - x);
  for (int i = 1; i <= int(text.size()); ++i) {
    const double d = std::fabs(Offset(i, field) - x);
    if (d < nearest) best = i, nearest = d;
  }
  MoveTo(best, false);
}

void Entry::Paint(Canvas& c, const pixels::RectF& field) const {
  const double mid = field.min.y + field.Height() / 2;
  c.Box(kColorBody, kColorAccent, field.min.x, field.min.y, field.Width(), field.Height(), 4);
  const auto [from, to] = Span();
  if (from != to) {
    const double x0 = Offset(from, field);
    c.Fill(Mix(kColorBody, kColorAccent, 0.45), x0, mid - 8, Offset(to, field) - x0, 16);
  }
  c.Text(Offset(0, field), mid + 4.5, 12, true, kAlignLeft, kColorText, Utf8());
  c.Fill(kColorText, Offset(caret, field), mid - 8, 1, 16);
}

}  // namespace panel::panelkit
