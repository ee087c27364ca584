// The stress host's own X connection: the parent windows its editors embed into, what the
// plug-in left inside them, and pointer input sent to the plug-in's window as the server
// would deliver it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace cli::stress {

class XDisplay {
 public:
  // The server named by DISPLAY; throws Violation without one.
  static std::unique_ptr<XDisplay> Connect();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  ~XDisplay();

  // A mapped top-level window; all of them go with the connection.
  uint32_t CreateParent(int32_t width, int32_t height);
  void Resize(uint32_t window, int32_t width, int32_t height);
  // Waits until the server has handled everything sent so far.
  void Sync();
  std::vector<uint32_t> Children(uint32_t window);
  // Width and height; {0, 0} for a window that is gone.
  std::pair<int32_t, int32_t> Size(uint32_t window);

  // Button 1 pressed, moved with, released; at window pixels.
  void Press(uint32_t window, int32_t x, int32_t y);
  void Drag(uint32_t window, int32_t x, int32_t y);
  void Release(uint32_t window, int32_t x, int32_t y);

 private:
  explicit XDisplay(xcb_connection_t* c);
  void SendPointer(uint32_t window, uint8_t type, uint32_t mask, int32_t x, int32_t y,
                   uint16_t state);

  xcb_connection_t* c_;
  const xcb_screen_t* screen_;
};

}  // namespace cli::stress
