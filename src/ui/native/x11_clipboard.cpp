// Plain-text copy and paste through the CLIPBOARD selection.
#include <cstdlib>

#include "heddle/core/utf.h"
#include "ui/native/x11_linux.h"

namespace ui::native {

namespace {

// For the STRING target: each character below 256 becomes that byte; every other character and
// every byte that starts no well-formed sequence becomes '?'.
std::string Latin1FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // The loop has no step of its own: DecodeUtf8 has to move i past what it read, on failure too,
    // or this would never end.
    const std::optional<char32_t> code = heddle::utf::DecodeUtf8(utf8, i);
    out.push_back(code && *code < 256 ? static_cast<char>(*code) : '?');
  }
  return out;
}

std::string Utf8FromLatin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() * 2);
  for (char c : latin1) heddle::utf::AppendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace

// Setting the owner returns no verdict, so the owner is read back, and copied changes only once
// this window is confirmed. From then on OnSelectionRequest serves the text from copied until
// OnSelectionClear empties it.
heddle::Error X11Window::SetClipboardText(std::string_view text) {
  if (dead || d->conn == nullptr || text.empty() || text.size() > kMaxClipboardBytes) {
    return heddle::Error::Message("native: clipboard text empty or too long");
  }
  xcb_set_selection_owner(d->conn, id, d->atoms.clipboard, XCB_CURRENT_TIME);
  xcb_generic_error_t* err = nullptr;
  auto* reply = xcb_get_selection_owner_reply(
      d->conn, xcb_get_selection_owner(d->conn, d->atoms.clipboard), &err);
  const bool owned = reply != nullptr && reply->owner == id;
  std::free(reply);
  std::free(err);
  if (!owned) return heddle::Error::Message("native: clipboard ownership refused");
  copied = std::string(text);
  return {};
}

void X11Window::OnSelectionRequest(const xcb_selection_request_event_t* ev) {
  // Obsolete requestors may leave the property unset; by the ICCCM convention the target atom then
  // names the property.
  const xcb_atom_t property = ev->property != XCB_NONE ? ev->property : ev->target;
  // XCB_NONE tells the requestor that the conversion was refused; it stays so for an unknown
  // target, another selection or when no text is held.
  xcb_atom_t answer = XCB_NONE;
  if (!copied.empty() && ev->selection == d->atoms.clipboard) {
    if (ev->target == d->atoms.targets) {
      const xcb_atom_t offered[] = {d->atoms.targets, d->atoms.utf8, XCB_ATOM_STRING};
      xcb_change_property(d->conn, XCB_PROP_MODE_REPLACE, ev->requestor, property, XCB_ATOM_ATOM,
                          32, 3, offered);
      answer = property;
    } else if (ev->target == d->atoms.utf8) {
      xcb_change_property(d->conn, XCB_PROP_MODE_REPLACE, ev->requestor, property, d->atoms.utf8, 8,
                          static_cast<uint32_t>(copied.size()), copied.data());
      answer = property;
    } else if (ev->target == XCB_ATOM_STRING) {
      const std::string latin1 = Latin1FromUtf8(copied);
      xcb_change_property(d->conn, XCB_PROP_MODE_REPLACE, ev->requestor, property, XCB_ATOM_STRING,
                          8, static_cast<uint32_t>(latin1.size()), latin1.data());
      answer = property;
    }
  }
  // The notification goes out in every case, because the requestor waits for it, and only after
  // the property is written, so the data is there when it looks.
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = ev->time;
  notify.requestor = ev->requestor;
  notify.selection = ev->selection;
  notify.target = ev->target;
  notify.property = answer;
  X11SendEvent(d->conn, ev->requestor, 0, notify);
  xcb_flush(d->conn);
}

// Zeroing paste_requestor also makes OnSelectionNotify ignore a late answer to the abandoned
// request.
void X11Window::DropPasteRequestor() {
  if (paste_requestor != 0 && d->conn != nullptr) xcb_destroy_window(d->conn, paste_requestor);
  paste_requestor = 0;
  paste_target = 0;
}

void X11Window::ConvertClipboard(uint32_t target) {
  xcb_convert_selection(d->conn, paste_requestor, d->atoms.clipboard, target, d->atoms.paste,
                        XCB_CURRENT_TIME);
  xcb_flush(d->conn);
}

// Starts a paste that finishes in OnSelectionNotify. Each request gets its own 1 x 1 window, so an
// answer can be matched to it. A failure during setup delivers a kEventClipboard event at once, so
// the caller still hears back.
void X11Window::RequestClipboardText() {
  Event failed;
  failed.kind = kEventClipboard;
  if (dead || d->conn == nullptr) {
    Deliver(failed);
    return;
  }
  DropPasteRequestor();
  const uint32_t rid = xcb_generate_id(d->conn);
  if (rid == static_cast<uint32_t>(-1)) {
    Deliver(failed);
    return;
  }
  const uint32_t values[] = {0, 0};
  xcb_generic_error_t* err = xcb_request_check(
      d->conn, xcb_create_window_checked(d->conn, XCB_COPY_FROM_PARENT, rid, id, 0, 0, 1, 1, 0,
                                         XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                         XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL, values));
  if (err != nullptr) {
    std::free(err);
    Deliver(failed);
    return;
  }
  paste_requestor = rid;
  paste_target = d->atoms.utf8;
  ConvertClipboard(paste_target);
}

// The event may concern any window of the display, so the one that asked is found by its
// requestor; another selection or an outdated target is ignored.
void X11Window::OnSelectionNotify(xcb_selection_notify_event_t* ev) {
  X11Window* target = nullptr;
  for (const auto& [wid, xw] : d->windows) {
    if (xw->paste_requestor != 0 && xw->paste_requestor == ev->requestor) target = xw;
  }
  if (target == nullptr || ev->selection != d->atoms.clipboard ||
      ev->target != target->paste_target) {
    return;
  }
  // The owner could not supply UTF-8, so ask again for STRING. A second refusal carries the other
  // target, skips this branch and is delivered without text.
  if (ev->property == XCB_NONE && ev->target == d->atoms.utf8) {
    target->paste_target = XCB_ATOM_STRING;
    target->ConvertClipboard(XCB_ATOM_STRING);
    return;
  }
  Event e;
  e.kind = kEventClipboard;
  if (ev->property == d->atoms.paste) {
    // The length is in 4-byte units, and the argument 1 deletes the property once it has been read
    // to its end. Longer data leaves bytes_after non-zero and is rejected whole rather than cut
    // short.
    auto* reply = xcb_get_property_reply(
        d->conn,
        xcb_get_property(d->conn, 1, target->paste_requestor, d->atoms.paste,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxClipboardBytes / 4),
        nullptr);
    if (reply != nullptr && reply->type == target->paste_target && reply->format == 8 &&
        reply->bytes_after == 0) {
      const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                                   static_cast<size_t>(xcb_get_property_value_length(reply)));
      e.text = target->paste_target == XCB_ATOM_STRING ? Utf8FromLatin1(bytes) : std::string(bytes);
      e.ok = true;
    }
    std::free(reply);
  }
  // This comes before delivery, so that a handler which starts a new paste does not have its fresh
  // requestor destroyed here.
  target->DropPasteRequestor();
  xcb_flush(d->conn);
  target->Deliver(e);
}

}  // namespace ui::native
