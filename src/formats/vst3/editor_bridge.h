// One created plug view's editor inside the framework: the editor, its attachment state, the
// rectangle agreed with the host and the host timers started for it. The editor's context
// reaches it only weakly, so a context kept past the view answers "not implemented".
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "formats/vst3/abi.h"
#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "heddle/plugin/instance.h"

namespace vst3::wrapper {

class PlugView;
class Timer;

enum class Attachment : uint8_t { kDetached, kAttaching, kAttached, kRemoving };

// Lives on the host's UI thread only, so its fields take no lock.
class EditorBridge : public std::enable_shared_from_this<EditorBridge> {
 public:
  explicit EditorBridge(std::shared_ptr<heddle::Instance> instance)
      : instance_(std::move(instance)) {}
  ~EditorBridge();
  EditorBridge(const EditorBridge&) = delete;
  EditorBridge& operator=(const EditorBridge&) = delete;

  // Asks the instance for its editor, with this bridge's resizing and timers; false when the
  // processor offers none.
  bool CreateEditor();

  // False, and nothing attached, for a platform the framework does not know.
  bool Attach(std::optional<heddle::editor::EditorPlatform> platform, uintptr_t parent);
  // False when there was nothing attached to remove.
  bool Remove();
  bool Attached() const { return attachment_ == Attachment::kAttached; }

  std::unique_ptr<heddle::editor::EditorView> view;
  PlugView* native = nullptr;  // the host's view object; null once it is destroyed
  ViewRect rect{};

 private:
  heddle::Error RequestResize(heddle::editor::EditorSize size);
  heddle::Result<heddle::editor::StopFunc> StartTimer(std::chrono::nanoseconds interval,
                                                      heddle::editor::TickFunc tick);
  void StopTimer(uint64_t id);
  void StopTimers();
  void Observe(std::string_view method) const;

  std::shared_ptr<heddle::Instance> instance_;
  Attachment attachment_ = Attachment::kDetached;
  std::map<uint64_t, Timer*> timers_;
  uint64_t next_timer_ = 1;
};

}  // namespace vst3::wrapper
