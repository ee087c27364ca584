// Keyboard handling of the panel: focus travel, value keys, text-entry editing and clipboard keys.
#include <algorithm>

#include "heddle/core/utf.h"
#include "panel/panelkit/controls.h"
#include "panel/panelkit/panel.h"

namespace panel::panelkit {

namespace native = ui::native;

namespace {

// Shift is left out because it has its own meaning here: finer steps, or Tab backwards.
constexpr native::Modifiers kChordMods = native::kModControl | native::kModAlt | native::kModMeta;

bool Segmented(const Widget& w) {
  return w.Kind() == Kind::kSelector || w.Kind() == Kind::kChoice;
}

// A Control chord's letter by raw key, whatever character the layout gives it.
uint32_t Shortcut(const native::Event& e) {
  // Control with Alt is how AltGr arrives on some layouts, so it is left to Typed as text.
  if (!(e.mods & native::kModControl) || (e.mods & native::kModAlt) || e.key != native::kKeyNone) {
    return 0;
  }
  if (e.raw_key >= 'a' && e.raw_key <= 'z') return e.raw_key;
  if (e.raw_key >= 'A' && e.raw_key <= 'Z') return e.raw_key + 32;
  // 0 matches no case in ClipboardKey, so it means no shortcut.
  return 0;
}

}  // namespace

// The order of the checks sets who gets a key: a held press refuses it, an open list comes next,
// then an open entry, except that Tab leaves the entry and moves the focus.
bool Panel::Key(const native::Event& e) {
  if (held_) return false;
  if (list_) return ListKey(e);
  const bool tab = e.key == native::kKeyTab || e.key == native::kKeyBackTab;
  if (entry_ && !tab) return Typed(e);
  if (e.mods & kChordMods) return false;
  if (tab) {
    // Applying an entry sets a value, which can lead to the panel being detached; the focus moves
    // only if the attachment is still the same.
    const uint64_t counter = attachment_;
    Apply();
    if (Attached(counter)) {
      NextFocus(e.key == native::kKeyBackTab || (e.mods & native::kModShift));
    }
    return true;
  }
  if (!focus_ || !focus_->data().Enabled()) return false;
  Widget& w = *focus_;
  const Base& b = w.data();
  const double fine = (e.mods & native::kModShift) && b.Continuous() ? 10 : 1;
  // A page is a tenth of the steps but at least one: 45 steps move by 4, 7 steps by 1.
  const double page = b.Continuous() ? 10 : std::max(b.steps / 10, 1);
  // Segmented widgets list their choices left to right: Right and Down select the next one.
  const double forward = Segmented(w) ? -1 : 1;
  switch (e.key) {
    case native::kKeyRight:
      return w.Turn(*this, forward / fine);
    case native::kKeyUp:
      return w.Turn(*this, 1 / fine);
    case native::kKeyLeft:
      return w.Turn(*this, -forward / fine);
    case native::kKeyDown:
      return w.Turn(*this, -1 / fine);
    case native::kKeyHome:
      Set(w, 0);
      return true;
    case native::kKeyEnd:
      Set(w, 1);
      return true;
    case native::kKeyPageUp:
      return w.Turn(*this, page);
    case native::kKeyPageDown:
      return w.Turn(*this, -page);
    case native::kKeyEnter:
      w.Enter(*this);
      return true;
    case native::kKeySpace:
      return Space(w);
    default:
      if (e.rune == ' ' && tabbed_) return !w.Field();
      return false;
  }
}

bool Panel::Space(Widget& w) {
  // Space acts only on a focus reached by Tab and on widgets without a value field. Otherwise it
  // is reported as unhandled.
  if (!tabbed_ || w.Field()) return false;
  w.Enter(*this);
  return true;
}

void Panel::NextFocus(bool back) {
  const int n = int(widgets_.size());
  int i = -1;
  for (int k = 0; k < n; ++k) {
    if (widgets_[k].get() == focus_) i = k;
  }
  // Without a focus, going back starts from 0 so that the first step wraps to the last widget, n -
  // 1.
  if (i == -1 && back) i = 0;
  // At most n tries, so the search ends when everything is disabled, and the widget that has the
  // focus is tried last.
  for (int k = 0; k < n; ++k) {
    i = back ? (i - 1 + n) % n : (i + 1) % n;
    if (widgets_[i]->data().Enabled()) {
      focus_ = widgets_[i].get();
      tabbed_ = true;
      Invalidate();
      return;
    }
  }
}

bool Panel::KeyEquivalent(const native::Event& e) {
  if (!entry_ || held_ || list_) return false;
  // Exactly Meta, with Caps Lock ignored; Shift or Alt added to it makes another chord.
  if ((e.mods & ~native::kModCapsLock) != native::kModMeta) return false;
  uint32_t letter = uint32_t(e.rune);
  if (letter >= 'A' && letter <= 'Z') letter += 32;
  if (!ClipboardKey(letter)) return false;
  Invalidate();
  return true;
}

// Needs an open entry. It reports every key as consumed, even one that changes nothing, so typing
// does not reach the widget below.
bool Panel::Typed(const native::Event& e) {
  Entry& t = *entry_;
  const bool selecting = e.mods & native::kModShift;
  const int length = int(t.text.size());
  switch (e.key) {
    case native::kKeyLeft:
      t.MoveTo(std::max(t.caret - 1, 0), selecting);
      break;
    case native::kKeyRight:
      t.MoveTo(std::min(t.caret + 1, length), selecting);
      break;
    case native::kKeyHome:
      t.MoveTo(0, selecting);
      break;
    case native::kKeyEnd:
      t.MoveTo(length, selecting);
      break;
    case native::kKeyEnter:
      Apply();
      return true;
    case native::kKeyEscape:
      // Closes without setting the value. The reference t dangles from here on, so nothing after
      // the switch may use it.
      entry_.reset();
      break;
    case native::kKeyBackspace:
      t.erase(-1);
      break;
    case native::kKeyDelete:
      t.erase(+1);
      break;
    default:
      if (ClipboardKey(Shortcut(e))) break;
      // Control or Meta chords are not text, but Control with Alt is let through for characters
      // typed with AltGr.
      if (e.rune > 0 && (!(e.mods & native::kModControl) || (e.mods & native::kModAlt)) &&
          !(e.mods & native::kModMeta)) {
        t.insert(heddle::utf::Utf8(std::u32string(1, char32_t(e.rune))));
      }
  }
  Invalidate();
  return true;
}

// Needs an open entry; returns false for letters that are not clipboard keys, so that callers can
// go on with them.
bool Panel::ClipboardKey(uint32_t letter) {
  Entry& t = *entry_;
  switch (letter) {
    case 'a':
      t.SelectAll();
      return true;
    case 'c':
    case 'x':
      // An empty selection leaves the clipboard as it was.
      if (const std::string s = t.Selected(); !s.empty() && window_) window_->SetClipboardText(s);
      if (letter == 'x') t.insert("");
      return true;
    case 'v':
      // The text comes back later as a clipboard event, and Event inserts its first line if an
      // entry is still open then.
      if (window_) window_->RequestClipboardText();
      return true;
    default:
      return false;
  }
}

}  // namespace panel::panelkit
