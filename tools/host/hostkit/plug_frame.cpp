/*
 * Answers a plug-in view's resize requests and offers it the host's run loop. Incoming calls pass
 * through the function table to QueryInterface and ResizeView; a request is acted on only if it
 * comes from the view in view_. SetContentScale goes the other way, asking a view for its scaling
 * interface.
 */
#include "hostkit/plug_frame.h"

#include <limits>
#include <utility>

namespace hostkit {

using vst3::tresult;
using FrameFacet = Facet<vst3::IPlugFrame, PlugFrame>;

// An empty result means the view has no such interface, which callers can tell apart from a code
// the view answered with.
std::optional<tresult> SetContentScale(vst3::IPlugView* view, double scale) {
  void* obj = nullptr;
  if (view->vtbl->queryInterface(view, vst3::IPlugViewContentScaleSupport_iid.bytes, &obj) !=
          vst3::kResultOk ||
      !obj)
    return std::nullopt;
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(obj);
  const tresult r = scaling->vtbl->setContentScaleFactor(scaling, float(scale));
  scaling->vtbl->release(scaling);
  return r;
}

const vst3::IPlugFrameVtbl PlugFrame::kVtbl = {
    [](vst3::IPlugFrame* f, const uint8_t* iid, void** obj) {
      return FrameFacet::Of(f).QueryInterface(iid, obj);
    },
    [](vst3::IPlugFrame* f) { return FrameFacet::Of(f).refs_.Add(); },
    [](vst3::IPlugFrame* f) { return FrameFacet::Of(f).refs_.Drop(); },
    [](vst3::IPlugFrame* f, vst3::IPlugView* view, vst3::ViewRect* rect) {
      return FrameFacet::Of(f).ResizeView(view, rect);
    },
};

PlugFrame::PlugFrame(RunLoop& loop, ResizeWindow resize_window)
    : loop_(&loop), resize_window_(std::move(resize_window)) {}

PlugFrame::PlugFrame(ResizeWindow resize_window) : resize_window_(std::move(resize_window)) {}

// The run loop keeps its own count: a reference taken through this query is given back
// through the IRunLoop pointer it returned.
tresult PlugFrame::QueryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  if (loop_ && iid && vst3::sameIID(iid, vst3::IRunLoop_iid)) {
    *obj = loop_->Iface();
    loop_->Iface()->vtbl->addRef(loop_->Iface());
    return vst3::kResultOk;
  }
  const bool ours =
      iid && (vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IPlugFrame_iid));
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

// The window follows first, then the view is told; a view that refuses the size gets the
// window back at its previous size.
tresult PlugFrame::ResizeView(vst3::IPlugView* view, vst3::ViewRect* rect) {
  if (!view || !rect) return vst3::kInvalidArgument;
  // Recorded before the checks below, so requests that are then refused are kept as well. An
  // exception must not cross the interface, hence the catch.
  try {
    requests_.push_back({view, *rect});
  } catch (...) {
    return vst3::kOutOfMemory;
  }
  if (view != view_) return vst3::kInvalidArgument;
  // Widened first, as right minus left can exceed 32 bits when left is far below zero.
  const int64_t width = int64_t(rect->right) - rect->left;
  const int64_t height = int64_t(rect->bottom) - rect->top;
  constexpr int64_t kMost = std::numeric_limits<uint16_t>::max();  // an X window's limit
  if (width <= 0 || height <= 0 || width > kMost || height > kMost) return vst3::kInvalidArgument;
  // Read before the window moves, as a refusal needs it: going from 800 by 600 to 1000 by 700, a
  // refused onSize sets the window back to 800 by 600.
  vst3::ViewRect before{};
  if (view->vtbl->getSize(view, &before) != vst3::kResultOk) return vst3::kResultFalse;
  if (!resize_window_(int32_t(width), int32_t(height))) return vst3::kResultFalse;
  // A copy, so that anything onSize writes does not reach the caller's rectangle.
  vst3::ViewRect agreed = *rect;
  const tresult r = view->vtbl->onSize(view, &agreed);
  if (r != vst3::kResultOk) resize_window_(before.right - before.left, before.bottom - before.top);
  return r;
}

}  // namespace hostkit
