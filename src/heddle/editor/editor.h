// What an editor implements for the host's view. Only the core five functions are required;
// the others have defaults that stand for "not offered": a fixed size, no content scaling,
// no input from the host.
#pragma once

#include <cstdint>
#include <string_view>

#include "heddle/core/error.h"

namespace heddle::editor {

// The native window systems an editor may open in.
enum class EditorPlatform : uint8_t { kX11 };

// View pixels.
struct EditorSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const EditorSize&) const = default;
};

// A key by what it does; kCharacter for one that only types its character.
enum class Key : uint8_t {
  kCharacter,
  kBackspace,
  kTab,
  kEnter,
  kEscape,
  kSpace,
  kEnd,
  kHome,
  kLeft,
  kUp,
  kRight,
  kDown,
  kPageUp,
  kPageDown,
  kDelete,
  kOther,  // a key the framework gives no meaning
};

// Modifier bits of an EditorKey.
inline constexpr uint8_t kModifierShift = 1 << 0;
inline constexpr uint8_t kModifierAlt = 1 << 1;
inline constexpr uint8_t kModifierControl = 1 << 2;
inline constexpr uint8_t kModifierCommand = 1 << 3;

// A key the host forwards: the character it types (0 for none), the key, the modifiers held.
struct EditorKey {
  char32_t character = 0;
  editor::Key key = Key::kCharacter;
  uint8_t modifiers = 0;
  bool operator==(const EditorKey&) const = default;
};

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
  // The descriptor of the connection the view's window events arrive on, -1 while it has none:
  // a host that watches it calls PumpEvents whenever it is readable, between the view's ticks.
  virtual int EventConnection() const { return -1; }
  virtual void PumpEvents() {}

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
