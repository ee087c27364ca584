// The host's IPlugFrame for one plug-in view. It also answers IRunLoop, as a Linux host's
// frame must, with the run loop it was built with; one built without stands for a host
// that offers none.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"
#include "hostkit/run_loop.h"

namespace hostkit {

// Asks the view to draw at the content scale: its answer, or none when it cannot scale.
std::optional<vst3::tresult> SetContentScale(vst3::IPlugView* view, double scale);

class PlugFrame {
 public:
  // Resizes the host's window around the view; false when the window cannot take the size.
  using ResizeWindow = std::function<bool(int32_t width, int32_t height)>;

  struct ResizeRequest {
    vst3::IPlugView* view;
    vst3::ViewRect rect;
  };

  PlugFrame(RunLoop& loop, ResizeWindow resize_window);
  explicit PlugFrame(ResizeWindow resize_window);
  PlugFrame(const PlugFrame&) = delete;
  PlugFrame& operator=(const PlugFrame&) = delete;

  vst3::IPlugFrame* Iface() { return &facet_.iface; }
  const RefCount& Refs() const { return refs_; }
  // Only this view's resize requests are served; none before it is set.
  void SetView(vst3::IPlugView* view) { view_ = view; }
  // Every resizeView call that named a view and a rectangle, served or refused, as asked.
  const std::vector<ResizeRequest>& ResizeRequests() const { return requests_; }

 private:
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  vst3::tresult ResizeView(vst3::IPlugView* view, vst3::ViewRect* rect);
  static const vst3::IPlugFrameVtbl kVtbl;

  Facet<vst3::IPlugFrame, PlugFrame> facet_{{&kVtbl}, this};
  RefCount refs_;
  RunLoop* loop_ = nullptr;
  ResizeWindow resize_window_;
  vst3::IPlugView* view_ = nullptr;
  std::vector<ResizeRequest> requests_;
};

}  // namespace hostkit
