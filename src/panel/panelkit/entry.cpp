#include "panel/panelkit/entry.h"

#include <algorithm>
#include <cmath>

#include "heddle/param/fold.h"
#include "panel/gfx/utf8.h"
#include "panel/panelkit/fonts.h"
#include "panel/panelkit/theme.h"

namespace panel::panelkit {

namespace {

bool control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

double width(std::u32string_view points) {
  return textWidth(12, true, utf8Of(points));
}

}  // namespace

std::u32string codePoints(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) out.push_back(gfx::NextRune(utf8, i));
  return out;
}

std::string utf8Of(std::u32string_view points) {
  std::string out;
  for (char32_t c : points) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string firstLine(std::string_view text) {
  std::string_view t = heddle::param::trimSpace(text);
  if (const size_t nl = t.find('\n'); nl != std::string_view::npos) t = t.substr(0, nl);
  return std::string(heddle::param::trimSpace(t));
}

entry::entry(widget* on, std::string_view opened)
    : w(on), text(codePoints(opened)), before(opened) {
  selectAll();
}

std::pair<int, int> entry::span() const {
  return {std::min(anchor, caret), std::max(anchor, caret)};
}

std::string entry::selected() const {
  const auto [from, to] = span();
  return utf8Of(std::u32string_view(text).substr(from, to - from));
}

std::string entry::utf8() const {
  return utf8Of(text);
}

void entry::selectAll() {
  anchor = 0;
  caret = int(text.size());
}

void entry::moveTo(int i, bool selecting) {
  caret = i;
  if (!selecting) anchor = i;
}

void entry::insert(std::string_view s) {
  std::u32string add;
  for (char32_t c : codePoints(s)) {
    if (!control(c)) add.push_back(c);
  }
  const auto [from, to] = span();
  const int room = entryCapacity - (int(text.size()) - (to - from));
  if (int(add.size()) > std::max(room, 0)) add.resize(std::max(room, 0));
  text = text.substr(0, from) + add + text.substr(to);
  caret = anchor = std::min(from + int(add.size()), int(text.size()));
}

void entry::erase(int direction) {
  if (caret == anchor) caret = std::clamp(caret + direction, 0, int(text.size()));
  insert("");
}

double entry::offset(int i, const rect& field) const {
  const std::u32string_view t(text);
  return field.x + field.w / 2 - width(t) / 2 + width(t.substr(0, i));
}

void entry::place(double x, const rect& field) {
  int best = 0;
  double nearest = std::fabs(offset(0, field) - x);
  for (int i = 1; i <= int(text.size()); ++i) {
    const double d = std::fabs(offset(i, field) - x);
    if (d < nearest) best = i, nearest = d;
  }
  moveTo(best, false);
}

void entry::paint(canvas& c, const rect& field) const {
  const double mid = field.y + field.h / 2;
  c.box(colorBody, colorAccent, field.x, field.y, field.w, field.h, 4);
  const auto [from, to] = span();
  if (from != to) {
    const double x0 = offset(from, field);
    c.fill(mix(colorBody, colorAccent, 0.45), x0, mid - 8, offset(to, field) - x0, 16);
  }
  c.text(offset(0, field), mid + 4.5, 12, true, alignLeft, colorText, utf8());
  c.fill(colorText, offset(caret, field), mid - 8, 1, 16);
}

}  // namespace panel::panelkit
