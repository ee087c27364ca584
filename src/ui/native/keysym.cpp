/*
 * Turns an X11 key code and modifier state into a key symbol, and a symbol into a character or
 * framework key. The table fields must be filled before SetModifiers, which searches them through
 * SymbolAt for the lock and modifier keys. Lookup then depends on the masks and lock flags found
 * there, so a changed table or modifier mapping needs SetModifiers again.
 */
#include "ui/native/keysym.h"

namespace ui::native {

CasePair ConvertCase(uint32_t sym) {
  // Latin-1 capitals lie 0x20 below their small letters: 0x41 gives {0x61, 0x41}. 0xD7 and 0xF7
  // are the multiplication and division signs and have no case.
  if ((sym >= 0x41 && sym <= 0x5A) || (sym >= 0xC0 && sym <= 0xDE && sym != 0xD7)) {
    return {sym + 0x20, sym};
  }
  if ((sym >= 0x61 && sym <= 0x7A) || (sym >= 0xE0 && sym <= 0xFE && sym != 0xF7)) {
    return {sym, sym - 0x20};
  }
  // These symbols carry a Unicode code point above 0x1000000. Only the ASCII letters among them
  // are converted; others are returned as both cases.
  if (sym >= 0x1000000) {
    const uint32_t lower = (sym >= 0x1000041 && sym <= 0x100005A) ? sym + 0x20 : sym;
    const uint32_t upper = (sym >= 0x1000061 && sym <= 0x100007A) ? sym - 0x20 : sym;
    return {lower, upper};
  }
  return {sym, sym};
}

int32_t KeysymRune(uint32_t sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    return static_cast<int32_t>(sym);
  // Subtracting the offset leaves the code point: 0x1000416 gives 0x416.
  if (sym >= 0x1000100 && sym <= 0x110FFFF) return static_cast<int32_t>(sym - 0x1000000);
  if (sym == 0x20AC) return 0x20AC;
  if (sym == 0xFF80) return ' ';
  // Keypad operators: 0xFFAB gives 0x2B, the plus sign.
  if (sym >= 0xFFAA && sym <= 0xFFAF) return static_cast<int32_t>(sym - 0xFFAA + 0x2A);
  // Keypad digits: 0xFFB5 gives 0x35, the digit 5.
  if (sym >= 0xFFB0 && sym <= 0xFFB9) return static_cast<int32_t>(sym - 0xFF80);
  return 0;
}

Key KeysymKey(uint32_t sym) {
  switch (sym) {
    case 0x20:
      return kKeySpace;
    case 0xFE20:
      return kKeyBackTab;
    case 0xFF08:
      return kKeyBackspace;
    case 0xFF09:
      return kKeyTab;
    case 0xFF0D:
    case 0xFF8D:
      return kKeyEnter;
    case 0xFF1B:
      return kKeyEscape;
    case 0xFF50:
    case 0xFF95:
      return kKeyHome;
    case 0xFF51:
    case 0xFF96:
      return kKeyLeft;
    case 0xFF52:
    case 0xFF97:
      return kKeyUp;
    case 0xFF53:
    case 0xFF98:
      return kKeyRight;
    case 0xFF54:
    case 0xFF99:
      return kKeyDown;
    case 0xFF55:
    case 0xFF9A:
      return kKeyPageUp;
    case 0xFF56:
    case 0xFF9B:
      return kKeyPageDown;
    case 0xFF57:
    case 0xFF9C:
      return kKeyEnd;
    case 0xFF63:
    case 0xFF9E:
      return kKeyInsert;
    case 0xFFFF:
    case 0xFF9F:
      return kKeyDelete;
    default:
      break;
  }
  // Both ranges are consecutive, so the distance carries over: 0xFFC0 is 2 past the start and
  // gives kKeyF3.
  if (sym >= 0xFFBE && sym <= 0xFFC9) return static_cast<Key>(kKeyF1 + (sym - 0xFFBE));
  return kKeyNone;
}

uint32_t X11Keymap::SymbolAt(uint32_t code, int column) const {
  // An unfilled map has per_code 0, so every column is refused and the result is no symbol.
  if (static_cast<int64_t>(code) < min_keycode || column < 0 || column >= per_code) return 0;
  // With min_keycode 8 and per_code 4, code 10 in column 1 is entry 9.
  const size_t index = (static_cast<size_t>(code) - min_keycode) * per_code + column;
  return index < syms.size() ? syms[index] : 0;
}

void X11Keymap::SetModifiers(const std::array<std::vector<uint8_t>, 8>& rows) {
  num_lock = 0;
  mode_switch = 0;
  lock_is_caps = false;
  lock_is_shift = false;
  for (int m = 0; m < 8; ++m) {
    for (uint8_t code : rows[m]) {
      if (code == 0) continue;
      for (int column = 0; column < per_code; ++column) {
        const uint32_t s = SymbolAt(code, column);
        // Row 1 is Lock, where the symbol decides what the lock does. Num Lock and mode switch may
        // sit on any of Mod1 to Mod5, so their mask comes from the row: row 4 gives 16.
        if (m == 1) {
          if (s == kKeysymCapsLock) lock_is_caps = true;
          if (s == kKeysymShiftLock) lock_is_shift = true;
        } else if (m >= 3) {
          if (s == kKeysymNumLock) num_lock = static_cast<uint16_t>(1u << m);
          if (s == kKeysymModeSwitch) mode_switch = static_cast<uint16_t>(1u << m);
        }
      }
    }
  }
}

uint32_t X11Keymap::Lookup(uint32_t code, uint32_t state) const {
  int group = 0;
  // The second group is used only if it has a symbol for this key; otherwise the first group still
  // applies.
  if (mode_switch != 0 && (state & mode_switch) != 0 &&
      (SymbolAt(code, 2) != 0 || SymbolAt(code, 3) != 0)) {
    group = 2;
  }
  uint32_t first = SymbolAt(code, group);
  uint32_t second = SymbolAt(code, group + 1);
  // A key with one symbol gets its shifted one from the case pair: 0x61 alone acts as 0x61 and
  // 0x41. A symbol without case serves for both.
  if (second == kKeysymNoSymbol) {
    const CasePair c = ConvertCase(first);
    if (c.lower != c.upper) {
      first = c.lower;
      second = c.upper;
    } else {
      second = first;
    }
  }
  const bool shift = (state & XCB_MOD_MASK_SHIFT) != 0;
  const bool lock = (state & XCB_MOD_MASK_LOCK) != 0;
  // Num Lock turns Shift around for keypad symbols: with 0xFF95 and 0xFFB7 on a key, a plain press
  // gives 0xFFB7 and Shift gives 0xFF95.
  if (num_lock != 0 && (state & num_lock) != 0 && second >= 0xFF80 && second <= 0xFFBD) {
    if (shift || (lock && lock_is_shift)) return first;
    return second;
  }
  if (!shift) {
    if (!lock) return first;
    if (lock_is_caps) return ConvertCase(first).upper;
    if (lock_is_shift) return second;
    return first;
  }
  if (lock && lock_is_caps) return ConvertCase(second).upper;
  return second;
}

}  // namespace ui::native
