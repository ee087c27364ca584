// The plug view served to the host: IPlugView and, for an editor that scales its content,
// IPlugViewContentScaleSupport, around the view's editor bridge. It holds one reference on
// the edit controller that made it and one on the host's frame while one is set.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "formats/vst3/abi.h"
#include "formats/vst3/editor_bridge.h"
#include "formats/vst3/facet.h"
#include "formats/vst3/timer.h"

namespace vst3::wrapper {

class Component;

class PlugView {
 public:
  // The view of a new editor of the component's instance, with one reference; null when the
  // processor offers no editor or its initial size has a side below 1.
  static IPlugView* Create(Component& owner);

  IPlugView* Iface() { return view_.Iface(); }
  EditorBridge& Bridge() { return *bridge_; }
  bool Scalable() const { return scalable_; }

  tresult QueryInterface(const uint8_t* iid, void** obj);
  uint32_t AddRef() { return static_cast<uint32_t>(refs_.fetch_add(1) + 1); }
  // The last release removes the editor if attached, stops its timers and lets go of the
  // frame and the controller.
  uint32_t Release();
  tresult SetFrame(IPlugFrame* frame);

  // The frame's resizeView for this view, holding both for the call; kResultFalse without a
  // frame, else the host's answer.
  tresult RequestResize(ViewRect& rect);
  // A timer on the run loop of the frame; null without a frame, without IRunLoop or when the
  // host refuses it.
  Timer* StartTimer(std::shared_ptr<const Timer::Tick> tick, uint64_t milliseconds);

 private:
  PlugView(IEditController* owner, std::shared_ptr<EditorBridge> bridge, bool scalable);
  void Destroy();

  Facet<IPlugView, PlugView> view_;
  Facet<IPlugViewContentScaleSupport, PlugView> scale_;
  std::atomic<int32_t> refs_{1};
  IEditController* owner_;
  IPlugFrame* frame_ = nullptr;
  const bool scalable_;
  std::shared_ptr<EditorBridge> bridge_;
};

// One reference on a view for the length of a call: the editor may make the host drop its
// last reference from inside, and the view, its editor and its component must outlive that.
class ViewHold {
 public:
  explicit ViewHold(PlugView& view) : view_(view) { view_.AddRef(); }
  ~ViewHold() { view_.Release(); }
  ViewHold(const ViewHold&) = delete;
  ViewHold& operator=(const ViewHold&) = delete;

 private:
  PlugView& view_;
};

}  // namespace vst3::wrapper
