// The connection's keyboard map and the core-protocol rules from key code to key symbol,
// typed character and framework key.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ui/native/event.h"

namespace ui::native {

inline constexpr uint32_t kKeysymNoSymbol = 0;
inline constexpr uint32_t kKeysymNumLock = 0xFF7F;
inline constexpr uint32_t kKeysymModeSwitch = 0xFF7E;
inline constexpr uint32_t kKeysymCapsLock = 0xFFE5;
inline constexpr uint32_t kKeysymShiftLock = 0xFFE6;

struct CasePair {
  uint32_t lower;
  uint32_t upper;
};

CasePair ConvertCase(uint32_t sym);
int32_t KeysymRune(uint32_t sym);
Key KeysymKey(uint32_t sym);

struct X11Keymap {
  int min_keycode = 0;
  int per_code = 0;
  std::vector<uint32_t> syms;
  uint16_t num_lock = 0;
  uint16_t mode_switch = 0;
  bool lock_is_caps = false;
  bool lock_is_shift = false;

  // rows: Shift, Lock, Control, Mod1 ... Mod5, each a list of key codes.
  void SetModifiers(const std::array<std::vector<uint8_t>, 8>& rows);
  // state: the event's XCB_MOD_MASK_* bits.
  uint32_t Lookup(uint32_t code, uint32_t state) const;
  uint32_t SymbolAt(uint32_t code, int column) const;
};

}  // namespace ui::native
