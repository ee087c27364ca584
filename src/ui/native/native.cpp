/*
 * Puts a Window in front of an X11 backend and guards it: once closed_ is set, calls return an
 * error, zero or false, or do nothing, without reaching the backend. Events go to the owner's
 * handler through Deliver. Pump and Deliver hold a shared reference while they run, so a Window
 * must be owned by a shared_ptr before events flow, which Open ensures by creating it ahead of its
 * backend.
 */
#include "ui/native/native.h"

#include "ui/native/x11_linux.h"

namespace ui::native {

namespace {
heddle::Error WindowClosed() {
  return heddle::Error::Message("native: window closed");
}
}  // namespace

bool Supports(heddle::editor::EditorPlatform platform) {
  return platform == heddle::editor::EditorPlatform::kX11;
}

heddle::Result<std::shared_ptr<Window>> Open(heddle::editor::EditorPlatform platform,
                                             uintptr_t parent, const Options& options) {
  if (!Supports(platform)) return heddle::Error::Message("native: the host's window is not X11");
  if (parent == 0 || options.size.width <= 0 || options.size.height <= 0) {
    return heddle::Error::Message("native: invalid parent or size");
  }
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<Window> window(new Window(options.handler, nullptr));
  auto backend = X11Window::Open(window.get(), parent, options);
  // The window is destroyed here without a backend, which is why Close tests backend_ for null.
  if (!backend) return backend.error();
  window->backend_ = std::move(backend.value());
  return window;
}

Window::Window(native::Handler handler, Window* owner)
    : handler_(std::move(handler)), owner_(owner) {}

Window::~Window() {
  Close();
}

void Window::Close() {
  if (closed_) return;
  // Set before the backend closes, so a nested Close returns at once and Deliver drops events
  // raised meanwhile.
  closed_ = true;
  // Closing a popup drops its owner's reference; null while the window is destroyed.
  auto keep = weak_from_this().lock();
  if (backend_) backend_->Close();
}

bool Window::Alive() {
  return !closed_ && backend_->Alive();
}

native::Size Window::Size() const {
  if (closed_) return {};
  // A closed window reports 0x0, which a caller can treat as nothing to paint.
  return {static_cast<int32_t>(backend_->width), static_cast<int32_t>(backend_->height)};
}

uintptr_t Window::Id() const {
  return closed_ ? 0 : backend_->id;
}

int Window::EventConnection() const {
  // Zero is a valid descriptor, so -1 stands for none.
  if (closed_ || !backend_->d || !backend_->d->conn) return -1;
  return xcb_get_file_descriptor(backend_->d->conn);
}

pixels::Point Window::BackingSize() const {
  const native::Size s = Size();
  return {s.width, s.height};
}

heddle::Error Window::Resize(native::Size size) {
  if (closed_) return WindowClosed();
  if (size.width <= 0 || size.height <= 0) return heddle::Error::Message("native: invalid size");
  return backend_->resize(size);
}

heddle::Error Window::Present(pixels::ConstRgbaView image, pixels::Rect rectangle) {
  if (closed_) return WindowClosed();
  return backend_->Present(image, rectangle);
}

int Window::Pump(int limit) {
  if (closed_) return 0;
  // A handler may drop the last outside reference while its event is handled.
  auto keep = shared_from_this();
  // The limit bounds the work of one call, so a flood of events cannot hold the caller.
  return backend_->Pump(limit);
}

bool Window::Capture() {
  return !closed_ && backend_->Capture();
}

void Window::ReleaseCapture() {
  if (!closed_) backend_->ReleaseCapture();
}

void Window::Focus() {
  if (!closed_) backend_->Focus();
}

heddle::Error Window::SetClipboardText(std::string_view text) {
  if (closed_) return WindowClosed();
  return backend_->SetClipboardText(text);
}

void Window::RequestClipboardText() {
  // On a closed window the request is dropped, and no kEventClipboard reaches the handler.
  if (!closed_) backend_->RequestClipboardText();
}

heddle::Result<std::shared_ptr<Window>> Window::OpenPopup(const PopupOptions& options) {
  if (closed_) return WindowClosed();
  if (options.size.width <= 0 || options.size.height <= 0) {
    return heddle::Error::Message("native: invalid popup size");
  }
  return backend_->OpenPopup(options);
}

bool Window::Deliver(const Event& event) {
  // Calling an empty std::function throws, so a window without a handler reports the event as
  // unused.
  if (closed_ || !handler_) return false;
  auto keep = shared_from_this();
  return handler_(*this, event);
}

}  // namespace ui::native
