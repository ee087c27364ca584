// The X11 backend of a native window, over libxcb.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"
#include "ui/native/keysym.h"
#include "ui/native/native.h"
#include "ui/native/pixfmt/pixfmt.h"

namespace ui::native {

// What every main window selects; motion arrives only while a button is held.
inline constexpr uint32_t kX11BaseEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION |
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
// Added when the window takes input: keys, crossings and plain motion.
inline constexpr uint32_t kX11InputEvents =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_POINTER_MOTION;
// A popup holds the pointer and keyboard grabs, so crossings and focus changes tell it nothing.
inline constexpr uint32_t kX11PopupEvents =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE;
inline constexpr uint16_t kX11SizeMask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
inline constexpr size_t kMaxClipboardBytes = 65536;

struct X11Atoms {
  xcb_atom_t embed = 0;       // "_XEMBED"
  xcb_atom_t embed_info = 0;  // "_XEMBED_INFO"
  xcb_atom_t clipboard = 0;   // "CLIPBOARD"
  xcb_atom_t utf8 = 0;        // "UTF8_STRING"
  xcb_atom_t targets = 0;     // "TARGETS"
  xcb_atom_t paste = 0;       // "HEDDLE_NATIVE_PASTE"
  xcb_atom_t wm_name = XCB_ATOM_WM_NAME;
};

class X11Window;

// One X connection, shared by a main window and its popups.
struct X11Display {
  xcb_connection_t* conn = nullptr;
  const xcb_screen_t* screen = nullptr;  // points into the connection's setup
  pixfmt::Visual visual;
  xcb_visualid_t visual_id = 0;
  uint8_t depth = 0;
  xcb_colormap_t colormap = 0;
  int max_payload = 0;  // largest PutImage payload in bytes
  X11Keymap keymap;
  X11Atoms atoms;
  std::map<uint32_t, X11Window*> windows;

  // A new connection to the server the environment names.
  static heddle::Result<std::shared_ptr<X11Display>> Connect();
  ~X11Display();
  void Disconnect();
  // Screen, visual, pixel format and colormap from the host's window.
  heddle::Error AdoptParent(xcb_window_t parent);
  heddle::Error LoadKeymap(const xcb_setup_t* setup);
  // An atom whose request fails stays 0.
  void InternAtoms();
  // The window the event was for, or null when it is none of ours.
  X11Window* Find(xcb_window_t id) const;

 private:
  heddle::Error AdoptVisual(const xcb_setup_t* setup, xcb_visualid_t id, uint8_t parent_depth);
};

// An X error reply as a framework error; takes ownership of err (null: connection lost).
heddle::Error X11Error(std::string_view what, xcb_generic_error_t* err);

class X11Window {
 public:
  static heddle::Result<std::unique_ptr<X11Window>> Open(Window* w, uintptr_t parent,
                                                         const Options& options);

  bool Alive();
  heddle::Error resize(Size size);
  heddle::Error Present(pixels::ConstRgbaView image, pixels::Rect rectangle);
  int Pump(int limit);
  bool Capture();
  void ReleaseCapture();
  void Focus();
  void Close();
  heddle::Error SetClipboardText(std::string_view text);
  void RequestClipboardText();
  heddle::Result<std::shared_ptr<Window>> OpenPopup(const PopupOptions& options);

  std::shared_ptr<X11Display> d;
  Window* w = nullptr;
  uint32_t id = 0;
  uint32_t gc = 0;
  int width = 0;
  int height = 0;
  InputMask input = 0;
  bool dead = false;
  bool popup = false;
  std::vector<std::shared_ptr<Window>> popups;  // main window only
  bool presented = false;                       // a whole picture of this size went out
  std::vector<uint8_t> strip;                   // rows converted for one request
  uint32_t embedder = 0;
  std::string copied;
  uint32_t paste_requestor = 0;
  uint32_t paste_target = 0;

 private:
  // The child window inside the host's, mapped at (0, 0).
  static heddle::Result<std::unique_ptr<X11Window>> CreateChild(std::shared_ptr<X11Display> d,
                                                                Window* w, xcb_window_t parent,
                                                                const Options& options);
  void Dispatch(xcb_generic_event_t* event);
  // Waits until the server has handled every request sent so far, so that the events they
  // cause are queued.
  void RoundTrip();
  void SetTitle(const std::string& title);
  heddle::Error CreateGc();
  void ClosePopup();
  bool Deliver(const Event& event) { return w->Deliver(event); }
  void Deliver(EventKind kind);

  // Runs on on the window the record's field names, when that window is one of ours.
  template <typename E>
  void Route(xcb_generic_event_t* event, xcb_window_t E::*window, void (X11Window::*on)(const E*));
  void OnMapping(const xcb_mapping_notify_event_t* event);
  // Button, motion and crossing records share their layout up to the state word.
  void OnPointer(const xcb_button_press_event_t* event);
  void OnKey(const xcb_key_press_event_t* event);
  void OnExpose(const xcb_expose_event_t* event);
  void OnFocus(const xcb_focus_in_event_t* event);
  void OnUnmap(const xcb_unmap_notify_event_t* event);
  void OnDestroy(const xcb_destroy_notify_event_t* event);
  void OnClientMessage(const xcb_client_message_event_t* event);
  void OnSelectionRequest(const xcb_selection_request_event_t* event);
  void OnSelectionClear(const xcb_selection_clear_event_t* event);
  void OnSelectionNotify(xcb_selection_notify_event_t* event);
  void ConvertClipboard(uint32_t target);
  void DropPasteRequestor();
};

// Sends a 32-byte event record; xcb copies exactly that many bytes.
template <typename E>
void X11SendEvent(xcb_connection_t* conn, xcb_window_t destination, uint32_t mask, const E& ev) {
  char buffer[32] = {};
  static_assert(sizeof(E) <= sizeof(buffer));
  std::memcpy(buffer, &ev, sizeof(E));
  xcb_send_event(conn, 0, destination, mask, buffer);
}

}  // namespace ui::native
