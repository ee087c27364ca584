#include "hostkit/plug_frame.h"

#include <limits>
#include <utility>

namespace hostkit {

using vst3::tresult;
using FrameFacet = Facet<vst3::IPlugFrame, PlugFrame>;

const vst3::IPlugFrameVtbl PlugFrame::kVtbl = {
    [](vst3::IPlugFrame* f, const uint8_t* iid, void** obj) {
      return FrameFacet::of(f).queryInterface(iid, obj);
    },
    [](vst3::IPlugFrame* f) { return FrameFacet::of(f).refs_.add(); },
    [](vst3::IPlugFrame* f) { return FrameFacet::of(f).refs_.drop(); },
    [](vst3::IPlugFrame* f, vst3::IPlugView* view, vst3::ViewRect* rect) {
      return FrameFacet::of(f).resizeView(view, rect);
    },
};

PlugFrame::PlugFrame(RunLoop& loop, ResizeWindow resizeWindow)
    : loop_(loop), resizeWindow_(std::move(resizeWindow)) {}

// The run loop keeps its own count: a reference taken through this query is given back
// through the IRunLoop pointer it returned.
tresult PlugFrame::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  if (iid && vst3::sameIID(iid, vst3::IRunLoop_iid)) {
    *obj = loop_.iface();
    loop_.iface()->vtbl->addRef(loop_.iface());
    return vst3::kResultOk;
  }
  const bool ours =
      iid && (vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IPlugFrame_iid));
  return answerQuery(obj, ours ? iface() : nullptr, refs_);
}

// The window follows first, then the view is told; a view that refuses the size gets the
// window back at its previous size.
tresult PlugFrame::resizeView(vst3::IPlugView* view, vst3::ViewRect* rect) {
  if (!view || !rect || view != view_) return vst3::kInvalidArgument;
  const int64_t width = int64_t(rect->right) - rect->left;
  const int64_t height = int64_t(rect->bottom) - rect->top;
  constexpr int64_t most = std::numeric_limits<uint16_t>::max();  // an X window's limit
  if (width <= 0 || height <= 0 || width > most || height > most) return vst3::kInvalidArgument;
  vst3::ViewRect before{};
  if (view->vtbl->getSize(view, &before) != vst3::kResultOk) return vst3::kResultFalse;
  if (!resizeWindow_(int32_t(width), int32_t(height))) return vst3::kResultFalse;
  vst3::ViewRect agreed = *rect;
  const tresult r = view->vtbl->onSize(view, &agreed);
  if (r != vst3::kResultOk) resizeWindow_(before.right - before.left, before.bottom - before.top);
  return r;
}

}  // namespace hostkit
