/*
 * Serves a plug-in editor to the host through two interface facets that share one reference count.
 * Host calls that need the editor go through OnEditor, which holds the view and hands its
 * EditorBridge to the body. Create makes the bridge and its editor first, then the view, and links
 * the two; the last Release runs Destroy, which cuts that link, removes the editor and then drops
 * the frame and controller. In the other direction, RequestResize and StartTimer call out to the
 * frame stored by SetFrame.
 */
#include "formats/vst3/plug_view.h"

#include <cmath>
#include <limits>
#include <new>

#include "formats/vst3/component.h"
#include "formats/vst3/host_calls.h"
#include "formats/vst3/keys.h"
#include "heddle/core/contain.h"

namespace vst3::wrapper {

namespace editor = heddle::editor;

namespace {

using ViewFacet = Facet<IPlugView, PlugView>;
using ScaleFacet = Facet<IPlugViewContentScaleSupport, PlugView>;

using heddle::Contain;

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

bool FitsInt32(int64_t v) {
  return v >= kInt32Min && v <= kInt32Max;
}

PlugView& Of(IPlugView* self) {
  return ViewFacet::Of(self);
}
PlugView& Of(IPlugViewContentScaleSupport* self) {
  return ScaleFacet::Of(self);
}

// One host call on the view's editor, holding the view for its length.
template <typename F>
tresult OnEditor(const char* entry_point, PlugView& view, F&& body) {
  return Contain(entry_point, kResultFalse, [&] {
    // The hold's destructor may drop the last reference and delete the view, so the body's result
    // is computed first and nothing uses the view afterwards.
    const ViewHold hold(view);
    return body(view.Bridge());
  });
}

tresult IsPlatformTypeSupported(IPlugView* self, const char* type) {
  return OnEditor("IPlugView.isPlatformTypeSupported", Of(self), [&](EditorBridge& b) {
    const std::optional<editor::EditorPlatform> platform = PlatformOf(type);
    return platform && b.view->SupportsPlatform(*platform) ? kResultTrue : kResultFalse;
  });
}

// On X11 the parent's window ID travels in the pointer's bits.
tresult Attached(IPlugView* self, void* parent, const char* type) {
  return OnEditor("IPlugView.attached", Of(self), [&](EditorBridge& b) {
    if (!parent || !type) return kInvalidArgument;
    return b.Attach(PlatformOf(type), reinterpret_cast<uintptr_t>(parent)) ? kResultOk
                                                                           : kResultFalse;
  });
}

tresult Removed(IPlugView* self) {
  return OnEditor("IPlugView.removed", Of(self),
                  [&](EditorBridge& b) { return b.Remove() ? kResultOk : kResultFalse; });
}

tresult OnWheel(IPlugView* self, float distance) {
  return OnEditor("IPlugView.onWheel", Of(self), [&](EditorBridge& b) {
    // Attached is tested first, so an unattached editor gets no wheel events; kResultFalse tells
    // the host the event was not used.
    return b.Attached() && b.view->OnWheel(distance) ? kResultTrue : kResultFalse;
  });
}

tresult OnKey(IPlugView* self, char16 key, int16_t code, int16_t modifiers, bool down) {
  return OnEditor("IPlugView.onKey", Of(self), [&](EditorBridge& b) {
    return b.Attached() && b.view->OnKey(KeyOf(key, code, modifiers), down) ? kResultTrue
                                                                            : kResultFalse;
  });
}
tresult OnKeyDown(IPlugView* self, char16 key, int16_t code, int16_t modifiers) {
  return OnKey(self, key, code, modifiers, true);
}
tresult OnKeyUp(IPlugView* self, char16 key, int16_t code, int16_t modifiers) {
  return OnKey(self, key, code, modifiers, false);
}

tresult GetSize(IPlugView* self, ViewRect* rect) {
  return OnEditor("IPlugView.getSize", Of(self), [&](EditorBridge& b) {
    if (!rect) return kInvalidArgument;
    *rect = b.rect;
    return kResultOk;
  });
}

tresult OnSize(IPlugView* self, ViewRect* rect) {
  return OnEditor("IPlugView.onSize", Of(self), [&](EditorBridge& b) {
    if (!rect) return kInvalidArgument;
    // The subtraction runs in 64 bits: left -2000000000 and right 2000000000 give 4000000000,
    // which is refused below but would overflow int32_t.
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    if (width <= 0 || height <= 0 || width > kInt32Max || height > kInt32Max)
      return kInvalidArgument;
    // A true result from Resize means failure. The rectangle is stored only after success, so
    // GetSize keeps reporting the last accepted one.
    if (b.view->Resize({int32_t(width), int32_t(height)})) return kResultFalse;
    b.rect = *rect;
    return kResultOk;
  });
}

tresult OnFocus(IPlugView* self, TBool state) {
  return OnEditor("IPlugView.onFocus", Of(self), [&](EditorBridge& b) {
    return b.Attached() && b.view->OnFocus(state != 0) ? kResultOk : kResultFalse;
  });
}

tresult SetFrame(IPlugView* self, IPlugFrame* frame) {
  return Of(self).SetFrame(frame);
}

tresult CanResize(IPlugView* self) {
  return OnEditor("IPlugView.canResize", Of(self), [&](EditorBridge& b) {
    return b.view->Resizable() ? kResultTrue : kResultFalse;
  });
}

// The rectangle keeps its origin; right and bottom come from the constrained size.
tresult CheckSizeConstraint(IPlugView* self, ViewRect* rect) {
  return OnEditor("IPlugView.checkSizeConstraint", Of(self), [&](EditorBridge& b) {
    if (!rect) return kInvalidArgument;
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    // Unlike in OnSize, a zero or negative side passes this test, so ConstrainSize can be handed
    // one.
    if (!FitsInt32(width) || !FitsInt32(height)) return kInvalidArgument;
    if (!b.view->Resizable()) return kResultFalse;
    const editor::EditorSize s = b.view->ConstrainSize({int32_t(width), int32_t(height)});
    // A rectangle of 10, 20, 110, 70 asks for 100 by 50; if the editor answers 120 by 60, right
    // becomes 130 and bottom 80. Both sides must be at least 1, so the sums cannot fall below the
    // int32_t range and only the upper bound is tested. A refusal leaves the rectangle unchanged.
    const int64_t right = int64_t(rect->left) + s.width;
    const int64_t bottom = int64_t(rect->top) + s.height;
    if (s.width < 1 || s.height < 1 || right > kInt32Max || bottom > kInt32Max) return kResultFalse;
    rect->right = int32_t(right);
    rect->bottom = int32_t(bottom);
    return kResultOk;
  });
}

// Entries are matched by position. OnKeyDown and OnKeyUp share a signature, as do GetSize and
// OnSize, so swapping them would still compile.
constexpr IPlugViewVtbl kPlugViewVtbl = {
    ViewFacet::QueryInterface,
    ViewFacet::AddRef,
    ViewFacet::Release,
    IsPlatformTypeSupported,
    Attached,
    Removed,
    OnWheel,
    OnKeyDown,
    OnKeyUp,
    GetSize,
    OnSize,
    OnFocus,
    SetFrame,
    CanResize,
    CheckSizeConstraint,
};

// The scale facet shares the view's identity and reference count.
// Works in any attachment state.
tresult SetContentScaleFactor(IPlugViewContentScaleSupport* self, float factor) {
  return OnEditor("IPlugViewContentScaleSupport.setContentScaleFactor", Of(self),
                  [&](EditorBridge& b) {
                    // NaN compares false with everything and would pass the second test alone, so
                    // isfinite comes first.
                    if (!std::isfinite(factor) || factor <= 0) return kInvalidArgument;
                    if (!b.view->ScalesContent()) return kResultFalse;
                    return b.view->SetScaleFactor(factor) ? kResultFalse : kResultOk;
                  });
}

constexpr IPlugViewContentScaleSupportVtbl kScaleVtbl = {
    ScaleFacet::QueryInterface,
    ScaleFacet::AddRef,
    ScaleFacet::Release,
    SetContentScaleFactor,
};

}  // namespace

IPlugView* PlugView::Create(Component& owner) {
  owner.Observe("IEditController.createView");
  auto bridge = std::make_shared<EditorBridge>(owner.Shared());
  if (!bridge->CreateEditor()) return nullptr;
  const editor::EditorSize size = bridge->view->InitialSize();
  if (size.width < 1 || size.height < 1) return nullptr;
  bridge->rect = {0, 0, size.width, size.height};
  // Asked once and kept, so QueryInterface gives the same answer about the scale interface for the
  // view's whole life.
  const bool scalable = bridge->view->ScalesContent();
  auto* view = new (std::nothrow) PlugView(owner.Controller(), bridge, scalable);
  if (!view) return nullptr;
  bridge->native = view;
  return view->Iface();
}

PlugView::PlugView(IEditController* owner, std::shared_ptr<EditorBridge> bridge, bool scalable)
    : view_{&kPlugViewVtbl, this},
      scale_{&kScaleVtbl, this},
      owner_(owner),
      scalable_(scalable),
      bridge_(std::move(bridge)) {
  AddRefOf(owner_);
}

tresult PlugView::QueryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!iid) return kInvalidArgument;
  void* found = nullptr;
  // FUnknown resolves to view_ and never to scale_, so a host comparing identity pointers sees one
  // object.
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPlugView_iid))
    found = &view_;
  else if (sameIID(iid, IPlugViewContentScaleSupport_iid) && scalable_)
    found = &scale_;
  if (!found) return kNoInterface;
  AddRef();
  *obj = found;
  return kResultOk;
}

uint32_t PlugView::Release() {
  // fetch_sub returns the count before the decrement, so just one caller gets 0 and destroys. left
  // is a local and can be returned after the object is gone.
  const int32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) Destroy();
  return static_cast<uint32_t>(left);
}

void PlugView::Destroy() {
  heddle::Contain("FUnknown.release", [&] {
    // The guard's destructor resets bridge_ even if Remove throws, so this view's share of the
    // bridge goes before the frame and controller references below.
    struct Forget {
      std::shared_ptr<EditorBridge>& bridge;
      ~Forget() { bridge.reset(); }
    } forget_on_every_path{bridge_};
    // The count is already 0, so an AddRef and Release pair such as the one in RequestResize would
    // run Destroy a second time. Clearing native first closes the bridge's way back to the view.
    bridge_->native = nullptr;
    bridge_->Remove();
  });
  ReleaseOf(frame_);
  ReleaseOf(owner_);
  delete this;
}

tresult PlugView::SetFrame(IPlugFrame* frame) {
  if (frame == frame_) return kResultOk;
  // The new frame is referenced and stored before the old one is released, so a call that
  // re-enters during that release finds the new frame in place.
  AddRefOf(frame);
  IPlugFrame* previous = frame_;
  frame_ = frame;
  ReleaseOf(previous);
  return kResultOk;
}

tresult PlugView::RequestResize(ViewRect& rect) {
  // The host may call SetFrame or release the view from inside resizeView. The local copy pairs
  // the reference and its release on the same frame, and the final Release may delete the view, so
  // only the local r is read after it.
  IPlugFrame* frame = frame_;
  if (!frame || !frame->vtbl || !frame->vtbl->resizeView) return kResultFalse;
  AddRefOf(frame);
  AddRef();
  const tresult r = frame->vtbl->resizeView(frame, Iface(), &rect);
  ReleaseOf(frame);
  Release();
  return r;
}

Timer* PlugView::StartTimer(std::shared_ptr<const Timer::Tick> tick, uint64_t milliseconds) {
  IPlugFrame* frame = frame_;
  if (!frame || !frame->vtbl || !frame->vtbl->queryInterface) return nullptr;
  void* found = nullptr;
  // A successful queryInterface adds a reference to the run loop; it is not released here but
  // travels with the pointer to Timer::Start.
  if (frame->vtbl->queryInterface(frame, IRunLoop_iid.bytes, &found) != kResultOk || !found)
    return nullptr;
  return Timer::Start(static_cast<IRunLoop*>(found), std::move(tick), milliseconds);
}

}  // namespace vst3::wrapper
