#include "ui/native/keysym.h"

namespace ui::native {

CasePair convertCase(uint32_t sym) {
  if ((sym >= 0x41 && sym <= 0x5A) || (sym >= 0xC0 && sym <= 0xDE && sym != 0xD7)) {
    return {sym + 0x20, sym};
  }
  if ((sym >= 0x61 && sym <= 0x7A) || (sym >= 0xE0 && sym <= 0xFE && sym != 0xF7)) {
    return {sym, sym - 0x20};
  }
  if (sym >= 0x1000000) {
    const uint32_t lower = (sym >= 0x1000041 && sym <= 0x100005A) ? sym + 0x20 : sym;
    const uint32_t upper = (sym >= 0x1000061 && sym <= 0x100007A) ? sym - 0x20 : sym;
    return {lower, upper};
  }
  return {sym, sym};
}

int32_t keysymRune(uint32_t sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    return static_cast<int32_t>(sym);
  if (sym >= 0x1000100 && sym <= 0x110FFFF) return static_cast<int32_t>(sym - 0x1000000);
  if (sym == 0x20AC) return 0x20AC;
  if (sym == 0xFF80) return ' ';
  if (sym >= 0xFFAA && sym <= 0xFFAF) return static_cast<int32_t>(sym - 0xFFAA + 0x2A);
  if (sym >= 0xFFB0 && sym <= 0xFFB9) return static_cast<int32_t>(sym - 0xFF80);
  return 0;
}

Key keysymKey(uint32_t sym) {
  switch (sym) {
    case 0x20:
      return KeySpace;
    case 0xFE20:
      return KeyBackTab;
    case 0xFF08:
      return KeyBackspace;
    case 0xFF09:
      return KeyTab;
    case 0xFF0D:
    case 0xFF8D:
      return KeyEnter;
    case 0xFF1B:
      return KeyEscape;
    case 0xFF50:
    case 0xFF95:
      return KeyHome;
    case 0xFF51:
    case 0xFF96:
      return KeyLeft;
    case 0xFF52:
    case 0xFF97:
      return KeyUp;
    case 0xFF53:
    case 0xFF98:
      return KeyRight;
    case 0xFF54:
    case 0xFF99:
      return KeyDown;
    case 0xFF55:
    case 0xFF9A:
      return KeyPageUp;
    case 0xFF56:
    case 0xFF9B:
      return KeyPageDown;
    case 0xFF57:
    case 0xFF9C:
      return KeyEnd;
    case 0xFF63:
    case 0xFF9E:
      return KeyInsert;
    case 0xFFFF:
    case 0xFF9F:
      return KeyDelete;
    default:
      break;
  }
  if (sym >= 0xFFBE && sym <= 0xFFC9) return static_cast<Key>(KeyF1 + (sym - 0xFFBE));
  return KeyNone;
}

uint32_t x11Keymap::symbolAt(uint32_t code, int column) const {
  if (static_cast<int64_t>(code) < minKeycode || column < 0 || column >= perCode) return 0;
  const size_t index = (static_cast<size_t>(code) - minKeycode) * perCode + column;
  return index < syms.size() ? syms[index] : 0;
}

void x11Keymap::setModifiers(const std::array<std::vector<uint8_t>, 8>& rows) {
  numLock = 0;
  modeSwitch = 0;
  lockIsCaps = false;
  lockIsShift = false;
  for (int m = 0; m < 8; ++m) {
    for (uint8_t code : rows[m]) {
      if (code == 0) continue;
      for (int column = 0; column < perCode; ++column) {
        const uint32_t s = symbolAt(code, column);
        if (m == 1) {
          if (s == keysymCapsLock) lockIsCaps = true;
          if (s == keysymShiftLock) lockIsShift = true;
        } else if (m >= 3) {
          if (s == keysymNumLock) numLock = static_cast<uint16_t>(1u << m);
          if (s == keysymModeSwitch) modeSwitch = static_cast<uint16_t>(1u << m);
        }
      }
    }
  }
}

uint32_t x11Keymap::lookup(uint32_t code, uint32_t state) const {
  int group = 0;
  if (modeSwitch != 0 && (state & modeSwitch) != 0 &&
      (symbolAt(code, 2) != 0 || symbolAt(code, 3) != 0)) {
    group = 2;
  }
  uint32_t first = symbolAt(code, group);
  uint32_t second = symbolAt(code, group + 1);
  if (second == keysymNoSymbol) {
    const CasePair c = convertCase(first);
    if (c.lower != c.upper) {
      first = c.lower;
      second = c.upper;
    } else {
      second = first;
    }
  }
  const bool shift = (state & xShiftMask) != 0;
  const bool lock = (state & xLockMask) != 0;
  if (numLock != 0 && (state & numLock) != 0 && second >= 0xFF80 && second <= 0xFFBD) {
    if (shift || (lock && lockIsShift)) return first;
    return second;
  }
  if (!shift) {
    if (!lock) return first;
    if (lockIsCaps) return convertCase(first).upper;
    if (lockIsShift) return second;
    return first;
  }
  if (lock && lockIsCaps) return convertCase(second).upper;
  return second;
}

}  // namespace ui::native
