// What an editor implements for the host's plug view, and the optional extensions the
// framework looks for on it at each call.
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

class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual bool SupportsPlatform(EditorPlatform platform) = 0;
  // parent: the host's native window handle.
  virtual Error Attach(EditorPlatform platform, uintptr_t parent) = 0;
  virtual EditorSize InitialSize() = 0;
  virtual Error Resize(EditorSize size) = 0;
  virtual void Remove() = 0;
};

// Makes the view resizable.
class ResizableEditor {
 public:
  virtual ~ResizableEditor() = default;
  virtual EditorSize ConstrainSize(EditorSize size) = 0;
};

// Makes the view offer content scaling.
class ScalableEditor {
 public:
  virtual ~ScalableEditor() = default;
  virtual Error SetScaleFactor(float factor) = 0;
};

class EditorInput {
 public:
  virtual ~EditorInput() = default;
  virtual void OnFocus(bool focused) = 0;
  // True when handled.
  virtual bool OnKey(EditorKey key, bool down) = 0;
  virtual bool OnWheel(float distance) = 0;
};

}  // namespace heddle::editor
