/*
 * Embeds the plug-in's editor view in a top-level X11 window and plays the host's part for it.
 * Create makes the window and the view and gives the view callbacks for resizing and timers, Open
 * shows the window and attaches the view, and Serve is then called from the program's loop to
 * handle window news and run due timers. The callbacks hold a weak reference to self_, so they can
 * outlive the window.
 */
#include "formats/standalone/editor_window.h"

#include <algorithm>

#include "formats/standalone/options.h"
#include "heddle/core/contain.h"

namespace standalone {

using heddle::Error;
using heddle::Errorf;
using heddle::editor::EditorSize;

heddle::Result<std::unique_ptr<EditorWindow>> EditorWindow::Create(heddle::Instance& instance) {
  heddle::Result<std::unique_ptr<TopWindow>> window = TopWindow::Connect();
  if (!window) return window.error();
  std::unique_ptr<EditorWindow> w(new EditorWindow(std::move(*window)));
  const std::weak_ptr<EditorWindow*> self = w->self_;
  w->view_ = instance.CreateEditor(
      heddle::ExportedEditor(),
      [self](EditorSize size) -> Error {
        // The lock fails once the destructor has reset self_, so a late request gets an error
        // instead of a dangling pointer.
        const auto live = self.lock();
        return live ? (*live)->RequestResize(size)
                    : Error::OfKind(heddle::ErrorKind::kNotImplemented);
      },
      [self](std::chrono::nanoseconds interval,
             heddle::editor::TickFunc tick) -> heddle::Result<heddle::editor::StopFunc> {
        const auto live = self.lock();
        // An interval of zero would leave the timer due at every Serve.
        if (!live || interval.count() <= 0 || !tick)
          return Error::OfKind(heddle::ErrorKind::kInvalidArgument);
        return (*live)->StartTimer(interval, std::move(tick));
      });
  if (!w->view_) return Errorf("the plug-in has no editor (--no-gui runs without one)");
  return w;
}

EditorWindow::~EditorWindow() {
  // Remove pairs with a successful Attach only. The view is destroyed while self_ still lives, so
  // stop functions it calls on the way out still reach timers_.
  if (attached_) view_->Remove();
  view_.reset();
  self_.reset();
}

heddle::Error EditorWindow::Open(std::optional<double> scale, const std::string& title,
                                 const std::string& program) {
  if (!view_->SupportsPlatform(heddle::editor::EditorPlatform::kX11))
    return Errorf("the editor cannot open on X11");
  const double factor = std::clamp(scale.value_or(window_->ScreenScale()), kMinScale, kMaxScale);
  if (view_->ScalesContent() && factor != 1)
    if (Error err = view_->SetScaleFactor(float(factor)))
      return Errorf("scale the editor: %w", err);
  const EditorSize size = view_->InitialSize();
  // The view attaches to the window's Id, so the window is shown at the view's initial size first.
  window_->Show(size, title, program, view_->Resizable());
  if (Error err = view_->Attach(heddle::editor::EditorPlatform::kX11, window_->Id()))
    return Errorf("open the editor: %w", err);
  attached_ = true;
  return {};
}

// A host answers with the new size at once, also while the view attaches: the window
// follows and the view is told.
heddle::Error EditorWindow::RequestResize(EditorSize size) {
  window_->Resize(size);
  return view_->Resize(size);
}

heddle::editor::StopFunc EditorWindow::StartTimer(std::chrono::nanoseconds interval,
                                                  heddle::editor::TickFunc tick) {
  // Ids count up and are not reused, so calling a stop function twice, or after the window is
  // gone, does nothing.
  const uint64_t id = next_timer_++;
  timers_[id] = {interval, Clock::now() + interval, std::move(tick)};
  return [self = std::weak_ptr<EditorWindow*>(self_), id] {
    if (const auto live = self.lock()) (*live)->timers_.erase(id);
  };
}

// The window manager proposes a size: a resizable view says what it takes, and the window
// is fitted to that; a fixed one keeps its own.
void EditorWindow::Follow(EditorSize wanted) {
  if (!view_->Resizable()) return;
  const EditorSize fitted = view_->ConstrainSize(wanted);
  // Resize returns an Error that tests true on failure, so the window is fitted only when the view
  // took the size.
  if (!view_->Resize(fitted)) window_->Resize(fitted);
}

EditorWindow::Clock::time_point EditorWindow::NextTick() const {
  Clock::time_point next = Clock::time_point::max();
  for (const auto& [id, t] : timers_) next = std::min(next, t.due);
  return next;
}

heddle::Result<bool> EditorWindow::Serve() {
  heddle::Result<WindowNews> news = window_->TakeNews();
  if (!news) return news.error();
  if (news->close) return false;
  if (news->resized) Follow(*news->resized);
  const Clock::time_point now = Clock::now();
  // A tick may start or stop timers, so each due one is looked up afresh.
  std::vector<uint64_t> due;
  for (const auto& [id, t] : timers_)
    if (t.due <= now) due.push_back(id);
  for (uint64_t id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;
    // The next due time counts from now, so ticks missed during a delay are not made up: at 10 ms,
    // a tick served 35 ms late runs once.
    it->second.due = now + it->second.interval;
    // A copy, because the tick may stop its own timer, and erasing the entry would destroy the
    // function while it runs.
    const heddle::editor::TickFunc tick = it->second.tick;
    heddle::Contain("editor timer", [&] { tick(); });
  }
  return true;
}

}  // namespace standalone
