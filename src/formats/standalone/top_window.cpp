/*
 * Opens an X connection of its own and runs one top-level window over it. Connect comes first;
 * ScreenScale can be asked before a window exists, and Show then creates and maps it, after which
 * TakeNews and Resize apply. size_ holds the size last asked for and ties those two together,
 * since TakeNews reports only sizes that differ from it. xcb buffers requests, so Show and Resize
 * end with a flush.
 */
#include "formats/standalone/top_window.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace standalone {

using heddle::Errorf;
using heddle::editor::EditorSize;

heddle::Result<std::unique_ptr<TopWindow>> TopWindow::Connect() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display)
    return Errorf(
        "DISPLAY is not set, so there is no screen for the window (--no-gui runs without one)");
  xcb_connection_t* c = xcb_connect(display, nullptr);
  // xcb_connect returns an object even on failure, so the error is asked for separately and the
  // object still has to be released.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return Errorf("cannot reach the X server at DISPLAY=%s (--no-gui runs without a window)",
                  display);
  }
  return std::unique_ptr<TopWindow>(new TopWindow(c));
}

TopWindow::TopWindow(xcb_connection_t* c) : c_(c) {
  screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
}

TopWindow::~TopWindow() {
  if (window_) xcb_destroy_window(c_, window_);
  xcb_disconnect(c_);
}

xcb_atom_t TopWindow::Intern(const char* name) {
  // This waits for a round trip to the server. The 0 has the server create a name it does not know
  // yet, and the reply is heap memory, null on failure.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The resource database is one text property of the root window, lines of "name:\tvalue".
double TopWindow::ScreenScale() {
  // The length counts 32-bit words, so at most 65536 * 4 = 262144 bytes are read.
  constexpr uint32_t kMaxWords = 1 << 16;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c_,
                             xcb_get_property(c_, 0, screen_->root, XCB_ATOM_RESOURCE_MANAGER,
                                              XCB_ATOM_STRING, 0, kMaxWords),
                             nullptr);
  double scale = 1;
  if (reply) {
    const std::string_view text(static_cast<const char*>(xcb_get_property_value(reply)),
                                size_t(xcb_get_property_value_length(reply)));
    constexpr std::string_view kDpi = "Xft.dpi:";
    for (size_t at = text.find(kDpi); at != std::string_view::npos; at = text.find(kDpi, at + 1)) {
      if (at != 0 && text[at - 1] != '\n') continue;
      // For "Xft.dpi:\t192\n" the newline is at 12, so 12 - 0 - 8 = 4 characters are cut out,
      // strtod skips the tab, and the scale becomes 192 / 96 = 2. Without a final newline the
      // count is huge and substr clamps it. The copy gives strtod its closing zero byte.
      const std::string value(
          text.substr(at + kDpi.size(), text.find('\n', at) - at - kDpi.size()));
      const double dpi = std::strtod(value.c_str(), nullptr);
      if (dpi > 0) scale = dpi / 96;
      break;
    }
  }
  std::free(reply);
  return scale;
}

void TopWindow::Show(EditorSize size, const std::string& title, const std::string& program,
                     bool resizable) {
  size_ = size;
  resizable_ = resizable;
  window_ = xcb_generate_id(c_);
  // The values follow the order of their mask bits. Structure events are the ConfigureNotify and
  // DestroyNotify that TakeNews reads.
  const uint32_t mask_values[] = {screen_->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0,
                    static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, mask_values);
  const xcb_atom_t utf8 = Intern("UTF8_STRING");
  const auto text = [&](xcb_atom_t property, xcb_atom_t type, std::string_view value) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, property, type, 8,
                        static_cast<uint32_t>(value.size()), value.data());
  };
  text(XCB_ATOM_WM_NAME, utf8, title);
  text(Intern("_NET_WM_NAME"), utf8, title);
  // WM_CLASS is the instance and the class name, each ending in a zero byte; desktops match the
  // class against the .desktop file's StartupWMClass.
  const std::string wm_class = program + '\0' + title + '\0';
  text(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wm_class);
  AcceptCloseRequests();
  SetSizeHints(size, resizable);
  xcb_map_window(c_, window_);
  xcb_flush(c_);
}

// The window manager's close button then asks with WM_DELETE_WINDOW instead of ending the
// connection.
void TopWindow::AcceptCloseRequests() {
  protocols_ = Intern("WM_PROTOCOLS");
  delete_window_ = Intern("WM_DELETE_WINDOW");
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, protocols_, XCB_ATOM_ATOM, 32, 1,
                      &delete_window_);
}

// WM_NORMAL_HINTS, 18 words: flags, then position, size, minimum and maximum size and more.
void TopWindow::SetSizeHints(EditorSize size, bool resizable) {
  constexpr uint32_t kProgramSize = 1 << 3, kMinimum = 1 << 4, kMaximum = 1 << 5;
  uint32_t hints[18] = {};
  // The flags are 8 when resizable and 8 + 16 + 32 = 56 when not, where equal minimum and maximum
  // pin the size. The words below are filled either way; the flags decide whether they count.
  hints[0] = kProgramSize | (resizable ? 0 : kMinimum | kMaximum);
  hints[3] = hints[5] = hints[7] = static_cast<uint32_t>(size.width);
  hints[4] = hints[6] = hints[8] = static_cast<uint32_t>(size.height);
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void TopWindow::Resize(EditorSize size) {
  if (size == size_) return;
  // Stored before the request, so that TakeNews does not report the ConfigureNotify it causes as a
  // change.
  size_ = size;
  // The old limits would hold a fixed window at its old size, so they move first.
  if (!resizable_) SetSizeHints(size, false);
  const uint32_t values[] = {static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height)};
  xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(c_);
}

heddle::Result<WindowNews> TopWindow::TakeNews() {
  WindowNews news;
  for (xcb_generic_event_t* e; (e = xcb_poll_for_event(c_)) != nullptr; std::free(e)) {
    // The top bit marks events sent by another client, as the window manager's close request is.
    const uint8_t type = e->response_type & 0x7F;
    if (type == XCB_CLIENT_MESSAGE) {
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
      news.close |= m->type == protocols_ && m->data.data32[0] == delete_window_;
    } else if (type == XCB_CONFIGURE_NOTIFY) {
      const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
      const EditorSize got{n->width, n->height};
      if (n->window == window_ && got != size_) news.resized = got;
    } else if (type == XCB_DESTROY_NOTIFY) {
      window_ = 0;
      news.close = true;
    }
  }
  // A null event means an empty queue or a broken connection; this check tells them apart.
  if (xcb_connection_has_error(c_)) return Errorf("the X server went away");
  return news;
}

}  // namespace standalone
