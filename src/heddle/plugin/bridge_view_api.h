// The plug view's entry points (framework side) and the view and timer services the
// interface layer offers the framework in return.
#pragma once

#include <cstdint>

#include "heddle/plugin/bridge_api.h"
#include "vst3/abi.h"

namespace heddle {

// The view bridge's handle, or 0 when the instance offers no editor. view: the
// interface-layer view object; *scalable becomes 1 for an editor that scales its content.
Handle BridgeEditControllerCreateView(Handle component, void* view, uint8_t* scalable);
// From the view object's last release.
void BridgePlugViewDestroy(Handle view);
vst3::tresult BridgePlugViewSupportsPlatform(Handle view, const char* type);
vst3::tresult BridgePlugViewAttach(Handle view, uintptr_t parent, const char* type);
vst3::tresult BridgePlugViewRemove(Handle view);
vst3::tresult BridgePlugViewWheel(Handle view, float distance);
vst3::tresult BridgePlugViewKey(Handle view, char16_t key, int16_t key_code, int16_t modifiers,
                                bool down);
vst3::tresult BridgePlugViewGetSize(Handle view, vst3::ViewRect* rect);
vst3::tresult BridgePlugViewResize(Handle view, vst3::ViewRect* rect);
vst3::tresult BridgePlugViewFocus(Handle view, bool state);
vst3::tresult BridgePlugViewCanResize(Handle view);
vst3::tresult BridgePlugViewConstrainSize(Handle view, vst3::ViewRect* rect);
vst3::tresult BridgePlugViewScale(Handle view, float factor);
void BridgePlugViewTimerTick(Handle tick);

// Implemented by the interface layer.
vst3::tresult EditorInvalidArgument();
// Calls the host frame's resizeView for the view object; kResultFalse without a frame.
vst3::tresult RequestPlugViewResize(void* view, vst3::ViewRect* rect);
// A timer registered with the run loop of the view's frame, or null.
void* StartPlugViewTimer(void* view, Handle tick, uint64_t milliseconds);
void StopPlugViewTimer(void* timer);
// One reference on the view object, held while the framework works on its behalf.
void RetainPlugView(void* view);
void ReleasePlugView(void* view);

}  // namespace heddle
