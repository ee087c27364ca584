// The plug-in's editor embedded in the program's own window as a host embeds it, with its
// timers run from the program's loop on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "formats/standalone/top_window.h"
#include "heddle/editor/context.h"
#include "heddle/plugin/instance.h"

namespace standalone {

class EditorWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to the display and makes the editor; the window opens with Open.
  static heddle::Result<std::unique_ptr<EditorWindow>> Create(heddle::Instance& instance);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // At `scale`, or the screen's scale without one.
  heddle::Error Open(std::optional<double> scale, const std::string& title,
                     const std::string& program);
  int Fd() const { return window_->Fd(); }
  // Runs what is due; true while the window stays open.
  heddle::Result<bool> Serve();
  // When Serve next has work without a new event.
  Clock::time_point NextTick() const;

 private:
  struct Timer {
    std::chrono::nanoseconds interval;
    Clock::time_point due;
    heddle::editor::TickFunc tick;
  };

  EditorWindow(std::unique_ptr<TopWindow> window) : window_(std::move(window)) {}
  heddle::Error RequestResize(heddle::editor::EditorSize size);
  heddle::editor::StopFunc StartTimer(std::chrono::nanoseconds interval,
                                      heddle::editor::TickFunc tick);
  void Follow(heddle::editor::EditorSize wanted);

  std::unique_ptr<TopWindow> window_;
  std::unique_ptr<heddle::editor::EditorView> view_;
  std::map<uint64_t, Timer> timers_;
  uint64_t next_timer_ = 1;
  bool attached_ = false;
  // The editor's callbacks reach this window through it; they answer as for no window once
  // it is gone.
  std::shared_ptr<EditorWindow*> self_ = std::make_shared<EditorWindow*>(this);
};

}  // namespace standalone
