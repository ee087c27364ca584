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

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool fitsInt32(int64_t v) {
  return v >= kInt32Min && v <= kInt32Max;
}

template <typename F>
tresult withViewBridge(const char* entryPoint, Handle h, F&& body) noexcept {
  return contain(entryPoint, kResultFalse, [&]() -> tresult {
    editorViewBridge* b = getViewBridge(h);
    if (!b || !b->view) return kResultFalse;
    viewHold hold(b->native);
    return body(*b);
  });
}

editor::EditorInput* inputOf(editorViewBridge& b) {
  if (b.attachment != editorAttached) return nullptr;
  return dynamic_cast<editor::EditorInput*>(b.view.get());
}

}  // namespace

Handle bridgeEditControllerCreateView(Handle component, void* view, uint8_t* scalable) {
  return contain("bridgeEditControllerCreateView", Handle(0), [&]() -> Handle {
    componentWrapper* w = getComponent(component);
    if (!w || !w->component) return 0;
    componentImpl& c = *w->component;
    c.observe("IEditController.createView");
    auto* provider = dynamic_cast<EditorProvider*>(c.processor.get());
    if (!provider) return 0;
    // Registered first, so that the editor's context can name the bridge by its handle and
    // outlive it harmlessly.
    auto bridge = std::make_unique<editorViewBridge>();
    editorViewBridge* b = bridge.get();
    b->component = &c;
    const Handle h = registerViewBridge(b);
    b->handle = h;
    struct Unregister {
      Handle h;
      bool keep = false;
      ~Unregister() {
        if (!keep) unregisterViewBridge(h);
      }
    } unregisterUnlessKept{h};
    const Handle owner = component;
    const editor::EditorContext ctx(
        editor::EditorParameters(owner),
        [h](editor::EditorSize s) -> Error {
          editorViewBridge* v = getViewBridge(h);
          return v ? v->requestResize(s) : Error::ofKind(ErrorKind::NotImplemented);
        },
        [h](std::chrono::nanoseconds interval, editor::TickFunc tick) -> Result<editor::StopFunc> {
          editorViewBridge* v = getViewBridge(h);
          if (!v) return Error::ofKind(ErrorKind::NotImplemented);
          return v->startTimer(interval, std::move(tick));
        },
        [owner]() -> Error {
          componentWrapper* cw = getComponent(owner);
          return cw ? markEditorDirty(*cw) : Error::ofKind(ErrorKind::NotImplemented);
        });
    b->view = provider->CreateEditor(ctx);
    if (!b->view) return 0;
    const editor::EditorSize size = b->view->InitialSize();
    if (size.Width < 1 || size.Height < 1) return 0;
    b->rect = {0, 0, size.Width, size.Height};
    if (scalable && dynamic_cast<editor::ScalableEditor*>(b->view.get())) *scalable = 1;
    b->native = view;
    unregisterUnlessKept.keep = true;
    bridge.release();
    return h;
  });
}

void bridgePlugViewDestroy(Handle h) {
  containVoid("bridgePlugViewDestroy", [&] {
    editorViewBridge* b = getViewBridge(h);
    if (!b) return;
    struct Unregister {
      Handle h;
      ~Unregister() { delete unregisterViewBridge(h); }
    } unregisterOnEveryPath{h};
    b->native = nullptr;
    b->remove();
  });
}

tresult bridgePlugViewSupportsPlatform(Handle h, const char* type) {
  return withViewBridge("bridgePlugViewSupportsPlatform", h, [&](editorViewBridge& b) {
    if (!type) return kResultFalse;
    return b.view->SupportsPlatform(type) ? kResultTrue : kResultFalse;
  });
}

tresult bridgePlugViewAttach(Handle h, uintptr_t parent, const char* type) {
  return withViewBridge("bridgePlugViewAttach", h, [&](editorViewBridge& b) {
    if (parent == 0 || !type) return editor_invalid_argument();
    return b.attach(type, parent) ? kResultOk : kResultFalse;
  });
}

tresult bridgePlugViewRemove(Handle h) {
  return withViewBridge("bridgePlugViewRemove", h,
                        [&](editorViewBridge& b) { return b.remove() ? kResultOk : kResultFalse; });
}

tresult bridgePlugViewWheel(Handle h, float distance) {
  return withViewBridge("bridgePlugViewWheel", h, [&](editorViewBridge& b) {
    editor::EditorInput* input = inputOf(b);
    return input && input->OnWheel(distance) ? kResultTrue : kResultFalse;
  });
}

tresult bridgePlugViewKey(Handle h, char16_t key, int16_t keyCode, int16_t modifiers, bool down) {
  return withViewBridge("bridgePlugViewKey", h, [&](editorViewBridge& b) {
    editor::EditorInput* input = inputOf(b);
    const editor::EditorKey k{static_cast<uint16_t>(key), keyCode, modifiers};
    return input && input->OnKey(k, down) ? kResultTrue : kResultFalse;
  });
}

tresult bridgePlugViewGetSize(Handle h, ViewRect* rect) {
  return withViewBridge("bridgePlugViewGetSize", h, [&](editorViewBridge& b) {
    if (!rect) return editor_invalid_argument();
    *rect = b.rect;
    return kResultOk;
  });
}

tresult bridgePlugViewResize(Handle h, ViewRect* rect) {
  return withViewBridge("bridgePlugViewResize", h, [&](editorViewBridge& b) {
    if (!rect) return editor_invalid_argument();
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    if (width <= 0 || height <= 0 || width > kInt32Max || height > kInt32Max)
      return editor_invalid_argument();
    if (b.view->Resize({int32_t(width), int32_t(height)})) return kResultFalse;
    b.rect = *rect;
    return kResultOk;
  });
}

tresult bridgePlugViewFocus(Handle h, bool state) {
  return withViewBridge("bridgePlugViewFocus", h, [&](editorViewBridge& b) {
    editor::EditorInput* input = inputOf(b);
    if (!input) return kResultFalse;
    input->OnFocus(state);
    return kResultOk;
  });
}

tresult bridgePlugViewCanResize(Handle h) {
  return withViewBridge("bridgePlugViewCanResize", h, [&](editorViewBridge& b) {
    return dynamic_cast<editor::ResizableEditor*>(b.view.get()) ? kResultTrue : kResultFalse;
  });
}

tresult bridgePlugViewConstrainSize(Handle h, ViewRect* rect) {
  return withViewBridge("bridgePlugViewConstrainSize", h, [&](editorViewBridge& b) {
    if (!rect) return editor_invalid_argument();
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    if (!fitsInt32(width) || !fitsInt32(height)) return editor_invalid_argument();
    auto* resizable = dynamic_cast<editor::ResizableEditor*>(b.view.get());
    if (!resizable) return kResultFalse;
    const editor::EditorSize s = resizable->ConstrainSize({int32_t(width), int32_t(height)});
    const int64_t right = int64_t(rect->left) + s.Width;
    const int64_t bottom = int64_t(rect->top) + s.Height;
    if (s.Width < 1 || s.Height < 1 || right > kInt32Max || bottom > kInt32Max) return kResultFalse;
    rect->right = int32_t(right);
    rect->bottom = int32_t(bottom);
    return kResultOk;
  });
}

tresult bridgePlugViewScale(Handle h, float factor) {
  return withViewBridge("bridgePlugViewScale", h, [&](editorViewBridge& b) {
    if (!std::isfinite(factor) || factor <= 0) return editor_invalid_argument();
    auto* scalable = dynamic_cast<editor::ScalableEditor*>(b.view.get());
    if (!scalable) return kResultFalse;
    return scalable->SetScaleFactor(factor) ? kResultFalse : kResultOk;
  });
}

void bridgePlugViewTimerTick(Handle tick) {
  containVoid("bridgePlugViewTimerTick", [&] { runEditorTick(tick); });
}

}  // namespace heddle
