// Keyboard handling of the panel: focus travel, value keys, text-entry editing and clipboard keys.
#include <algorithm>

#include "panel/panelkit/controls.h"
#include "panel/panelkit/panel.h"

namespace panel::panelkit {

namespace native = ui::native;

namespace {

constexpr native::Modifiers chordMods = native::ModControl | native::ModAlt | native::ModMeta;

bool segmented(const widget& w) {
  return w.kind() == kind::selector || w.kind() == kind::choice;
}

// A Control chord's letter by raw key, whatever character the layout gives it.
uint32_t shortcut(const native::Event& e) {
  if (!(e.Mods & native::ModControl) || (e.Mods & native::ModAlt) || e.Key != native::KeyNone) {
    return 0;
  }
  if (e.RawKey >= 'a' && e.RawKey <= 'z') return e.RawKey;
  if (e.RawKey >= 'A' && e.RawKey <= 'Z') return e.RawKey + 32;
  return 0;
}

}  // namespace

bool Panel::key(const native::Event& e) {
  if (held_) return false;
  if (list_) return listKey(e);
  const bool tab = e.Key == native::KeyTab || e.Key == native::KeyBackTab;
  if (entry_ && !tab) return typed(e);
  if (e.Mods & chordMods) return false;
  if (tab) {
    const uint64_t counter = attachment_;
    apply();
    if (attached(counter)) {
      nextFocus(e.Key == native::KeyBackTab || (e.Mods & native::ModShift));
    }
    return true;
  }
  if (!focus_ || !focus_->data().enabled()) return false;
  widget& w = *focus_;
  const base& b = w.data();
  const double fine = (e.Mods & native::ModShift) && b.continuous() ? 10 : 1;
  const double page = b.continuous() ? 10 : std::max(b.steps / 10, 1);
  // Segmented widgets list their choices left to right: Right and Down select the next one.
  const double forward = segmented(w) ? -1 : 1;
  switch (e.Key) {
    case native::KeyRight:
      return w.turn(*this, forward / fine);
    case native::KeyUp:
      return w.turn(*this, 1 / fine);
    case native::KeyLeft:
      return w.turn(*this, -forward / fine);
    case native::KeyDown:
      return w.turn(*this, -1 / fine);
    case native::KeyHome:
      set(w, 0);
      return true;
    case native::KeyEnd:
      set(w, 1);
      return true;
    case native::KeyPageUp:
      return w.turn(*this, page);
    case native::KeyPageDown:
      return w.turn(*this, -page);
    case native::KeyEnter:
      w.enter(*this);
      return true;
    case native::KeySpace:
      return space(w);
    default:
      if (e.Rune == ' ' && tabbed_) return !w.field();
      return false;
  }
}

bool Panel::space(widget& w) {
  if (!tabbed_ || w.field()) return false;
  w.enter(*this);
  return true;
}

void Panel::nextFocus(bool back) {
  const int n = int(widgets_.size());
  int i = -1;
  for (int k = 0; k < n; ++k) {
    if (widgets_[k].get() == focus_) i = k;
  }
  if (i == -1 && back) i = 0;
  for (int k = 0; k < n; ++k) {
    i = back ? (i - 1 + n) % n : (i + 1) % n;
    if (widgets_[i]->data().enabled()) {
      focus_ = widgets_[i].get();
      tabbed_ = true;
      invalidate();
      return;
    }
  }
}

bool Panel::keyEquivalent(const native::Event& e) {
  if (!entry_ || held_ || list_) return false;
  if ((e.Mods & ~native::ModCapsLock) != native::ModMeta) return false;
  uint32_t letter = uint32_t(e.Rune);
  if (letter >= 'A' && letter <= 'Z') letter += 32;
  if (!clipboardKey(letter)) return false;
  invalidate();
  return true;
}

bool Panel::typed(const native::Event& e) {
  entry& t = *entry_;
  const bool selecting = e.Mods & native::ModShift;
  const int length = int(t.text.size());
  switch (e.Key) {
    case native::KeyLeft:
      t.moveTo(std::max(t.caret - 1, 0), selecting);
      break;
    case native::KeyRight:
      t.moveTo(std::min(t.caret + 1, length), selecting);
      break;
    case native::KeyHome:
      t.moveTo(0, selecting);
      break;
    case native::KeyEnd:
      t.moveTo(length, selecting);
      break;
    case native::KeyEnter:
      apply();
      return true;
    case native::KeyEscape:
      entry_.reset();
      break;
    case native::KeyBackspace:
      t.erase(-1);
      break;
    case native::KeyDelete:
      t.erase(+1);
      break;
    default:
      if (clipboardKey(shortcut(e))) break;
      if (e.Rune > 0 && (!(e.Mods & native::ModControl) || (e.Mods & native::ModAlt)) &&
          !(e.Mods & native::ModMeta)) {
        t.insert(utf8Of(std::u32string(1, char32_t(e.Rune))));
      }
  }
  invalidate();
  return true;
}

bool Panel::clipboardKey(uint32_t letter) {
  entry& t = *entry_;
  switch (letter) {
    case 'a':
      t.selectAll();
      return true;
    case 'c':
    case 'x':
      if (const std::string s = t.selected(); !s.empty() && window_) window_->SetClipboardText(s);
      if (letter == 'x') t.insert("");
      return true;
    case 'v':
      if (window_) window_->RequestClipboardText();
      return true;
    default:
      return false;
  }
}

}  // namespace panel::panelkit
