// The framework's own input and window events, as the native layer delivers them.
#pragma once

#include <cstdint>
#include <string>

namespace ui::native {

enum EventKind : uint8_t {
  kEventNone = 0,
  kEventExpose = 1,
  kEventPointerDown = 2,
  kEventPointerUp = 3,
  kEventPointerMove = 4,
  kEventPointerEnter = 5,
  kEventPointerLeave = 6,
  kEventWheel = 7,
  kEventKeyDown = 8,
  kEventKeyUp = 9,
  kEventFocusIn = 10,
  kEventFocusOut = 11,
  kEventCaptureLost = 12,
  kEventDestroyed = 13,
  kEventClipboard = 14,
  kEventBackingChanged = 15,
  kEventKeyEquivalent = 16,
};

enum Button : uint8_t {
  kButtonNone = 0,
  kButtonLeft = 1,
  kButtonMiddle = 2,
  kButtonRight = 3,
  kButtonX1 = 4,
  kButtonX2 = 5,
};

// Bit (1 << Button) for each held button.
using ButtonMask = uint8_t;

using Modifiers = uint8_t;
inline constexpr Modifiers kModShift = 1;
inline constexpr Modifiers kModControl = 2;
inline constexpr Modifiers kModAlt = 4;
inline constexpr Modifiers kModMeta = 8;
inline constexpr Modifiers kModCapsLock = 16;

enum Key : uint8_t {
  kKeyNone = 0,
  kKeyLeft = 1,
  kKeyRight = 2,
  kKeyUp = 3,
  kKeyDown = 4,
  kKeyHome = 5,
  kKeyEnd = 6,
  kKeyPageUp = 7,
  kKeyPageDown = 8,
  kKeyTab = 9,
  kKeyBackTab = 10,
  kKeyEnter = 11,
  kKeyEscape = 12,
  kKeyBackspace = 13,
  kKeyDelete = 14,
  kKeyInsert = 15,
  kKeySpace = 16,
  kKeyF1 = 17,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12 = 28,
};

struct Event {
  EventKind kind = kEventNone;
  double x = 0;  // window pixels (pointer, crossing and wheel events)
  double y = 0;
  native::Button button = kButtonNone;  // the button that changed
  ButtonMask buttons = 0;               // buttons held
  Modifiers mods = 0;
  int clicks = 0;
  double wheel_x = 0;  // wheel steps
  double wheel_y = 0;
  bool precise = false;
  native::Key key = kKeyNone;
  int32_t rune = 0;  // typed character, 0 for none
  bool repeat = false;
  uint32_t raw_button = 0;
  uint32_t raw_key = 0;    // key symbol
  uint32_t raw_state = 0;  // X modifier and button state
  std::string text;        // clipboard result
  bool ok = false;

  uint32_t X11Keycode() const { return x11_keycode_; }

 private:
  friend class X11Window;
  uint32_t x11_keycode_ = 0;
};

}  // namespace ui::native
