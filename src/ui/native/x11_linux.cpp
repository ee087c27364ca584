#include "ui/native/x11_linux.h"

#include <cstdlib>

namespace ui::native {

namespace {

heddle::Error ParentGone() {
  return heddle::Error::Message("native: parent window is gone");
}

template <typename T>
struct FreeReply {
  void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

Modifiers ModsFromState(uint32_t state) {
  Modifiers m = 0;
  if (state & kXShiftMask) m |= kModShift;
  if (state & kXControlMask) m |= kModControl;
  if (state & kXMod1Mask) m |= kModAlt;
  if (state & kXMod4Mask) m |= kModMeta;
  if (state & kXLockMask) m |= kModCapsLock;
  return m;
}

ButtonMask ButtonsFromState(uint32_t state) {
  ButtonMask b = 0;
  if (state & kXButton1Mask) b |= 1 << kButtonLeft;
  if (state & (kXButton1Mask << 1)) b |= 1 << kButtonMiddle;
  if (state & (kXButton1Mask << 2)) b |= 1 << kButtonRight;
  return b;
}

Button ButtonFromX(uint32_t button) {
  switch (button) {
    case 1:
      return kButtonLeft;
    case 2:
      return kButtonMiddle;
    case 3:
      return kButtonRight;
    case 8:
      return kButtonX1;
    case 9:
      return kButtonX2;
    default:
      return kButtonNone;
  }
}

constexpr uint8_t kXembedEmbeddedNotify = 0;
constexpr uint8_t kXembedWindowDeactivate = 2;
constexpr uint8_t kXembedFocusIn = 4;
constexpr uint8_t kXembedFocusOut = 5;
constexpr uint32_t kXembedRequestFocus = 3;

}  // namespace

heddle::Error X11Error(std::string_view what, xcb_generic_error_t* err) {
  if (err == nullptr) return heddle::Errorf("native: %s: X11 connection lost", what);
  const int code = err->error_code;
  std::free(err);
  return heddle::Errorf("native: %s: X11 error %d", what, code);
}

X11Display::~X11Display() {
  Disconnect();
}

void X11Display::Disconnect() {
  if (conn != nullptr) xcb_disconnect(conn);
  conn = nullptr;
  screen = nullptr;
}

heddle::Error X11Display::LoadKeymap(const xcb_setup_t* setup) {
  const uint8_t first = setup->min_keycode;
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  xcb_generic_error_t* err = nullptr;
  Reply<xcb_get_keyboard_mapping_reply_t> map(
      xcb_get_keyboard_mapping_reply(conn, xcb_get_keyboard_mapping(conn, first, count), &err));
  if (!map) return X11Error("keyboard mapping", err);
  keymap.min_keycode = first;
  keymap.per_code = map->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  keymap.syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));

  Reply<xcb_get_modifier_mapping_reply_t> mods(
      xcb_get_modifier_mapping_reply(conn, xcb_get_modifier_mapping(conn), &err));
  if (!mods) return X11Error("modifier mapping", err);
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
  const int per = mods->keycodes_per_modifier;
  std::array<std::vector<uint8_t>, 8> rows;
  for (int m = 0; m < 8; ++m) rows[m].assign(codes + m * per, codes + (m + 1) * per);
  keymap.SetModifiers(rows);
  return {};
}

void X11Display::InternAtoms() {
  static constexpr std::string_view kNames[] = {
      "_XEMBED", "_XEMBED_INFO", "CLIPBOARD", "UTF8_STRING", "TARGETS", "HEDDLE_NATIVE_PASTE"};
  xcb_atom_t* slots[] = {&atoms.embed, &atoms.embed_info, &atoms.clipboard,
                         &atoms.utf8,  &atoms.targets,    &atoms.paste};
  xcb_intern_atom_cookie_t cookies[6];
  for (int i = 0; i < 6; ++i) {
    cookies[i] =
        xcb_intern_atom(conn, 0, static_cast<uint16_t>(kNames[i].size()), kNames[i].data());
  }
  for (int i = 0; i < 6; ++i) {
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], &err));
    std::free(err);
    *slots[i] = reply ? reply->atom : 0;
  }
  atoms.wm_name = XCB_ATOM_WM_NAME;
}

heddle::Result<std::unique_ptr<x11Window>> x11Window::Open(Window* w, Platform platform,
                                                           uintptr_t parent,
                                                           const Options& options) {
  if (platform != kX11EmbedWindowID || options.x11_passive) {
    return heddle::Error::Message("native: unsupported");
  }
  auto d = std::make_shared<X11Display>();
  d->conn = xcb_connect(nullptr, nullptr);
  if (const int code = xcb_connection_has_error(d->conn); code != 0) {
    d->Disconnect();
    return heddle::Errorf("native: X11 connection failed (error %d)", code);
  }
  // From here on every early return closes the connection through d's destructor.
  xcb_connection_t* conn = d->conn;
  const xcb_setup_t* setup = xcb_get_setup(conn);
  const auto parent_id = static_cast<xcb_window_t>(parent);

  auto attr_cookie = xcb_get_window_attributes(conn, parent_id);
  auto geom_cookie = xcb_get_geometry(conn, parent_id);
  Reply<xcb_get_window_attributes_reply_t> attrs(
      xcb_get_window_attributes_reply(conn, attr_cookie, nullptr));
  Reply<xcb_get_geometry_reply_t> geom(xcb_get_geometry_reply(conn, geom_cookie, nullptr));
  if (!attrs || !geom) return ParentGone();
  if (attrs->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
    return heddle::Error::Message("native: X11 parent is not an InputOutput window");
  }

  for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it)) {
    if (it.data->root == geom->root) d->screen = it.data;
  }
  if (d->screen == nullptr) return heddle::Error::Message("native: X11 parent's screen not found");

  const xcb_visualtype_t* visual = nullptr;
  for (auto dit = xcb_screen_allowed_depths_iterator(d->screen); dit.rem && !visual;
       xcb_depth_next(&dit)) {
    if (dit.data->depth != geom->depth) continue;
    for (auto vit = xcb_depth_visuals_iterator(dit.data); vit.rem; xcb_visualtype_next(&vit)) {
      if (vit.data->visual_id == attrs->visual) {
        visual = vit.data;
        break;
      }
    }
  }
  if (visual == nullptr) return heddle::Error::Message("native: X11 parent visual not found");
  if (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
    return heddle::Error::Message("native: X11 visual is not TrueColor");
  }
  d->visual.depth = geom->depth;
  d->visual.red = visual->red_mask;
  d->visual.green = visual->green_mask;
  d->visual.bl = visual->blue_mask;
  d->visual.msb_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  bool format_found = false;
  for (auto fit = xcb_setup_pixmap_formats_iterator(setup); fit.rem; xcb_format_next(&fit)) {
    if (fit.data->depth == geom->depth) {
      d->visual.bits_per_pixel = fit.data->bits_per_pixel;
      d->visual.scanline_pad = fit.data->scanline_pad;
      format_found = true;
    }
  }
  if (!format_found) return heddle::Error::Message("native: X11 depth has no pixmap format");
  d->visual_id = attrs->visual;
  d->depth = geom->depth;
  d->colormap = attrs->colormap;
  d->max_rows = static_cast<int>(xcb_get_maximum_request_length(conn)) * 4 - 24;

  if (auto err = d->LoadKeymap(setup)) return err;
  d->InternAtoms();

  const uint32_t wid = xcb_generate_id(conn);
  if (wid == static_cast<uint32_t>(-1)) return X11Error("allocate window ID", nullptr);
  auto xw = std::make_unique<x11Window>();
  xw->d = d;
  xw->w = w;
  xw->id = wid;
  xw->input = options.input;
  const uint32_t mask = options.input == 0 ? kX11BaseEvents : kX11BaseEvents | kX11InputEvents;
  const uint32_t values[] = {0, 0, mask};
  xcb_generic_error_t* err = xcb_request_check(
      conn, xcb_create_window_checked(conn, XCB_COPY_FROM_PARENT, wid, parent_id, 0, 0,
                                      static_cast<uint16_t>(options.size.width),
                                      static_cast<uint16_t>(options.size.height), 0,
                                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK,
                                      values));
  if (err != nullptr) {
    std::free(err);
    return ParentGone();
  }
  d->windows[wid] = xw.get();

  xw->SetTitle(options.title);
  const uint32_t info[] = {0, 1};  // protocol version, mapped
  xcb_change_property(conn, XCB_PROP_MODE_REPLACE, wid, d->atoms.embed_info, d->atoms.embed_info,
                      32, 2, info);
  if (auto gc_err = xw->CreateGc()) {
    xw->Close();
    return gc_err;
  }
  xw->width = options.size.width;
  xw->height = options.size.height;
  xcb_map_window(conn, wid);
  xcb_flush(conn);
  return xw;
}

void x11Window::SetTitle(const std::string& title) {
  if (title.empty()) return;
  xcb_change_property(d->conn, XCB_PROP_MODE_REPLACE, id, d->atoms.wm_name, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
}

heddle::Error x11Window::CreateGc() {
  const uint32_t gid = xcb_generate_id(d->conn);
  if (gid == static_cast<uint32_t>(-1)) return X11Error("allocate graphics context ID", nullptr);
  const uint32_t off[] = {0};
  xcb_generic_error_t* err = xcb_request_check(
      d->conn, xcb_create_gc_checked(d->conn, gid, id, XCB_GC_GRAPHICS_EXPOSURES, off));
  if (err != nullptr) return X11Error("create graphics context", err);
  gc = gid;
  return {};
}

void x11Window::RoundTrip() {
  std::free(xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
}

bool x11Window::Alive() {
  if (dead || d->conn == nullptr) return false;
  xcb_generic_error_t* err = nullptr;
  Reply<xcb_get_window_attributes_reply_t> attrs(
      xcb_get_window_attributes_reply(d->conn, xcb_get_window_attributes(d->conn, id), &err));
  std::free(err);
  return attrs != nullptr;
}

heddle::Error x11Window::resize(Size size) {
  if (dead) return ParentGone();
  if (size.width == width && size.height == height) return {};
  width = size.width;
  height = size.height;
  frame_ok = false;
  const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(d->conn, id, kX11SizeMask, values);
  xcb_flush(d->conn);
  return {};
}

heddle::Error x11Window::Present(const RGBAView& image, Rectangle rectangle) {
  if (dead) return ParentGone();
  const size_t stride = static_cast<size_t>(d->visual.Stride(width));
  if (frame.size() != static_cast<size_t>(height) * stride) {
    frame.assign(static_cast<size_t>(height) * stride, 0);
    frame_ok = false;
  }
  int y0 = 0;
  int y1 = height;
  const Rectangle bounds = image.rect;
  // Rows outside the picture cannot have changed.
  const Rectangle changed = rectangle.Intersect(bounds);
  if (bounds.Dx() == width && bounds.Dy() == height && frame_ok && !(changed == bounds)) {
    y0 = changed.min.y - bounds.min.y;
    y1 = changed.Empty() ? y0 : changed.max.y - bounds.min.y;
  }
  if (auto err = d->visual.Convert(frame, image, width, height, y0, y1)) return err;
  frame_ok = true;
  Upload(y0, y1);
  xcb_flush(d->conn);
  return {};
}

void x11Window::Upload(int y0, int y1) {
  const int stride = d->visual.Stride(width);
  if (stride <= 0) return;
  const int per_request = std::max(1, d->max_rows / stride);
  for (int row = y0; row < y1; row += per_request) {
    const int rows = std::min(per_request, y1 - row);
    xcb_put_image(d->conn, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(row), 0, d->depth,
                  static_cast<uint32_t>(rows) * stride,
                  frame.data() + static_cast<size_t>(row) * stride);
  }
}

int x11Window::Pump(int limit) {
  if (popup || d->conn == nullptr) return 0;
  RoundTrip();
  int taken = 0;
  while (taken < limit) {
    xcb_generic_event_t* event = xcb_poll_for_event(d->conn);
    if (event == nullptr) break;
    ++taken;
    if (event->response_type != 0) Dispatch(event);  // X error items are dropped
    std::free(event);
    if (w->Closed()) break;
  }
  return taken;
}

bool x11Window::Capture() {
  if (d->conn == nullptr) return false;
  Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
      d->conn,
      xcb_grab_pointer(d->conn, 0, id, XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME),
      nullptr));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void x11Window::ReleaseCapture() {
  if (d->conn == nullptr) return;
  xcb_ungrab_pointer(d->conn, XCB_CURRENT_TIME);
  xcb_flush(d->conn);
}

void x11Window::Focus() {
  if (d->conn == nullptr) return;
  if (embedder == 0) {
    xcb_set_input_focus(d->conn, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  } else {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = embedder;
    ev.type = d->atoms.embed;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = kXembedRequestFocus;
    X11SendEvent(d->conn, embedder, 0, ev);
  }
  xcb_flush(d->conn);
}

void x11Window::Close() {
  if (popup) {
    ClosePopup();
    return;
  }
  const auto open = popups;  // each popup removes itself from the list
  for (const auto& p : open) p->Close();
  d->windows.erase(id);
  if (!dead && d->conn != nullptr) {
    xcb_destroy_window(d->conn, id);
    RoundTrip();
  }
  dead = true;
  d->Disconnect();
}

void x11Window::Dispatch(xcb_generic_event_t* event) {
  const uint8_t type = event->response_type & 0x7F;
  if (type == XCB_MAPPING_NOTIFY) {
    auto* ev = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
    if (ev->request == XCB_MAPPING_MODIFIER || ev->request == XCB_MAPPING_KEYBOARD) {
      (void)d->LoadKeymap(xcb_get_setup(d->conn));  // a failure keeps the previous map
    }
    return;
  }
  if (type == XCB_SELECTION_NOTIFY) {
    OnSelectionNotify(reinterpret_cast<xcb_selection_notify_event_t*>(event));
    return;
  }

  xcb_window_t window = XCB_NONE;
  switch (type) {
    case XCB_MOTION_NOTIFY:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      // These records share their layout up to the state word.
      window = reinterpret_cast<xcb_button_press_event_t*>(event)->event;
      break;
    case XCB_EXPOSE:
      window = reinterpret_cast<xcb_expose_event_t*>(event)->window;
      break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
      window = reinterpret_cast<xcb_focus_in_event_t*>(event)->event;
      break;
    case XCB_UNMAP_NOTIFY:
      window = reinterpret_cast<xcb_unmap_notify_event_t*>(event)->event;
      break;
    case XCB_DESTROY_NOTIFY:
      window = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->event;
      break;
    case XCB_CLIENT_MESSAGE:
      window = reinterpret_cast<xcb_client_message_event_t*>(event)->window;
      break;
    case XCB_SELECTION_REQUEST:
      window = reinterpret_cast<xcb_selection_request_event_t*>(event)->owner;
      break;
    case XCB_SELECTION_CLEAR:
      window = reinterpret_cast<xcb_selection_clear_event_t*>(event)->owner;
      break;
    default:
      return;
  }
  auto found = d->windows.find(window);
  if (found == d->windows.end()) return;
  x11Window* target = found->second;

  Event e;
  switch (type) {
    case XCB_MOTION_NOTIFY:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
      OnPointer(target, event, type);
      return;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      OnKey(target, reinterpret_cast<xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
      return;
    case XCB_EXPOSE:
      if (reinterpret_cast<xcb_expose_event_t*>(event)->count != 0) return;
      if (target->frame_ok) {
        target->Upload(0, target->height);
        xcb_flush(d->conn);
      }
      e.kind = kEventExpose;
      target->Deliver(e);
      return;
    case XCB_FOCUS_IN: {
      auto* ev = reinterpret_cast<xcb_focus_in_event_t*>(event);
      if (target->input != 0 && ev->mode == XCB_NOTIFY_MODE_NORMAL &&
          ev->detail != XCB_NOTIFY_DETAIL_INFERIOR && ev->detail != XCB_NOTIFY_DETAIL_POINTER) {
        e.kind = kEventFocusIn;
        target->Deliver(e);
      }
      return;
    }
    case XCB_FOCUS_OUT: {
      auto* ev = reinterpret_cast<xcb_focus_out_event_t*>(event);
      if (ev->mode == XCB_NOTIFY_MODE_NORMAL && ev->detail != XCB_NOTIFY_DETAIL_INFERIOR &&
          !(ev->detail == XCB_NOTIFY_DETAIL_POINTER && target->input != 0)) {
        e.kind = kEventFocusOut;
        target->Deliver(e);
      }
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      auto* ev = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
      if (ev->window == ev->event && !target->popup) {
        e.kind = kEventFocusOut;
        target->Deliver(e);
      }
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      auto* ev = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
      if (ev->window != ev->event) return;
      target->dead = true;
      d->windows.erase(window);
      e.kind = kEventDestroyed;
      target->Deliver(e);
      return;
    }
    case XCB_CLIENT_MESSAGE:
      OnClientMessage(target, reinterpret_cast<xcb_client_message_event_t*>(event));
      return;
    case XCB_SELECTION_REQUEST:
      target->OnSelectionRequest(reinterpret_cast<xcb_selection_request_event_t*>(event));
      return;
    case XCB_SELECTION_CLEAR:
      if (reinterpret_cast<xcb_selection_clear_event_t*>(event)->selection == d->atoms.clipboard) {
        target->copied.clear();
      }
      return;
    default:
      return;
  }
}

void x11Window::OnPointer(x11Window* target, xcb_generic_event_t* event, uint8_t type) {
  Event e;
  if (type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY) {
    auto* ev = reinterpret_cast<xcb_enter_notify_event_t*>(event);
    e.kind = type == XCB_ENTER_NOTIFY ? kEventPointerEnter : kEventPointerLeave;
    e.x = ev->event_x;
    e.y = ev->event_y;
    e.raw_state = ev->state;
  } else {
    // Motion and button records have the same layout.
    auto* ev = reinterpret_cast<xcb_button_press_event_t*>(event);
    e.x = ev->event_x;
    e.y = ev->event_y;
    e.raw_state = ev->state;
    if (type == XCB_MOTION_NOTIFY) {
      e.kind = kEventPointerMove;
    } else if (ev->detail >= 4 && ev->detail <= 7) {
      if (type == XCB_BUTTON_RELEASE) return;
      static constexpr double kSteps[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
      e.kind = kEventWheel;
      e.wheel_x = kSteps[ev->detail - 4][0];
      e.wheel_y = kSteps[ev->detail - 4][1];
    } else {
      e.kind = type == XCB_BUTTON_PRESS ? kEventPointerDown : kEventPointerUp;
      e.button = ButtonFromX(ev->detail);
      e.clicks = 1;
      e.raw_button = ev->detail;
    }
  }
  e.buttons = ButtonsFromState(e.raw_state);
  e.mods = ModsFromState(e.raw_state);
  target->Deliver(e);
}

void x11Window::OnKey(x11Window* target, xcb_key_press_event_t* ev, bool down) {
  Event e;
  e.kind = down ? kEventKeyDown : kEventKeyUp;
  const uint32_t sym = d->keymap.Lookup(ev->detail, ev->state);
  e.key = KeysymKey(sym);
  e.mods = ModsFromState(ev->state);
  e.raw_key = sym;
  e.x11_keycode_ = ev->detail;
  e.raw_state = ev->state;
  e.rune = (ev->state & kXControlMask) ? 0 : KeysymRune(sym);
  target->Deliver(e);
}

void x11Window::OnClientMessage(x11Window* target, xcb_client_message_event_t* ev) {
  if (ev->type != d->atoms.embed || ev->format != 32 || d->atoms.embed == 0) return;
  Event e;
  switch (ev->data.data32[1]) {
    case kXembedEmbeddedNotify:
      target->embedder = ev->data.data32[3];
      return;
    case kXembedWindowDeactivate:
    case kXembedFocusOut:
      e.kind = kEventFocusOut;
      target->Deliver(e);
      return;
    case kXembedFocusIn:
      if (target->input == 0) return;
      e.kind = kEventFocusIn;
      target->Deliver(e);
      return;
    default:
      return;
  }
}

}  // namespace ui::native
