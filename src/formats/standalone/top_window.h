// The program's own top-level X window, which the editor embeds into as into a host's: its
// title and class, the window manager's close button, size hints, and the screen's scale.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "heddle/core/error.h"
#include "heddle/editor/editor.h"

namespace standalone {

struct WindowNews {
  bool close = false;  // the window manager's close button, or the window is gone
  std::optional<heddle::editor::EditorSize> resized;
};

class TopWindow {
 public:
  // On the display DISPLAY names.
  static heddle::Result<std::unique_ptr<TopWindow>> Connect();
  ~TopWindow();
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;

  // Xft.dpi of the X resources over 96, or 1 when the resources do not say.
  double ScreenScale();
  // Maps the window; one that is not resizable asks the window manager to keep its size.
  void Show(heddle::editor::EditorSize size, const std::string& title, const std::string& program,
            bool resizable);
  void Resize(heddle::editor::EditorSize size);
  uintptr_t Id() const { return window_; }
  int Fd() const { return xcb_get_file_descriptor(c_); }
  // Everything queued, without blocking.
  heddle::Result<WindowNews> TakeNews();

 private:
  explicit TopWindow(xcb_connection_t* c);
  xcb_atom_t Intern(const char* name);
  void AcceptCloseRequests();
  void SetSizeHints(heddle::editor::EditorSize size, bool resizable);

  xcb_connection_t* c_;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t protocols_ = 0, delete_window_ = 0;
  heddle::editor::EditorSize size_;
  bool resizable_ = false;
};

}  // namespace standalone
