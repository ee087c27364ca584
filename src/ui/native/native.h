// The editor's native child window: opening it inside the host's window, presenting
// frames, pumping its events, pointer capture, focus, clipboard and popups.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/editor/editor.h"
#include "pixels/geometry.h"
#include "pixels/image.h"
#include "ui/native/event.h"

namespace ui::native {

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Size&) const = default;
};

class Window;
class X11Window;

// True when the event was used.
using Handler = std::function<bool(Window&, const Event&)>;

using InputMask = uint8_t;
inline constexpr InputMask kInputHover = 1;
inline constexpr InputMask kInputKeyboard = 2;
inline constexpr InputMask kInputKeyEquivalents = 4;

struct Options {
  native::Size size;
  std::string title;
  InputMask input = 0;
  native::Handler handler;
};

struct PopupOptions {
  pixels::Point at;  // owner window pixels
  bool at_pointer = false;
  native::Size size;
  std::string title;
  native::Handler handler;
};

// True only for X11.
bool Supports(heddle::editor::EditorPlatform platform);

class Window : public std::enable_shared_from_this<Window> {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Closes the popups first, then the window and (main window) its connection.
  void Close();
  // Asks the server whether the window still exists.
  bool Alive();
  native::Size Size() const;
  // X11 windows have no backing scale: their size in pixels, or (0, 0) once closed.
  pixels::Point BackingSize() const;
  heddle::Error Resize(native::Size size);
  // rectangle: the changed area, in the image's coordinates. The window keeps no pixels: the
  // owner presents again when it is told of an exposed area.
  heddle::Error Present(pixels::ConstRgbaView image, pixels::Rect rectangle);
  // Handles at most limit queued events (and popups' events) without blocking; returns
  // how many were taken. A popup's own Pump does nothing.
  int Pump(int limit);
  // Grabs the pointer for a drag; false when another client holds it.
  bool Capture();
  void ReleaseCapture();
  // Through the embedder once it announced itself, else directly.
  void Focus();
  heddle::Error SetClipboardText(std::string_view text);
  // The answer arrives later as one kEventClipboard.
  void RequestClipboardText();
  // An override-redirect window holding pointer and keyboard until closed.
  heddle::Result<std::shared_ptr<Window>> OpenPopup(const PopupOptions& options);

  bool Closed() const { return closed_; }
  // The X window ID, 0 once closed.
  uintptr_t Id() const;
  // The descriptor of the X connection the window's events arrive on, -1 once closed.
  int EventConnection() const;

 private:
  friend class X11Window;
  friend heddle::Result<std::shared_ptr<Window>> Open(heddle::editor::EditorPlatform, uintptr_t,
                                                      const Options&);
  Window(native::Handler handler, Window* owner);

  // Calls the handler unless the window is closed; keeps the window alive meanwhile.
  bool Deliver(const Event& event);

  std::unique_ptr<X11Window> backend_;
  native::Handler handler_;
  Window* owner_ = nullptr;  // the main window of a popup
  bool closed_ = false;
};

// parent: the host's X window ID.
heddle::Result<std::shared_ptr<Window>> Open(heddle::editor::EditorPlatform platform,
                                             uintptr_t parent, const Options& options);

}  // namespace ui::native
