// One instance's editor as the GUI extension serves it: an X11 child of the host's window, at
// a fixed size unless the editor is resizable, ticked by host timers, its X connection watched
// through the host's fd support. Everything runs on the host's main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "formats/clap/abi.h"
#include "formats/clap/host.h"
#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "heddle/plugin/instance.h"

namespace clap::wrapper {

class Gui {
 public:
  Gui(Host& host, heddle::Instance& instance);
  ~Gui() { Destroy(); }
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Only embedded X11, and only for a plug-in that has an editor.
  static bool Supports(const char* api, bool floating);
  bool Create(const char* api, bool floating);
  // Removes the editor and stops its timers and the fd watch; nothing without one.
  void Destroy();
  bool Created() const { return view_ != nullptr; }

  bool SetScale(double scale);
  bool GetSize(uint32_t* width, uint32_t* height);
  bool CanResize() const { return view_ && view_->Resizable(); }
  bool GetResizeHints(clap_gui_resize_hints* hints) const;
  bool AdjustSize(uint32_t* width, uint32_t* height);
  bool SetSize(uint32_t width, uint32_t height);
  // The editor's window inside `window`; false, and nothing attached, when that window is gone.
  bool SetParent(const clap_window* window);

  void OnTimer(clap_id id);
  void OnFd(int fd);

 private:
  heddle::Error RequestResize(heddle::editor::EditorSize size);
  heddle::Result<heddle::editor::StopFunc> StartTimer(std::chrono::nanoseconds interval,
                                                      heddle::editor::TickFunc tick);
  void StopTimer(clap_id id);
  void WatchConnection();

  Host& host_;
  heddle::Instance& instance_;
  // What the editor's context reaches this through; gone with this.
  std::shared_ptr<Gui*> self_;
  std::unique_ptr<heddle::editor::EditorView> view_;
  bool attached_ = false;
  std::map<clap_id, heddle::editor::TickFunc> timers_;
  int fd_ = -1;
};

}  // namespace clap::wrapper
