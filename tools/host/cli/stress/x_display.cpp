/*
 * Talks to the X server over its own xcb connection to create parent windows, query them and send
 * synthetic button 1 events. Resize and the pointer calls only flush their requests, so a caller
 * that needs them handled must call Sync; the queries wait for their own replies.
 */
#include "cli/stress/x_display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/stress/violation.h"

namespace cli::stress {

std::unique_ptr<XDisplay> XDisplay::Connect() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) throw Violation("this scenario needs an X server named by DISPLAY");
  xcb_connection_t* c = xcb_connect(display, nullptr);
  // xcb_connect does not return null on failure; it returns a connection in an error state, which
  // still has to be disconnected.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    throw Violation(std::string("cannot connect to the X server at DISPLAY=") + display);
  }
  return std::unique_ptr<XDisplay>(new XDisplay(c));
}

// screen_ is the first screen and points into setup data owned by the connection, so it is valid
// until the disconnect.
XDisplay::XDisplay(xcb_connection_t* c)
    : c_(c), screen_(xcb_setup_roots_iterator(xcb_get_setup(c)).data) {}

XDisplay::~XDisplay() {
  xcb_disconnect(c_);
}

uint32_t XDisplay::CreateParent(int32_t width, int32_t height) {
  const uint32_t w = xcb_generate_id(c_);
  // Values follow the order of their mask bits: background pixel, then override-redirect, which
  // keeps window managers from managing the window.
  const uint32_t values[] = {screen_->black_pixel, 1};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 0, 0, uint16_t(width),
                    uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(c_, w);
  // Without this wait another connection could name the window before the server has created it.
  Sync();
  return w;
}

void XDisplay::Resize(uint32_t window, int32_t width, int32_t height) {
  const uint32_t values[] = {uint32_t(width), uint32_t(height)};
  xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(c_);
}

void XDisplay::Sync() {
  // The server handles one connection's requests in order, so this reply proves the earlier ones
  // are done.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

std::vector<uint32_t> XDisplay::Children(uint32_t window) {
  std::vector<uint32_t> out;
  xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
  if (!r) return out;
  const xcb_window_t* ch = xcb_query_tree_children(r);
  out.assign(ch, ch + xcb_query_tree_children_length(r));
  std::free(r);
  return out;
}

std::pair<int32_t, int32_t> XDisplay::Size(uint32_t window) {
  xcb_get_geometry_reply_t* r = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
  if (!r) return {0, 0};
  const std::pair<int32_t, int32_t> size{r->width, r->height};
  std::free(r);
  return size;
}

void XDisplay::Press(uint32_t window, int32_t x, int32_t y) {
  SendPointer(window, XCB_BUTTON_PRESS, XCB_EVENT_MASK_BUTTON_PRESS, x, y, 0);
}

void XDisplay::Drag(uint32_t window, int32_t x, int32_t y) {
  SendPointer(window, XCB_MOTION_NOTIFY, XCB_EVENT_MASK_POINTER_MOTION, x, y, XCB_BUTTON_MASK_1);
}

// The state field holds the buttons as they were before the event, so a release still carries
// button 1 and a press carries 0.
void XDisplay::Release(uint32_t window, int32_t x, int32_t y) {
  SendPointer(window, XCB_BUTTON_RELEASE, XCB_EVENT_MASK_BUTTON_RELEASE, x, y, XCB_BUTTON_MASK_1);
}

// Press, release and motion records share their layout.
void XDisplay::SendPointer(uint32_t window, uint8_t type, uint32_t mask, int32_t x, int32_t y,
                           uint16_t state) {
  xcb_button_press_event_t e{};
  e.response_type = type;
  e.detail = type == XCB_MOTION_NOTIFY ? 0 : 1;
  e.event = window;
  e.event_x = e.root_x = int16_t(x);
  e.event_y = e.root_y = int16_t(y);
  e.state = state;
  e.same_screen = 1;
  // X events are 32 bytes long, and xcb_send_event reads that many.
  char record[32] = {};
  std::memcpy(record, &e, sizeof e);
  xcb_send_event(c_, 0, window, mask, record);
  xcb_flush(c_);
}

}  // namespace cli::stress
