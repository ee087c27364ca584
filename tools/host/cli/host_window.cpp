/*
 * Opens an X connection over xcb and runs one top-level window on it. Connect comes first, then
 * Show creates the window, after which resize and TakeEvents work on it. size_ holds the size last
 * asked for, and TakeEvents reports only sizes that differ from it, which keeps the host's own
 * resizes from coming back as the user's. Requests are buffered by xcb until a flush, so Show and
 * resize end with one.
 */
#include "cli/host_window.h"

#include <cstdlib>
#include <cstring>

#include "hostkit/host_error.h"

namespace cli {

using hostkit::HostError;

std::unique_ptr<HostWindow> HostWindow::Connect() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display)
    throw HostError("DISPLAY is not set; the editor needs an X server to show its window");
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display, &screen);
  // xcb_connect returns a connection object even on failure, and that object still has to be
  // released.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    throw HostError(std::string("cannot connect to the X server at DISPLAY=") + display);
  }
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<HostWindow>(new HostWindow(c, screen));
}

HostWindow::HostWindow(xcb_connection_t* c, int screen) : c_(c) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  // Stops at the last screen when the number is too high: with a single screen, screen 2 still
  // yields the first.
  for (int i = 0; i < screen && it.rem > 1; ++i) xcb_screen_next(&it);
  screen_ = it.data;
}

HostWindow::~HostWindow() {
  if (window_ != 0) xcb_destroy_window(c_, window_);
  xcb_disconnect(c_);
}

// For waiting on the connection. Events that xcb has already read into its queue do not make the
// descriptor readable, so drain TakeEvents before blocking on it.
int HostWindow::Fd() const {
  return xcb_get_file_descriptor(c_);
}

// Waits for the server's reply, so each call costs a round trip. Yields 0, which is no atom, when
// the reply fails; the reply is the caller's to free.
uint32_t HostWindow::Atom(const char* name) {
  auto* r =
      xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
  const uint32_t a = r ? r->atom : 0;
  std::free(r);
  return a;
}

void HostWindow::Show(WindowSize size, const std::string& title, bool fixed_size) {
  window_ = xcb_generate_id(c_);
  size_ = size;
  fixed_ = fixed_size;
  // The values must stand in the order of their mask bits, back pixel before event mask. The
  // structure events bring the configure and destroy notices that TakeEvents handles.
  const uint32_t values[] = {screen_->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, uint16_t(size.width),
                    uint16_t(size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

  // The title is UTF-8; older window managers read WM_NAME, newer ones _NET_WM_NAME.
  const uint32_t utf8 = Atom("UTF8_STRING");
  for (uint32_t name : {uint32_t(XCB_ATOM_WM_NAME), Atom("_NET_WM_NAME")})
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, name, utf8, 8, uint32_t(title.size()),
                        title.data());
  // Instance and class name, each with its terminating zero; sizeof counts both, 24 bytes in all.
  static constexpr char kWmClass[] = "tarnel-host\0Tarnel-host";
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      sizeof kWmClass, kWmClass);
  // Announcing WM_DELETE_WINDOW makes the window manager send a message on close instead of
  // cutting the connection.
  wm_protocols_ = Atom("WM_PROTOCOLS");
  wm_delete_ = Atom("WM_DELETE_WINDOW");
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, wm_protocols_, XCB_ATOM_ATOM, 32, 1,
                      &wm_delete_);
  // The hints and properties are set before mapping, so the window manager finds them when it
  // first places the window.
  SetSizeHints(size, fixed_size);
  xcb_map_window(c_, window_);
  Flush();
}

// WM_NORMAL_HINTS: flags, x, y, width, height, minimum, maximum, increments, aspects, base,
// gravity; 18 words.
void HostWindow::SetSizeHints(WindowSize size, bool fixed_size) {
  constexpr uint32_t kProgramSize = 8, kProgramMin = 16, kProgramMax = 32;
  uint32_t hints[18] = {};
  hints[0] = kProgramSize;
  hints[3] = uint32_t(size.width);
  hints[4] = uint32_t(size.height);
  if (fixed_size) {
    hints[0] |= kProgramMin | kProgramMax;
    // Equal minimum and maximum leave the user no other size to drag to.
    hints[5] = hints[7] = uint32_t(size.width);
    hints[6] = hints[8] = uint32_t(size.height);
  }
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void HostWindow::resize(WindowSize size) {
  if (size == size_) return;
  size_ = size;
  // The hints move first; otherwise the window manager could hold the window to the previous fixed
  // size.
  if (fixed_) SetSizeHints(size, true);
  const uint32_t values[] = {uint32_t(size.width), uint32_t(size.height)};
  xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  Flush();
}

WindowEvents HostWindow::TakeEvents() {
  WindowEvents out;
  while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
    // The top bit marks events sent by another client, as window managers do: 161 and 33 are both
    // a client message.
    switch (e->response_type & 0x7F) {
      case XCB_CLIENT_MESSAGE: {
        const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
        if (m->window == window_ && m->type == wm_protocols_ && m->format == 32 &&
            m->data.data32[0] == wm_delete_)
          out.close_requested = true;
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        const WindowSize got{n->width, n->height};
        if (n->window == window_ && got != size_) out.resized = got;
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window == window_) {
          // The server has already removed the window, so the destructor must not destroy it
          // again.
          window_ = 0;
          out.close_requested = true;
        }
        break;
      default:
        break;  // errors of unchecked requests included: nothing here depends on them
    }
    std::free(e);
  }
  // Polling returns null for an empty queue and for a broken connection alike; only this check
  // tells them apart.
  if (xcb_connection_has_error(c_)) throw HostError("lost the connection to the X server");
  return out;
}

void HostWindow::Flush() {
  xcb_flush(c_);
}

}  // namespace cli
