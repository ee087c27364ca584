// The framework's own input and window events, as the native layer delivers them.
#pragma once

#include <cstdint>
#include <string>

namespace ui::native {

enum EventKind : uint8_t {
  EventNone = 0,
  EventExpose = 1,
  EventPointerDown = 2,
  EventPointerUp = 3,
  EventPointerMove = 4,
  EventPointerEnter = 5,
  EventPointerLeave = 6,
  EventWheel = 7,
  EventKeyDown = 8,
  EventKeyUp = 9,
  EventFocusIn = 10,
  EventFocusOut = 11,
  EventCaptureLost = 12,
  EventDestroyed = 13,
  EventClipboard = 14,
  EventBackingChanged = 15,
  EventKeyEquivalent = 16,
};

enum Button : uint8_t {
  ButtonNone = 0,
  ButtonLeft = 1,
  ButtonMiddle = 2,
  ButtonRight = 3,
  ButtonX1 = 4,
  ButtonX2 = 5,
};

// Bit (1 << Button) for each held button.
using ButtonMask = uint8_t;

using Modifiers = uint8_t;
inline constexpr Modifiers ModShift = 1;
inline constexpr Modifiers ModControl = 2;
inline constexpr Modifiers ModAlt = 4;
inline constexpr Modifiers ModMeta = 8;
inline constexpr Modifiers ModCapsLock = 16;

enum Key : uint8_t {
  KeyNone = 0,
  KeyLeft = 1,
  KeyRight = 2,
  KeyUp = 3,
  KeyDown = 4,
  KeyHome = 5,
  KeyEnd = 6,
  KeyPageUp = 7,
  KeyPageDown = 8,
  KeyTab = 9,
  KeyBackTab = 10,
  KeyEnter = 11,
  KeyEscape = 12,
  KeyBackspace = 13,
  KeyDelete = 14,
  KeyInsert = 15,
  KeySpace = 16,
  KeyF1 = 17,
  KeyF2,
  KeyF3,
  KeyF4,
  KeyF5,
  KeyF6,
  KeyF7,
  KeyF8,
  KeyF9,
  KeyF10,
  KeyF11,
  KeyF12 = 28,
};

struct Event {
  EventKind Kind = EventNone;
  double X = 0;  // window pixels (pointer, crossing and wheel events)
  double Y = 0;
  native::Button Button = ButtonNone;  // the button that changed
  ButtonMask Buttons = 0;              // buttons held
  Modifiers Mods = 0;
  int Clicks = 0;
  double WheelX = 0;  // wheel steps
  double WheelY = 0;
  bool Precise = false;
  native::Key Key = KeyNone;
  int32_t Rune = 0;  // typed character, 0 for none
  bool Repeat = false;
  uint32_t RawButton = 0;
  uint32_t RawKey = 0;    // key symbol
  uint32_t RawState = 0;  // X modifier and button state
  std::string Text;       // clipboard result
  bool Ok = false;

  uint32_t X11Keycode() const { return x11Keycode_; }

 private:
  friend class x11Window;
  uint32_t x11Keycode_ = 0;
};

}  // namespace ui::native
