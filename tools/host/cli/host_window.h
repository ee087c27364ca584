// The host's own top-level X window, the parent the plug-in's editor embeds into.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace cli {

struct WindowSize {
  int32_t width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// What the host's X connection delivered since the last look.
struct WindowEvents {
  bool close_requested = false;       // WM_DELETE_WINDOW, or the window was destroyed
  std::optional<WindowSize> resized;  // the latest size the window manager gave it
};

class HostWindow {
 public:
  // Connects to the X server named by DISPLAY; throws HostError when DISPLAY is unset or
  // the server cannot be reached.
  static std::unique_ptr<HostWindow> Connect();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow();

  // Creates and maps the window; a fixed-size window asks the window manager to keep it so.
  void Show(WindowSize size, const std::string& title, bool fixed_size);
  uint32_t Id() const { return window_; }
  int Fd() const;
  WindowSize size() const { return size_; }
  void resize(WindowSize size);
  // Reads every queued event without blocking; throws HostError when the connection broke.
  WindowEvents TakeEvents();
  void Flush();

 private:
  HostWindow(xcb_connection_t* c, int screen);
  uint32_t Atom(const char* name);
  void SetSizeHints(WindowSize size, bool fixed_size);

  xcb_connection_t* c_;
  xcb_screen_t* screen_ = nullptr;
  uint32_t window_ = 0;
  WindowSize size_;
  bool fixed_ = false;
  uint32_t wm_protocols_ = 0, wm_delete_ = 0;
};

}  // namespace cli
