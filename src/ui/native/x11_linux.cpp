/*
 * Opens a child window inside a foreign X11 parent, draws pictures into it and feeds its events to
 * the framework. Open makes a new connection, learns the parent's screen, visual and depth, loads
 * the keymap and atoms, and only then creates the child, which relies on all of them. After that,
 * Present converts and sends pixels while Pump reads events and dispatches them. The display's
 * connection, window map and atoms are shared state; Close disconnects and leaves conn null, which
 * many methods test before they talk to the server.
 */
#include "ui/native/x11_linux.h"

#include <cstdlib>
#include <iterator>

namespace ui::native {

namespace {

heddle::Error ParentGone() {
  return heddle::Error::Message("native: parent window is gone");
}

// xcb allocates replies with malloc, so they must be released with free, not delete.
template <typename T>
struct FreeReply {
  void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// XEMBED message to the embedder: give us the focus.
constexpr uint32_t kXembedRequestFocus = 3;

// The most bytes converted for one request: a strip stays in the cache while the server takes
// the one before, and a first frame's server work overlaps its conversion.
constexpr int kStripBytes = 128 * 1024;

}  // namespace

// Takes ownership of err and frees it, so callers must not touch it afterwards. A null err means
// that no reply came and no X error explains why, which is read as a lost connection.
heddle::Error X11Error(std::string_view what, xcb_generic_error_t* err) {
  if (err == nullptr) return heddle::Errorf("native: %s: X11 connection lost", what);
  const int code = err->error_code;
  std::free(err);
  return heddle::Errorf("native: %s: X11 error %d", what, code);
}

X11Display::~X11Display() {
  Disconnect();
}

// May be called repeatedly, as Close and the destructor both end up here. screen points into setup
// data that belongs to the connection, so it has to be cleared along with it.
void X11Display::Disconnect() {
  if (conn != nullptr) xcb_disconnect(conn);
  conn = nullptr;
  screen = nullptr;
}

heddle::Error X11Display::LoadKeymap(const xcb_setup_t* setup) {
  const uint8_t first = setup->min_keycode;
  // Both ends of the range count: keycodes 8 to 255 make 248.
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  xcb_generic_error_t* err = nullptr;
  Reply<xcb_get_keyboard_mapping_reply_t> map(
      xcb_get_keyboard_mapping_reply(conn, xcb_get_keyboard_mapping(conn, first, count), &err));
  if (!map) return X11Error("keyboard mapping", err);
  keymap.min_keycode = first;
  keymap.per_code = map->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  // The table is flat, with per_code keysyms for each keycode starting at min_keycode. It is
  // copied because the reply is freed on return.
  keymap.syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));

  Reply<xcb_get_modifier_mapping_reply_t> mods(
      xcb_get_modifier_mapping_reply(conn, xcb_get_modifier_mapping(conn), &err));
  if (!mods) return X11Error("modifier mapping", err);
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
  const int per = mods->keycodes_per_modifier;
  std::array<std::vector<uint8_t>, 8> rows;
  // The reply holds eight equal runs of keycodes, one per modifier: with 4 per modifier, modifier
  // 2 owns entries 8 to 11.
  for (int m = 0; m < 8; ++m) rows[m].assign(codes + m * per, codes + (m + 1) * per);
  keymap.SetModifiers(rows);
  return {};
}

void X11Display::InternAtoms() {
  // kNames and slots are parallel: the atom of each name goes to the slot at the same index, so an
  // entry must be added, removed or moved in both.
  static constexpr std::string_view kNames[] = {
      "_XEMBED", "_XEMBED_INFO", "CLIPBOARD", "UTF8_STRING", "TARGETS", "HEDDLE_NATIVE_PASTE"};
  xcb_atom_t* slots[] = {&atoms.embed, &atoms.embed_info, &atoms.clipboard,
                         &atoms.utf8,  &atoms.targets,    &atoms.paste};
  constexpr std::size_t kCount = std::size(kNames);
  xcb_intern_atom_cookie_t cookies[kCount];
  // All requests are sent before the first reply is awaited, so the whole set costs about one
  // round trip instead of one per name.
  for (std::size_t i = 0; i < kCount; ++i) {
    cookies[i] =
        xcb_intern_atom(conn, 0, static_cast<uint16_t>(kNames[i].size()), kNames[i].data());
  }
  for (std::size_t i = 0; i < kCount; ++i) {
    // A failed lookup is not fatal: the slot becomes 0, and OnClientMessage, for one, checks
    // atoms.embed for that.
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], &err));
    std::free(err);
    *slots[i] = reply ? reply->atom : 0;
  }
  atoms.wm_name = XCB_ATOM_WM_NAME;
}

heddle::Result<std::shared_ptr<X11Display>> X11Display::Connect() {
  auto d = std::make_shared<X11Display>();
  d->conn = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even on failure, so the error has to be asked for, and
  // the failed object still needs disconnecting.
  if (const int code = xcb_connection_has_error(d->conn); code != 0) {
    d->Disconnect();
    return heddle::Errorf("native: X11 connection failed (error %d)", code);
  }
  return d;
}

// Takes the drawing parameters from the parent, because the child is created with the parent's
// depth and visual. The screen is the one whose root matches the parent's, and it must be set
// before AdoptVisual, which walks that screen's depths.
heddle::Error X11Display::AdoptParent(xcb_window_t parent) {
  auto attr_cookie = xcb_get_window_attributes(conn, parent);
  auto geom_cookie = xcb_get_geometry(conn, parent);
  Reply<xcb_get_window_attributes_reply_t> attrs(
      xcb_get_window_attributes_reply(conn, attr_cookie, nullptr));
  Reply<xcb_get_geometry_reply_t> geom(xcb_get_geometry_reply(conn, geom_cookie, nullptr));
  if (!attrs || !geom) return ParentGone();
  if (attrs->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
    return heddle::Error::Message("native: X11 parent is not an InputOutput window");
  }
  const xcb_setup_t* setup = xcb_get_setup(conn);
  for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it)) {
    if (it.data->root == geom->root) screen = it.data;
  }
  if (screen == nullptr) return heddle::Error::Message("native: X11 parent's screen not found");
  if (auto err = AdoptVisual(setup, attrs->visual, geom->depth)) return err;
  visual_id = attrs->visual;
  depth = geom->depth;
  colormap = attrs->colormap;
  // The request length counts 4-byte units, the request's own header among them.
  max_payload = static_cast<int>(xcb_get_maximum_request_length(conn)) * 4 -
                static_cast<int>(sizeof(xcb_put_image_request_t));
  return {};
}

// Finds the visual under the parent's depth, then fills in the fields that Convert and Stride use.
// Only TrueColor is accepted, since there the masks alone say how a colour becomes a pixel,
// without a colormap lookup.
heddle::Error X11Display::AdoptVisual(const xcb_setup_t* setup, xcb_visualid_t id,
                                      uint8_t parent_depth) {
  const xcb_visualtype_t* found = nullptr;
  for (auto dit = xcb_screen_allowed_depths_iterator(screen); dit.rem && !found;
       xcb_depth_next(&dit)) {
    if (dit.data->depth != parent_depth) continue;
    for (auto vit = xcb_depth_visuals_iterator(dit.data); vit.rem; xcb_visualtype_next(&vit)) {
      if (vit.data->visual_id == id) {
        found = vit.data;
        break;
      }
    }
  }
  if (found == nullptr) return heddle::Error::Message("native: X11 parent visual not found");
  if (found->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
    return heddle::Error::Message("native: X11 visual is not TrueColor");
  }
  visual.depth = parent_depth;
  visual.red = found->red_mask;
  visual.green = found->green_mask;
  visual.bl = found->blue_mask;
  visual.msb_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  bool format_found = false;
  // Bits per pixel are not the depth: a depth of 24 is commonly stored in 32 bits. The server
  // lists the storage format for each depth separately.
  for (auto fit = xcb_setup_pixmap_formats_iterator(setup); fit.rem; xcb_format_next(&fit)) {
    if (fit.data->depth == parent_depth) {
      visual.bits_per_pixel = fit.data->bits_per_pixel;
      visual.scanline_pad = fit.data->scanline_pad;
      format_found = true;
    }
  }
  if (!format_found) return heddle::Error::Message("native: X11 depth has no pixmap format");
  return {};
}

// Returns null for an unknown window, which makes Route drop the event, for instance one still
// queued after its window was erased.
X11Window* X11Display::Find(xcb_window_t id) const {
  const auto found = windows.find(id);
  return found == windows.end() ? nullptr : found->second;
}

heddle::Result<std::unique_ptr<X11Window>> X11Window::Open(Window* w, uintptr_t parent,
                                                           const Options& options) {
  auto connected = X11Display::Connect();
  if (!connected) return connected.error();
  // From here on every early return closes the connection through the display's destructor.
  std::shared_ptr<X11Display> d = std::move(connected.value());
  const auto parent_id = static_cast<xcb_window_t>(parent);
  if (auto err = d->AdoptParent(parent_id)) return err;
  if (auto err = d->LoadKeymap(xcb_get_setup(d->conn))) return err;
  d->InternAtoms();
  return CreateChild(std::move(d), w, parent_id, options);
}

heddle::Result<std::unique_ptr<X11Window>> X11Window::CreateChild(std::shared_ptr<X11Display> d,
                                                                  Window* w, xcb_window_t parent,
                                                                  const Options& options) {
  xcb_connection_t* conn = d->conn;
  const uint32_t wid = xcb_generate_id(conn);
  // An all-ones ID is xcb's sign that none could be allocated.
  if (wid == static_cast<uint32_t>(-1)) return X11Error("allocate window ID", nullptr);
  auto xw = std::make_unique<X11Window>();
  xw->d = d;
  xw->w = w;
  xw->id = wid;
  xw->input = options.input;
  const uint32_t mask = options.input == 0 ? kX11BaseEvents : kX11BaseEvents | kX11InputEvents;
  // X reads the values in ascending order of their mask bits: back pixel, border pixel, event
  // mask.
  const uint32_t values[] = {0, 0, mask};
  // The checked request waits for the server's verdict, so a parent that vanished since
  // AdoptParent shows up here rather than as a stray error later.
  xcb_generic_error_t* err = xcb_request_check(
      conn, xcb_create_window_checked(conn, XCB_COPY_FROM_PARENT, wid, parent, 0, 0,
                                      static_cast<uint16_t>(options.size.width),
                                      static_cast<uint16_t>(options.size.height), 0,
                                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK,
                                      values));
  if (err != nullptr) {
    std::free(err);
    return ParentGone();
  }
  // The map holds a plain pointer and owns nothing, so the entry must go before the window object
  // does; Close and OnDestroy erase it.
  d->windows[wid] = xw.get();

  xw->SetTitle(options.title);
  const uint32_t info[] = {0, 1};  // protocol version, mapped
  xcb_change_property(conn, XCB_PROP_MODE_REPLACE, wid, d->atoms.embed_info, d->atoms.embed_info,
                      32, 2, info);
  // The window is already registered and exists on the server, so a failure from here on needs
  // Close, not just a return.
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

void X11Window::SetTitle(const std::string& title) {
  if (title.empty()) return;
  xcb_change_property(d->conn, XCB_PROP_MODE_REPLACE, id, d->atoms.wm_name, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
}

// With graphics exposures off, copies drawn with this context generate no GraphicsExpose or
// NoExpose events.
heddle::Error X11Window::CreateGc() {
  const uint32_t gid = xcb_generate_id(d->conn);
  if (gid == static_cast<uint32_t>(-1)) return X11Error("allocate graphics context ID", nullptr);
  const uint32_t off[] = {0};
  xcb_generic_error_t* err = xcb_request_check(
      d->conn, xcb_create_gc_checked(d->conn, gid, id, XCB_GC_GRAPHICS_EXPOSURES, off));
  if (err != nullptr) return X11Error("create graphics context", err);
  gc = gid;
  return {};
}

// The focus itself is of no interest. The server handles a connection's requests in order, so once
// this reply arrives the earlier requests have been processed and the events sent before it have
// been read into xcb's queue.
void X11Window::RoundTrip() {
  std::free(xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
}

// Asks the server instead of relying on dead alone, which is set only once the DestroyNotify has
// been dispatched or Close has run.
bool X11Window::Alive() {
  if (dead || d->conn == nullptr) return false;
  xcb_generic_error_t* err = nullptr;
  Reply<xcb_get_window_attributes_reply_t> attrs(
      xcb_get_window_attributes_reply(d->conn, xcb_get_window_attributes(d->conn, id), &err));
  std::free(err);
  return attrs != nullptr;
}

heddle::Error X11Window::resize(Size size) {
  if (dead) return ParentGone();
  if (size.width == width && size.height == height) return {};
  width = size.width;
  height = size.height;
  // Forces the next Present to send the whole picture, whatever rectangle it is given.
  presented = false;
  const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(d->conn, id, kX11SizeMask, values);
  xcb_flush(d->conn);
  return {};
}

// Sends the whole window unless the picture has the window's size and one has been presented since
// the last resize; then only the changed rectangle goes out. Convert scales when the sizes differ.
heddle::Error X11Window::Present(pixels::ConstRgbaView image, pixels::Rect rectangle) {
  if (dead) return ParentGone();
  const pixels::Rect bounds = image.Bounds();
  pixels::Rect area{{0, 0}, {width, height}};
  // Pixels outside the picture cannot have changed since the last one.
  if (bounds.Width() == width && bounds.Height() == height && presented) {
    const pixels::Rect changed = rectangle.Intersect(bounds);
    // The rectangle is in the image's coordinates and the window starts at 0, 0: with bounds
    // starting at (100, 50), a change at (110, 60) is drawn at (10, 10).
    area = changed.Empty() ? pixels::Rect{} : changed.Translated({-bounds.min.x, -bounds.min.y});
  }
  const int stride = d->visual.Stride(area.Width());
  if (stride > 0 && !area.Empty()) {
    // With a stride of 3200 bytes and a limit of 131072, a strip holds 40 rows, so 600 rows take
    // 15 requests. The minimum of 1 keeps the loop advancing when a single row exceeds the limit.
    const int per_request = std::max(1, std::min(d->max_payload, kStripBytes) / stride);
    strip.resize(static_cast<size_t>(std::min(per_request, area.Height())) * stride);
    for (int row = area.min.y; row < area.max.y; row += per_request) {
      const int rows = std::min(per_request, area.max.y - row);
      const pixels::Rect part{{area.min.x, row}, {area.max.x, row + rows}};
      if (auto err = d->visual.Convert(strip, image, width, height, part)) return err;
      // xcb has sent or copied the strip when this returns, so the next one may overwrite it.
      xcb_put_image(d->conn, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, static_cast<uint16_t>(area.Width()),
                    static_cast<uint16_t>(rows), static_cast<int16_t>(area.min.x),
                    static_cast<int16_t>(row), 0, d->depth, static_cast<uint32_t>(rows) * stride,
                    strip.data());
    }
  }
  presented = true;
  xcb_flush(d->conn);
  return {};
}

// Handles at most limit events without waiting for new ones; the round trip first brings in what
// the server has already sent. Dropped X errors count towards the limit too.
int X11Window::Pump(int limit) {
  if (popup || d->conn == nullptr) return 0;
  RoundTrip();
  int taken = 0;
  while (taken < limit) {
    xcb_generic_event_t* event = xcb_poll_for_event(d->conn);
    if (event == nullptr) break;
    ++taken;
    if (event->response_type != 0) Dispatch(event);  // X error items are dropped
    // The record is freed right after Dispatch, so handlers must copy whatever they want to keep.
    std::free(event);
    // A handler may close the window, and Close leaves conn null, so polling again would use a
    // connection that is gone.
    if (w->Closed()) break;
  }
  return taken;
}

// Reports pointer events to this window even while the pointer is outside it, with motion only
// while a button is held. It returns false when the server refuses, as it does when another client
// holds the grab.
bool X11Window::Capture() {
  if (d->conn == nullptr) return false;
  Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
      d->conn,
      xcb_grab_pointer(d->conn, 0, id, XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME),
      nullptr));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void X11Window::ReleaseCapture() {
  if (d->conn == nullptr) return;
  xcb_ungrab_pointer(d->conn, XCB_CURRENT_TIME);
  xcb_flush(d->conn);
}

void X11Window::Focus() {
  if (d->conn == nullptr) return;
  // OnClientMessage records the embedder. Under XEMBED the embedder manages the focus, so it is
  // asked for it; without one, the window takes the focus directly.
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

// Popups close first, while the connection still works. Then the window leaves the map, is
// destroyed unless the server already did so, and the display disconnects. A second call finds
// conn null and sends nothing.
void X11Window::Close() {
  if (popup) {
    ClosePopup();
    return;
  }
  const auto open = popups;  // each popup removes itself from the list
  for (const auto& p : open) p->Close();
  d->windows.erase(id);
  if (!dead && d->conn != nullptr) {
    xcb_destroy_window(d->conn, id);
    // Waits until the server has processed the destruction before the connection is dropped.
    RoundTrip();
  }
  dead = true;
  d->Disconnect();
}

}  // namespace ui::native
