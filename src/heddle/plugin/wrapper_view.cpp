// Plug view entry points: each resolves the view handle to its bridge and drives the editor.
#include <cmath>
#include <limits>

#include "heddle/editor/context.h"
#include "heddle/plugin/bridge_view_api.h"
#include "heddle/plugin/view_bridge.h"
#include "heddle/plugin/wrapper.h"

using namespace vst3;

namespace heddle {

namespace {

// Both limits are 64-bit so that the rectangle arithmetic below is compared before it is narrowed
// to int32_t.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool FitsInt32(int64_t v) {
  return v >= kInt32Min && v <= kInt32Max;
}

// Common entry path for calls on an existing view. A handle that resolves to no bridge, or to a
// bridge without an editor, ends in kResultFalse, so `body` can use b.view unchecked. The ViewHold
// is built from the native pointer before `body` starts and released after it returns, so it spans
// the whole call.
template <typename F>
tresult WithViewBridge(const char* entry_point, Handle h, F&& body) noexcept {
  return Contain(entry_point, kResultFalse, [&]() -> tresult {
    EditorViewBridge* b = GetViewBridge(h);
    if (!b || !b->view) return kResultFalse;
    ViewHold hold(b->native);
    return body(*b);
  });
}

// Input reaches the editor only while it is attached and only if it implements EditorInput.
// Callers must treat null as "not handled".
editor::EditorInput* InputOf(EditorViewBridge& b) {
  if (b.attachment != kEditorAttached) return nullptr;
  return dynamic_cast<editor::EditorInput*>(b.view.get());
}

}  // namespace

Handle BridgeEditControllerCreateView(Handle component, void* view, uint8_t* scalable) {
  return Contain("bridgeEditControllerCreateView", Handle(0), [&]() -> Handle {
    componentWrapper* w = GetComponent(component);
    if (!w || !w->component) return 0;
    ComponentImpl& c = *w->component;
    c.Observe("IEditController.createView");
    auto* provider = dynamic_cast<EditorProvider*>(c.processor.get());
    if (!provider) return 0;
    // Registered first, so that the editor's context can name the bridge by its handle and
    // outlive it harmlessly.
    auto bridge = std::make_unique<EditorViewBridge>();
    // `b` stays usable after the release at the end, while `bridge` still owns the object and
    // frees it on each early return.
    EditorViewBridge* b = bridge.get();
    b->component = &c;
    const Handle h = RegisterViewBridge(b);
    b->handle = h;
    // Declared after `bridge`, so it is destroyed first: on an early return the handle stops
    // resolving before the bridge's memory is freed.
    struct Unregister {
      Handle h;
      bool keep = false;
      ~Unregister() {
        if (!keep) UnregisterViewBridge(h);
      }
    } unregister_unless_kept{h};
    const Handle owner = component;
    // The callbacks capture handles by value, not pointers, and look them up again on each call.
    // Once the view or component is unregistered, a late call gets kNotImplemented instead of
    // reaching a freed object.
    const editor::EditorContext ctx(
        editor::EditorParameters(owner),
        [h](editor::EditorSize s) -> Error {
          EditorViewBridge* v = GetViewBridge(h);
          return v ? v->RequestResize(s) : Error::OfKind(ErrorKind::kNotImplemented);
        },
        [h](std::chrono::nanoseconds interval, editor::TickFunc tick) -> Result<editor::StopFunc> {
          EditorViewBridge* v = GetViewBridge(h);
          if (!v) return Error::OfKind(ErrorKind::kNotImplemented);
          return v->StartTimer(interval, std::move(tick));
        },
        [owner]() -> Error {
          componentWrapper* cw = GetComponent(owner);
          return cw ? MarkEditorDirty(*cw) : Error::OfKind(ErrorKind::kNotImplemented);
        });
    b->view = provider->CreateEditor(ctx);
    if (!b->view) return 0;
    const editor::EditorSize size = b->view->InitialSize();
    // An editor must open with at least 1 x 1; anything smaller fails the creation and the guards
    // undo the registration.
    if (size.width < 1 || size.height < 1) return 0;
    b->rect = {0, 0, size.width, size.height};
    // The flag is written only for a scalable editor, so the caller has to set it to 0 beforehand.
    if (scalable && dynamic_cast<editor::ScalableEditor*>(b->view.get())) *scalable = 1;
    b->native = view;
    // From here nothing can fail. The registration is kept and ownership passes from `bridge` to
    // the handle, to be freed by BridgePlugViewDestroy.
    unregister_unless_kept.keep = true;
    bridge.release();
    return h;
  });
}

// Does not use WithViewBridge, since the bridge must be freed even if it holds no editor. An
// unknown handle is ignored, so destroying twice does nothing the second time.
void BridgePlugViewDestroy(Handle h) {
  ContainVoid("bridgePlugViewDestroy", [&] {
    EditorViewBridge* b = GetViewBridge(h);
    if (!b) return;
    // The destructor runs after Remove, on return or during unwinding, so Remove still works on a
    // registered bridge and the delete comes last.
    struct Unregister {
      Handle h;
      ~Unregister() { delete UnregisterViewBridge(h); }
    } unregister_on_every_path{h};
    // Cleared before Remove, so that nothing run by the teardown finds the native view through
    // this bridge.
    b->native = nullptr;
    b->Remove();
  });
}

tresult BridgePlugViewSupportsPlatform(Handle h, const char* type) {
  return WithViewBridge("bridgePlugViewSupportsPlatform", h, [&](EditorViewBridge& b) {
    if (!type) return kResultFalse;
    return b.view->SupportsPlatform(type) ? kResultTrue : kResultFalse;
  });
}

tresult BridgePlugViewAttach(Handle h, uintptr_t parent, const char* type) {
  return WithViewBridge("bridgePlugViewAttach", h, [&](EditorViewBridge& b) {
    if (parent == 0 || !type) return EditorInvalidArgument();
    return b.Attach(type, parent) ? kResultOk : kResultFalse;
  });
}

tresult BridgePlugViewRemove(Handle h) {
  return WithViewBridge("bridgePlugViewRemove", h,
                        [&](EditorViewBridge& b) { return b.Remove() ? kResultOk : kResultFalse; });
}

tresult BridgePlugViewWheel(Handle h, float distance) {
  return WithViewBridge("bridgePlugViewWheel", h, [&](EditorViewBridge& b) {
    editor::EditorInput* input = InputOf(b);
    // && binds tighter than ?:, so a null `input` gives kResultFalse, the same answer as an event
    // the editor did not use.
    return input && input->OnWheel(distance) ? kResultTrue : kResultFalse;
  });
}

tresult BridgePlugViewKey(Handle h, char16_t key, int16_t key_code, int16_t modifiers, bool down) {
  return WithViewBridge("bridgePlugViewKey", h, [&](EditorViewBridge& b) {
    editor::EditorInput* input = InputOf(b);
    const editor::EditorKey k{static_cast<uint16_t>(key), key_code, modifiers};
    return input && input->OnKey(k, down) ? kResultTrue : kResultFalse;
  });
}

tresult BridgePlugViewGetSize(Handle h, ViewRect* rect) {
  return WithViewBridge("bridgePlugViewGetSize", h, [&](EditorViewBridge& b) {
    if (!rect) return EditorInvalidArgument();
    *rect = b.rect;
    return kResultOk;
  });
}

tresult BridgePlugViewResize(Handle h, ViewRect* rect) {
  return WithViewBridge("bridgePlugViewResize", h, [&](EditorViewBridge& b) {
    if (!rect) return EditorInvalidArgument();
    // Widened before subtracting, because the difference of two int32_t edges can overflow: left
    // -2000000000 and right 2000000000 give 4000000000, which is then rejected instead of
    // wrapping.
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    if (width <= 0 || height <= 0 || width > kInt32Max || height > kInt32Max)
      return EditorInvalidArgument();
    if (b.view->Resize({int32_t(width), int32_t(height)})) return kResultFalse;
    // Stored only after the editor accepted the size, so BridgePlugViewGetSize keeps reporting the
    // last size that took effect. The host's left and top are kept as well.
    b.rect = *rect;
    return kResultOk;
  });
}

tresult BridgePlugViewFocus(Handle h, bool state) {
  return WithViewBridge("bridgePlugViewFocus", h, [&](EditorViewBridge& b) {
    editor::EditorInput* input = InputOf(b);
    if (!input) return kResultFalse;
    input->OnFocus(state);
    return kResultOk;
  });
}

tresult BridgePlugViewCanResize(Handle h) {
  return WithViewBridge("bridgePlugViewCanResize", h, [&](EditorViewBridge& b) {
    return dynamic_cast<editor::ResizableEditor*>(b.view.get()) ? kResultTrue : kResultFalse;
  });
}

tresult BridgePlugViewConstrainSize(Handle h, ViewRect* rect) {
  return WithViewBridge("bridgePlugViewConstrainSize", h, [&](EditorViewBridge& b) {
    if (!rect) return EditorInvalidArgument();
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    // Looser than the check in BridgePlugViewResize: zero or negative sizes pass, because this is
    // only a proposal that the editor may correct. The editor's answer is checked instead.
    if (!FitsInt32(width) || !FitsInt32(height)) return EditorInvalidArgument();
    auto* resizable = dynamic_cast<editor::ResizableEditor*>(b.view.get());
    if (!resizable) return kResultFalse;
    const editor::EditorSize s = resizable->ConstrainSize({int32_t(width), int32_t(height)});
    // The top left corner stays fixed and only the far edges move. With left 100 and right 500 the
    // editor is asked about a width of 400; if it answers 320, right becomes 420. The sum is
    // 64-bit because a large left plus a valid width can pass the int32_t range.
    const int64_t right = int64_t(rect->left) + s.width;
    const int64_t bottom = int64_t(rect->top) + s.height;
    if (s.width < 1 || s.height < 1 || right > kInt32Max || bottom > kInt32Max) return kResultFalse;
    // `rect` is modified only after every check has passed, so a refused call leaves the host's
    // proposal as it was.
    rect->right = int32_t(right);
    rect->bottom = int32_t(bottom);
    return kResultOk;
  });
}

tresult BridgePlugViewScale(Handle h, float factor) {
  return WithViewBridge("bridgePlugViewScale", h, [&](EditorViewBridge& b) {
    // The isfinite test is needed for NaN, which the comparison with 0 would let through.
    if (!std::isfinite(factor) || factor <= 0) return EditorInvalidArgument();
    auto* scalable = dynamic_cast<editor::ScalableEditor*>(b.view.get());
    if (!scalable) return kResultFalse;
    // SetScaleFactor returns an error that is true on failure, hence the reversed order of
    // results.
    return scalable->SetScaleFactor(factor) ? kResultFalse : kResultOk;
  });
}

// The handle names a tick, not a view, so it goes straight to RunEditorTick without a bridge
// lookup.
void BridgePlugViewTimerTick(Handle tick) {
  ContainVoid("bridgePlugViewTimerTick", [&] { RunEditorTick(tick); });
}

}  // namespace heddle
