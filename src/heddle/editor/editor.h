// What an editor implements for the host's view. Only the core five functions are required;
// the others have defaults that stand for "not offered": a fixed size, no content scaling,
// no input from the host.
#pragma once

#include <cstdint>
#include <string_view>

#include "heddle/core/error.h"

namespace heddle::editor {

// Names a native window system.
using EditorPlatform = std::string_view;
inline constexpr EditorPlatform kX11EmbedWindowID = "X11EmbedWindowID";

// View pixels.
struct EditorSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const EditorSize&) const = default;
};

// Exactly what the host reports: a UTF-16 character, its virtual key code and modifier bits.
struct EditorKey {
  uint16_t character = 0;
  int16_t code = 0;
  int16_t modifiers = 0;
  bool operator==(const EditorKey&) const = default;
};

// Virtual key codes of an EditorKey; 0 is a plain character.
inline constexpr int16_t kKeyBackspace = 1;
inline constexpr int16_t kKeyTab = 2;
inline constexpr int16_t kKeyReturn = 4;
inline constexpr int16_t kKeyEscape = 6;
inline constexpr int16_t kKeySpace = 7;
inline constexpr int16_t kKeyEnd = 9;
inline constexpr int16_t kKeyHome = 10;
inline constexpr int16_t kKeyLeft = 11;
inline constexpr int16_t kKeyUp = 12;
inline constexpr int16_t kKeyRight = 13;
inline constexpr int16_t kKeyDown = 14;
inline constexpr int16_t kKeyPageUp = 15;
inline constexpr int16_t kKeyPageDown = 16;
inline constexpr int16_t kKeyEnter = 19;
inline constexpr int16_t kKeyDelete = 22;
inline constexpr int16_t kKeyNumpad0 = 24;
inline constexpr int16_t kKeyNumpad9 = 33;
inline constexpr int16_t kKeyAdd = 35;
inline constexpr int16_t kKeySubtract = 37;
inline constexpr int16_t kKeyDecimal = 38;
// Codes from here on stand for the ASCII characters from '0' on (letters as capitals).
inline constexpr int16_t kKeyFirstAscii = 128;
constexpr int16_t AsciiKeyCode(char c) {
  return static_cast<int16_t>(kKeyFirstAscii + (c - '0'));
}

// Modifier bits of an EditorKey.
inline constexpr int16_t kModifierShift = 1 << 0;
inline constexpr int16_t kModifierAlternate = 1 << 1;
inline constexpr int16_t kModifierCommand = 1 << 2;
inline constexpr int16_t kModifierControl = 1 << 3;

class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual bool SupportsPlatform(EditorPlatform platform) = 0;
  // parent: the host's native window handle.
  virtual Error Attach(EditorPlatform platform, uintptr_t parent) = 0;
  virtual EditorSize InitialSize() = 0;
  virtual Error Resize(EditorSize size) = 0;
  virtual void Remove() = 0;
  // The native window the view opened inside the parent, 0 while it has none; some formats
  // hand it to their host.
  virtual uintptr_t NativeWindow() const { return 0; }

  // A resizable view passes every size the host proposes through ConstrainSize.
  virtual bool Resizable() const { return false; }
  virtual EditorSize ConstrainSize(EditorSize size) { return size; }

  // Only a view that scales its content is offered the host's scale factor.
  virtual bool ScalesContent() const { return false; }
  virtual Error SetScaleFactor(float /*factor*/) {
    return Error::OfKind(ErrorKind::kNotImplemented);
  }

  // Input the host forwards while the view is attached; each answers whether it was taken.
  virtual bool OnFocus(bool /*focused*/) { return false; }
  virtual bool OnKey(EditorKey /*key*/, bool /*down*/) { return false; }
  virtual bool OnWheel(float /*distance*/) { return false; }
};

}  // namespace heddle::editor
