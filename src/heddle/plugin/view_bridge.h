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

class componentImpl;

enum editorAttachment : uint8_t {
  editorDetached = 0,
  editorAttaching = 1,
  editorAttached = 2,
  editorRemoving = 3,
};

struct editorTimer {
  editor::StopFunc stop;  // cancels the host timer
};

// Lives on the host's UI thread only, so its fields take no lock.
class editorViewBridge {
 public:
  ~editorViewBridge();

  bool attach(editor::EditorPlatform platform, uintptr_t parent);
  // False when there was nothing attached to remove.
  bool remove();
  Error requestResize(editor::EditorSize size);
  Result<editor::StopFunc> startTimer(std::chrono::nanoseconds interval, editor::TickFunc tick);
  void stopTimers();

  uint64_t handle = 0;  // this bridge's own registry entry
  std::unique_ptr<editor::EditorView> view;
  componentImpl* component = nullptr;
  void* native = nullptr;  // the interface-layer view object; null once it is destroyed
  vst3::ViewRect rect{};
  editorAttachment attachment = editorDetached;
  std::map<uint64_t, editorTimer> timers;

 private:
  uint64_t nextTimer_ = 1;
};

uint64_t registerViewBridge(editorViewBridge* bridge);
editorViewBridge* unregisterViewBridge(uint64_t id);
editorViewBridge* getViewBridge(uint64_t id);

// One reference on the interface-layer view object for as long as it lives. The host may
// drop its last reference from inside a call the editor makes; the hold keeps the view,
// its bridge and its component alive until the call is over.
struct viewHold {
  explicit viewHold(void* view);
  ~viewHold();
  viewHold(const viewHold&) = delete;
  viewHold& operator=(const viewHold&) = delete;
  void* native;
};

// Runs the tick function registered under the handle, if it still is.
void runEditorTick(uint64_t tick);

}  // namespace heddle
