// The host's component handler, held by one instance, and the notifications sent to it.
#pragma once

#include <cstdint>
#include <functional>

#include "heddle/core/error.h"
#include "heddle/plugin/component.h"

namespace heddle {

void setComponentHandler(componentWrapper& w, vst3::IComponentHandler* handler);
// Returns the handler with one extra reference for the caller, or null.
vst3::IComponentHandler* retainComponentHandler(componentWrapper& w);
void releaseComponentHandler(componentWrapper& w);

void notifyParamBeginEdit(componentWrapper& w, uint32_t id);
void notifyParamPerformEdit(componentWrapper& w, uint32_t id, double value);
void notifyParamEndEdit(componentWrapper& w, uint32_t id);
void notifyLatencyChanged(componentWrapper& w);
Error markEditorDirty(componentWrapper& w);

// What a latency-reporting processor is given to call.
std::function<void()> latencyChangeNotifier(componentWrapper& w);

}  // namespace heddle
