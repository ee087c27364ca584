// X events turned into the framework's own: one decoder per kind, run on the window the event is
// for. Clipboard events are decoded in x11_clipboard.cpp.
#include "ui/native/x11_linux.h"

namespace ui::native {

namespace {

// The top bit of an event's type marks one that another client sent.
constexpr uint8_t kSentEventBit = 0x80;

constexpr uint32_t kXembedEmbeddedNotify = 0;
constexpr uint32_t kXembedWindowDeactivate = 2;
constexpr uint32_t kXembedFocusIn = 4;
constexpr uint32_t kXembedFocusOut = 5;

template <typename T>
T* As(xcb_generic_event_t* event) {
  return reinterpret_cast<T*>(event);
}

Modifiers ModsFromState(uint32_t state) {
  Modifiers m = 0;
  if (state & XCB_MOD_MASK_SHIFT) m |= kModShift;
  if (state & XCB_MOD_MASK_CONTROL) m |= kModControl;
  if (state & XCB_MOD_MASK_1) m |= kModAlt;
  if (state & XCB_MOD_MASK_4) m |= kModMeta;
  if (state & XCB_MOD_MASK_LOCK) m |= kModCapsLock;
  return m;
}

ButtonMask ButtonsFromState(uint32_t state) {
  ButtonMask b = 0;
  if (state & XCB_BUTTON_MASK_1) b |= 1 << kButtonLeft;
  if (state & XCB_BUTTON_MASK_2) b |= 1 << kButtonMiddle;
  if (state & XCB_BUTTON_MASK_3) b |= 1 << kButtonRight;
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

// Every record starts with its type.
template <typename E>
uint8_t TypeOf(const E* event) {
  return event->response_type & ~kSentEventBit;
}

}  // namespace

template <typename E>
void X11Window::Route(xcb_generic_event_t* event, xcb_window_t E::*window,
                      void (X11Window::*on)(const E*)) {
  const E* ev = As<E>(event);
  if (X11Window* target = d->Find(ev->*window)) (target->*on)(ev);
}

void X11Window::Dispatch(xcb_generic_event_t* event) {
  switch (TypeOf(event)) {
    case XCB_MAPPING_NOTIFY:
      return OnMapping(As<xcb_mapping_notify_event_t>(event));
    case XCB_SELECTION_NOTIFY:
      return OnSelectionNotify(As<xcb_selection_notify_event_t>(event));
    case XCB_MOTION_NOTIFY:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
      return Route(event, &xcb_button_press_event_t::event, &X11Window::OnPointer);
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      return Route(event, &xcb_key_press_event_t::event, &X11Window::OnKey);
    case XCB_EXPOSE:
      return Route(event, &xcb_expose_event_t::window, &X11Window::OnExpose);
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
      return Route(event, &xcb_focus_in_event_t::event, &X11Window::OnFocus);
    case XCB_UNMAP_NOTIFY:
      return Route(event, &xcb_unmap_notify_event_t::event, &X11Window::OnUnmap);
    case XCB_DESTROY_NOTIFY:
      return Route(event, &xcb_destroy_notify_event_t::event, &X11Window::OnDestroy);
    case XCB_CLIENT_MESSAGE:
      return Route(event, &xcb_client_message_event_t::window, &X11Window::OnClientMessage);
    case XCB_SELECTION_REQUEST:
      return Route(event, &xcb_selection_request_event_t::owner, &X11Window::OnSelectionRequest);
    case XCB_SELECTION_CLEAR:
      return Route(event, &xcb_selection_clear_event_t::owner, &X11Window::OnSelectionClear);
    default:
      return;  // ConfigureNotify, ReparentNotify and the rest are of no use here
  }
}

void X11Window::OnMapping(const xcb_mapping_notify_event_t* ev) {
  if (ev->request == XCB_MAPPING_MODIFIER || ev->request == XCB_MAPPING_KEYBOARD) {
    (void)d->LoadKeymap(xcb_get_setup(d->conn));  // a failure keeps the previous map
  }
}

void X11Window::Deliver(EventKind kind) {
  Event e;
  e.kind = kind;
  Deliver(e);
}

void X11Window::OnPointer(const xcb_button_press_event_t* ev) {
  const uint8_t type = TypeOf(ev);
  Event e;
  if (type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY) {
    const auto* crossing = reinterpret_cast<const xcb_enter_notify_event_t*>(ev);
    e.kind = type == XCB_ENTER_NOTIFY ? kEventPointerEnter : kEventPointerLeave;
    e.x = crossing->event_x;
    e.y = crossing->event_y;
    e.raw_state = crossing->state;
  } else {
    // Motion records have the layout of button records.
    e.x = ev->event_x;
    e.y = ev->event_y;
    e.raw_state = ev->state;
    if (type == XCB_MOTION_NOTIFY) {
      e.kind = kEventPointerMove;
    } else if (ev->detail >= 4 && ev->detail <= 7) {
      // Buttons 4 to 7 are wheel steps: up, down, left, right; their releases mean nothing.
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
  Deliver(e);
}

void X11Window::OnKey(const xcb_key_press_event_t* ev) {
  Event e;
  e.kind = TypeOf(ev) == XCB_KEY_PRESS ? kEventKeyDown : kEventKeyUp;
  const uint32_t sym = d->keymap.Lookup(ev->detail, ev->state);
  e.key = KeysymKey(sym);
  e.mods = ModsFromState(ev->state);
  e.raw_key = sym;
  e.x11_keycode_ = ev->detail;
  e.raw_state = ev->state;
  e.rune = (ev->state & XCB_MOD_MASK_CONTROL) ? 0 : KeysymRune(sym);
  Deliver(e);
}

void X11Window::OnExpose(const xcb_expose_event_t* ev) {
  if (ev->count == 0) Deliver(kEventExpose);  // only the last of a series repaints
}

// Grab changes and focus moving within our own window (Inferior) are no change of focus; a window
// that takes input also ignores what PointerRoot focus reports as it follows the pointer.
void X11Window::OnFocus(const xcb_focus_in_event_t* ev) {
  const bool in = TypeOf(ev) == XCB_FOCUS_IN;
  if (ev->mode != XCB_NOTIFY_MODE_NORMAL || ev->detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
  if (in && input != 0 && ev->detail != XCB_NOTIFY_DETAIL_POINTER) Deliver(kEventFocusIn);
  if (!in && !(ev->detail == XCB_NOTIFY_DETAIL_POINTER && input != 0)) Deliver(kEventFocusOut);
}

// An XEMBED embedder hides the editor by unmapping it; the focus it lent through its own messages
// then ends without any FocusOut from the server.
void X11Window::OnUnmap(const xcb_unmap_notify_event_t* ev) {
  if (ev->window == ev->event && !popup) Deliver(kEventFocusOut);
}

void X11Window::OnDestroy(const xcb_destroy_notify_event_t* ev) {
  if (ev->window != ev->event) return;
  dead = true;
  d->windows.erase(id);
  Deliver(kEventDestroyed);
}

void X11Window::OnSelectionClear(const xcb_selection_clear_event_t* ev) {
  if (ev->selection == d->atoms.clipboard) copied.clear();
}

void X11Window::OnClientMessage(const xcb_client_message_event_t* ev) {
  if (ev->type != d->atoms.embed || ev->format != 32 || d->atoms.embed == 0) return;
  switch (ev->data.data32[1]) {
    case kXembedEmbeddedNotify:
      embedder = ev->data.data32[3];
      return;
    case kXembedWindowDeactivate:
    case kXembedFocusOut:
      Deliver(kEventFocusOut);
      return;
    case kXembedFocusIn:
      if (input != 0) Deliver(kEventFocusIn);
      return;
    default:
      return;
  }
}

}  // namespace ui::native
