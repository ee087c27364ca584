/*
 * Runs the plug-in's X11 editor in a window the host provides. Create makes the view and gives it
 * two callbacks, one to ask for a new size and one to start timers; SetParent then attaches it,
 * and Destroy takes it all down. In between the host drives the editor: OnTimer runs the tick
 * stored under the timer's id, and OnFd pumps the view's events.
 */
#include "formats/clap/gui.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace clap::wrapper {

using heddle::Error;
using heddle::ErrorKind;
using heddle::editor::EditorSize;

namespace {

// What the editor's context is told when there is no editor or host to do what it asks.
const Error kNoHost = Error::OfKind(ErrorKind::kNotImplemented);

// Sizes arrive unsigned but the view takes int32_t: 2147483648 would turn negative in the cast, so
// it is refused, as is 0.
bool Fits(uint32_t width, uint32_t height) {
  constexpr uint32_t kMax = std::numeric_limits<int32_t>::max();
  return width >= 1 && height >= 1 && width <= kMax && height <= kMax;
}

}  // namespace

// `self_` boxes a pointer to this object. Callbacks hold it weakly, so one that outlives the Gui
// finds the lock empty and does not touch freed memory.
Gui::Gui(Host& host, heddle::Instance& instance)
    : host_(host), instance_(instance), self_(std::make_shared<Gui*>(this)) {}

bool Gui::Supports(const char* api, bool floating) {
  return api && std::strcmp(api, CLAP_WINDOW_API_X11) == 0 && !floating &&
         heddle::ExportedEditor() != nullptr;
}

bool Gui::Create(const char* api, bool floating) {
  if (view_ || !Supports(api, floating)) return false;
  // Ticks and the window's events are the host's to deliver: without timers the editor is dead.
  const clap_host_timer_support* timers = host_.Timers();
  if (!timers || !timers->register_timer || !timers->unregister_timer) {
    host_.Log(CLAP_LOG_ERROR, "the host offers no timers, which the editor needs");
    return false;
  }
  const std::weak_ptr<Gui*> gui = self_;
  view_ = instance_.CreateEditor(
      heddle::ExportedEditor(),
      [gui](EditorSize size) -> Error {
        const std::shared_ptr<Gui*> g = gui.lock();
        return g ? (*g)->RequestResize(size) : kNoHost;
      },
      [gui](std::chrono::nanoseconds interval,
            heddle::editor::TickFunc tick) -> heddle::Result<heddle::editor::StopFunc> {
        const std::shared_ptr<Gui*> g = gui.lock();
        if (!g) return kNoHost;
        return (*g)->StartTimer(interval, std::move(tick));
      });
  const EditorSize size = view_ ? view_->InitialSize() : EditorSize{};
  // A view that reports, say, 0 by 300 is dropped again, and Create fails.
  if (size.width < 1 || size.height < 1) view_.reset();
  return view_ != nullptr;
}

void Gui::Destroy() {
  if (!view_) return;
  // The host stops watching the descriptor before the view that owns the connection is removed.
  if (fd_ >= 0) {
    const clap_host_posix_fd_support* fds = host_.Fds();
    if (fds && fds->unregister_fd) fds->unregister_fd(host_.Record(), fd_);
    fd_ = -1;
  }
  if (attached_) view_->Remove();
  attached_ = false;
  // Stop functions called while the view goes away still find the timer map whole. The loop then
  // ends the timers left over; it finishes because StopTimer erases the entry first.
  view_.reset();
  while (!timers_.empty()) StopTimer(timers_.begin()->first);
}

bool Gui::SetScale(double scale) {
  // NaN passes a plain `scale <= 0` test, hence the finite check.
  if (!view_ || !view_->ScalesContent() || !std::isfinite(scale) || scale <= 0) return false;
  // An Error is true when it holds a failure, so `!` makes success true.
  return !view_->SetScaleFactor(static_cast<float>(scale));
}

bool Gui::GetSize(uint32_t* width, uint32_t* height) {
  if (!view_ || !width || !height) return false;
  const EditorSize size = view_->InitialSize();
  *width = uint32_t(size.width);
  *height = uint32_t(size.height);
  return true;
}

bool Gui::GetResizeHints(clap_gui_resize_hints* hints) const {
  if (!view_ || !hints) return false;
  // Zeroing leaves the aspect-ratio hints unset; both axes follow the view's one answer.
  std::memset(hints, 0, sizeof *hints);
  hints->can_resize_horizontally = hints->can_resize_vertically = view_->Resizable();
  return true;
}

bool Gui::AdjustSize(uint32_t* width, uint32_t* height) {
  if (!CanResize() || !width || !height || !Fits(*width, *height)) return false;
  const EditorSize s = view_->ConstrainSize({int32_t(*width), int32_t(*height)});
  *width = uint32_t(s.width);
  *height = uint32_t(s.height);
  return true;
}

bool Gui::SetSize(uint32_t width, uint32_t height) {
  if (!view_ || !Fits(width, height)) return false;
  return !view_->Resize({int32_t(width), int32_t(height)});
}

bool Gui::SetParent(const clap_window* window) {
  if (!view_ || attached_ || !window || !window->api ||
      std::strcmp(window->api, CLAP_WINDOW_API_X11) != 0 || window->x11 == 0)
    return false;
  // The window opens at the size get_size answers, whatever scale came before.
  (void)view_->Resize(view_->InitialSize());
  // On failure `attached_` stays false, so Destroy skips Remove and the host may try another
  // window.
  if (Error err = view_->Attach(heddle::editor::EditorPlatform::kX11, window->x11)) {
    host_.Log(CLAP_LOG_ERROR, "attach editor: " + err.Text());
    return false;
  }
  attached_ = true;
  WatchConnection();
  return true;
}

void Gui::WatchConnection() {
  const clap_host_posix_fd_support* fds = host_.Fds();
  const int fd = view_->EventConnection();
  if (fd < 0 || !fds || !fds->register_fd) return;
  // `fd_` is set once the host has accepted, so a value of 0 or more means there is a registration
  // to undo.
  if (fds->register_fd(host_.Record(), fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR)) fd_ = fd;
}

// Carla reports the registered mask rather than what happened, so the flags say nothing: the
// connection is simply drained.
void Gui::OnFd(int fd) {
  if (view_ && fd >= 0 && fd == fd_) view_->PumpEvents();
}

Error Gui::RequestResize(EditorSize size) {
  const clap_host_gui* gui = host_.Gui();
  // A request made while CreateEditor is still running finds `view_` unset and gets kNoHost.
  if (!view_ || !gui || !gui->request_resize) return kNoHost;
  if (size.width < 1 || size.height < 1) return Error::OfKind(ErrorKind::kInvalidArgument);
  if (!gui->request_resize(host_.Record(), uint32_t(size.width), uint32_t(size.height)))
    return Error::Message("the host refused the editor's new size");
  // An accepted size need not come back as set_size.
  return view_->Resize(size);
}

heddle::Result<heddle::editor::StopFunc> Gui::StartTimer(std::chrono::nanoseconds interval,
                                                         heddle::editor::TickFunc tick) {
  if (!tick || interval.count() <= 0) return Error::OfKind(ErrorKind::kInvalidArgument);
  const clap_host_timer_support* timers = host_.Timers();
  if (!timers || !timers->register_timer) return kNoHost;
  const int64_t ns = interval.count();
  // Rounds up to whole milliseconds: 16666667 ns gives 16 + 1 = 17, and 1 ns gives 1, never 0. The
  // cap keeps long intervals within uint32_t.
  const auto ms = uint32_t(std::min<int64_t>(ns / 1000000 + (ns % 1000000 != 0), 1 << 30));
  clap_id id = CLAP_INVALID_ID;
  if (!timers->register_timer(host_.Record(), ms, &id) || id == CLAP_INVALID_ID)
    return Error::Message("the host refused a timer");
  // The tick is stored under the id the host chose, which is how OnTimer finds it.
  timers_[id] = std::move(tick);
  const std::weak_ptr<Gui*> gui = self_;
  return heddle::editor::StopFunc([gui, id] {
    if (const std::shared_ptr<Gui*> g = gui.lock()) (*g)->StopTimer(id);
  });
}

void Gui::StopTimer(clap_id id) {
  // Erasing first makes a second stop harmless: a stop function called after Destroy finds no
  // entry and does not unregister again.
  if (timers_.erase(id) == 0) return;
  const clap_host_timer_support* timers = host_.Timers();
  if (timers && timers->unregister_timer) timers->unregister_timer(host_.Record(), id);
}

void Gui::OnTimer(clap_id id) {
  const auto it = timers_.find(id);
  // A tick delivered for a timer already stopped is ignored.
  if (it == timers_.end()) return;
  // The tick may stop its own timer; its copy stays alive for the call.
  const heddle::editor::TickFunc tick = it->second;
  tick();
  instance_.ReportAppliedPrograms();
}

}  // namespace clap::wrapper
