// Override-redirect popup windows that hold the pointer and keyboard while open.
#include <algorithm>
#include <cstdlib>

#include "ui/native/x11_linux.h"

namespace ui::native {

namespace {

// Where the popup's top-left corner goes on the root window: at the pointer or at a point of
// the owner, moved so that the whole popup stays on the screen.
heddle::Result<pixels::Point> PopupOrigin(xcb_connection_t* conn, xcb_window_t owner,
                                          const xcb_screen_t* screen, const PopupOptions& options) {
  int x = 0;
  int y = 0;
  xcb_generic_error_t* err = nullptr;
  // With at_pointer the server reports the pointer in root coordinates directly; otherwise
  // options.at is relative to the owner and is translated to the root, because the popup is
  // created as a child of the root and not of the owner.
  if (options.at_pointer) {
    auto* reply = xcb_query_pointer_reply(conn, xcb_query_pointer(conn, owner), &err);
    if (reply == nullptr) return X11Error("query pointer", err);
    x = reply->root_x;
    y = reply->root_y;
    std::free(reply);
  } else {
    auto* reply = xcb_translate_coordinates_reply(
        conn,
        xcb_translate_coordinates(conn, owner, screen->root, static_cast<int16_t>(options.at.x),
                                  static_cast<int16_t>(options.at.y)),
        &err);
    if (reply == nullptr) return X11Error("translate coordinates", err);
    x = reply->dst_x;
    y = reply->dst_y;
    std::free(reply);
  }
  // The inner min keeps the right edge on the screen: at x = 1800, on a screen 1920 wide, a popup
  // 300 wide moves to 1620. A popup larger than the screen makes the difference negative, and the
  // outer max then puts it at 0, so its top-left corner stays visible.
  x = std::max(0, std::min(x, screen->width_in_pixels - options.size.width));
  y = std::max(0, std::min(y, screen->height_in_pixels - options.size.height));
  return pixels::Point{x, y};
}

// The pointer, then the keyboard; true when the popup holds both.
bool GrabInput(xcb_connection_t* conn, xcb_window_t popup) {
  // With owner_events 0 the server reports pointer events to the popup even when the pointer is
  // over another window, so presses outside it arrive here too. The async modes keep event
  // delivery running during the grab.
  auto pointer_cookie = xcb_grab_pointer(
      conn, 0, popup,
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  auto* pointer = xcb_grab_pointer_reply(conn, pointer_cookie, nullptr);
  // A reply alone does not mean success: the server also answers when it refuses, for instance
  // because another client holds the grab, and tells so only in status.
  const bool pointer_ok = pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(pointer);
  if (!pointer_ok) return false;
  auto* keyboard = xcb_grab_keyboard_reply(
      conn,
      xcb_grab_keyboard(conn, 0, popup, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  // If just the keyboard is refused, the pointer grab is still held when this returns false, so
  // the caller has to undo it.
  const bool keyboard_ok = keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(keyboard);
  return keyboard_ok;
}

}  // namespace

heddle::Result<std::shared_ptr<Window>> X11Window::OpenPopup(const PopupOptions& options) {
  // Popups do not nest: only a main window keeps a list of popups, and ClosePopup looks for itself
  // in the owner's list.
  if (popup) return heddle::Error::Message("native: unsupported");
  if (dead || d->conn == nullptr) return heddle::Error::Message("native: parent window is gone");
  xcb_connection_t* conn = d->conn;

  auto origin = PopupOrigin(conn, id, d->screen, options);
  if (!origin) return origin.error();
  const int x = origin->x, y = origin->y;

  const uint32_t pid = xcb_generate_id(conn);
  // xcb returns an ID of all ones when the connection has failed, hence the null error, which
  // X11Error reads as a lost connection.
  if (pid == static_cast<uint32_t>(-1)) return X11Error("allocate window ID", nullptr);
  std::shared_ptr<Window> window(new Window(options.handler, w));
  auto xw = std::make_unique<X11Window>();
  xw->d = d;
  xw->w = window.get();
  xw->id = pid;
  xw->popup = true;
  xw->width = options.size.width;
  xw->height = options.size.height;

  // The server refuses (BadMatch) a window whose visual differs from the root's unless it has a
  // border pixel and a colormap of its own.
  const uint32_t values[] = {0, 1, 1, kX11PopupEvents, d->colormap};
  // The server reads the values in ascending order of the mask bits, so the array must keep this
  // order: border pixel, override-redirect, save-under, event mask, colormap. The checked form
  // waits for the verdict, so a refusal returns before the window is entered in d->windows.
  xcb_generic_error_t* err = xcb_request_check(
      conn,
      xcb_create_window_checked(conn, d->depth, pid, d->screen->root, static_cast<int16_t>(x),
                                static_cast<int16_t>(y), static_cast<uint16_t>(options.size.width),
                                static_cast<uint16_t>(options.size.height), 0,
                                XCB_WINDOW_CLASS_INPUT_OUTPUT, d->visual_id,
                                XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER |
                                    XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                                values));
  if (err != nullptr) return X11Error("create popup window", err);
  window->backend_ = std::move(xw);
  X11Window* p = window->backend_.get();
  d->windows[pid] = p;
  p->SetTitle(options.title);
  // From here on the X window exists and is registered, so a failure has to go through Close and
  // not just return.
  if (auto gc_err = p->CreateGc()) {
    window->Close();
    return gc_err;
  }
  // The window must be viewable before it can be grabbed. The server handles requests in order,
  // and override-redirect keeps a window manager from intercepting the map, so the grab below
  // finds it mapped.
  const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
  xcb_configure_window(conn, pid, XCB_CONFIG_WINDOW_STACK_MODE, above);
  xcb_map_window(conn, pid);

  if (!GrabInput(conn, pid)) {
    window->Close();
    return heddle::Error::Message("native: popup could not grab input");
  }
  // The owner's list shares ownership, so an open popup lives on even if the caller drops the
  // returned pointer; ClosePopup takes it out again.
  popups.push_back(window);
  return window;
}

void X11Window::ClosePopup() {
  if (d->conn != nullptr) {
    xcb_ungrab_keyboard(d->conn, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(d->conn, XCB_CURRENT_TIME);
    xcb_destroy_window(d->conn, id);
  }
  // Events for this ID that are still queued no longer find a window once the entry is gone.
  d->windows.erase(id);
  dead = true;
  // The entry is matched by address; a popup that failed before it was listed simply matches
  // nothing.
  if (Window* owner = w->owner_) {
    auto& list = owner->backend_->popups;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::shared_ptr<Window>& p) { return p.get() == w; }),
               list.end());
  }
  // The requests above may still sit in xcb's output buffer; the round trip makes the server act
  // on them, so the grabs are released before this returns.
  if (d->conn != nullptr) RoundTrip();
}

}  // namespace ui::native
