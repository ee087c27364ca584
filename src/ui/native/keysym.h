// The connection's keyboard map and the core-protocol rules from key code to key symbol,
// typed character and framework key.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/native/event.h"

namespace ui::native {

inline constexpr uint32_t keysymNoSymbol = 0;
inline constexpr uint32_t keysymNumLock = 0xFF7F;
inline constexpr uint32_t keysymModeSwitch = 0xFF7E;
inline constexpr uint32_t keysymCapsLock = 0xFFE5;
inline constexpr uint32_t keysymShiftLock = 0xFFE6;

inline constexpr uint32_t xShiftMask = 1;
inline constexpr uint32_t xLockMask = 2;
inline constexpr uint32_t xControlMask = 4;
inline constexpr uint32_t xMod1Mask = 8;
inline constexpr uint32_t xMod4Mask = 64;
inline constexpr uint32_t xButton1Mask = 256;

struct CasePair {
  uint32_t lower;
  uint32_t upper;
};

CasePair convertCase(uint32_t sym);
int32_t keysymRune(uint32_t sym);
Key keysymKey(uint32_t sym);

struct x11Keymap {
  int minKeycode = 0;
  int perCode = 0;
  std::vector<uint32_t> syms;
  uint16_t numLock = 0;
  uint16_t modeSwitch = 0;
  bool lockIsCaps = false;
  bool lockIsShift = false;

  // rows: Shift, Lock, Control, Mod1 ... Mod5, each a list of key codes.
  void setModifiers(const std::array<std::vector<uint8_t>, 8>& rows);
  uint32_t lookup(uint32_t code, uint32_t state) const;
  uint32_t symbolAt(uint32_t code, int column) const;
};

}  // namespace ui::native
