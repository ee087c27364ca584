// One created plug view inside the framework: the editor, its attachment state, the
// rectangle agreed with the host and the host timers started for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "vst3/abi.h"

namespace heddle {

class ComponentImpl;

enum EditorAttachment : uint8_t {
  kEditorDetached = 0,
  kEditorAttaching = 1,
  kEditorAttached = 2,
  kEditorRemoving = 3,
};

struct EditorTimer {
  editor::StopFunc stop;  // cancels the host timer
};

// Lives on the host's UI thread only, so its fields take no lock.
class EditorViewBridge {
 public:
  ~EditorViewBridge();

  bool Attach(editor::EditorPlatform platform, uintptr_t parent);
  // False when there was nothing attached to remove.
  bool Remove();
  Error RequestResize(editor::EditorSize size);
  Result<editor::StopFunc> StartTimer(std::chrono::nanoseconds interval, editor::TickFunc tick);
  void StopTimers();

  uint64_t handle = 0;  // this bridge's own registry entry
  std::unique_ptr<editor::EditorView> view;
  ComponentImpl* component = nullptr;
  void* native = nullptr;  // the interface-layer view object; null once it is destroyed
  vst3::ViewRect rect{};
  EditorAttachment attachment = kEditorDetached;
  std::map<uint64_t, EditorTimer> timers;

 private:
  uint64_t next_timer_ = 1;
};

uint64_t RegisterViewBridge(EditorViewBridge* bridge);
EditorViewBridge* UnregisterViewBridge(uint64_t id);
EditorViewBridge* GetViewBridge(uint64_t id);

// One reference on the interface-layer view object for as long as it lives. The host may
// drop its last reference from inside a call the editor makes; the hold keeps the view,
// its bridge and its component alive until the call is over.
struct ViewHold {
  explicit ViewHold(void* view);
  ~ViewHold();
  ViewHold(const ViewHold&) = delete;
  ViewHold& operator=(const ViewHold&) = delete;
  void* native;
};

// Runs the tick function registered under the handle, if it still is.
void RunEditorTick(uint64_t tick);

}  // namespace heddle
