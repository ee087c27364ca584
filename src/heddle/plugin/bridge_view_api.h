// The plug view's entry points (framework side) and the view and timer services the
// interface layer offers the framework in return.
#pragma once

#include <cstdint>

#include "heddle/plugin/bridge_api.h"
#include "vst3/abi.h"

namespace heddle {

// The view bridge's handle, or 0 when the instance offers no editor. view: the
// interface-layer view object; *scalable becomes 1 for an editor that scales its content.
Handle bridgeEditControllerCreateView(Handle component, void* view, uint8_t* scalable);
// From the view object's last release.
void bridgePlugViewDestroy(Handle view);
vst3::tresult bridgePlugViewSupportsPlatform(Handle view, const char* type);
vst3::tresult bridgePlugViewAttach(Handle view, uintptr_t parent, const char* type);
vst3::tresult bridgePlugViewRemove(Handle view);
vst3::tresult bridgePlugViewWheel(Handle view, float distance);
vst3::tresult bridgePlugViewKey(Handle view, char16_t key, int16_t keyCode, int16_t modifiers,
                                bool down);
vst3::tresult bridgePlugViewGetSize(Handle view, vst3::ViewRect* rect);
vst3::tresult bridgePlugViewResize(Handle view, vst3::ViewRect* rect);
vst3::tresult bridgePlugViewFocus(Handle view, bool state);
vst3::tresult bridgePlugViewCanResize(Handle view);
vst3::tresult bridgePlugViewConstrainSize(Handle view, vst3::ViewRect* rect);
vst3::tresult bridgePlugViewScale(Handle view, float factor);
void bridgePlugViewTimerTick(Handle tick);

// Implemented by the interface layer.
vst3::tresult editor_invalid_argument();
// Calls the host frame's resizeView for the view object; kResultFalse without a frame.
vst3::tresult requestPlugViewResize(void* view, vst3::ViewRect* rect);
// A timer registered with the run loop of the view's frame, or null.
void* startPlugViewTimer(void* view, Handle tick, uint64_t milliseconds);
void stopPlugViewTimer(void* timer);
// One reference on the view object, held while the framework works on its behalf.
void retainPlugView(void* view);
void releasePlugView(void* view);

}  // namespace heddle
