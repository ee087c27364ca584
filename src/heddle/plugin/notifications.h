// The host's component handler, held by one instance, and the notifications sent to it.
#pragma once

#include <cstdint>
#include <functional>

#include "heddle/core/error.h"
#include "heddle/plugin/component.h"

namespace heddle {

void SetComponentHandler(componentWrapper& w, vst3::IComponentHandler* handler);
// Returns the handler with one extra reference for the caller, or null.
vst3::IComponentHandler* RetainComponentHandler(componentWrapper& w);
void ReleaseComponentHandler(componentWrapper& w);

void NotifyParamBeginEdit(componentWrapper& w, uint32_t id);
void NotifyParamPerformEdit(componentWrapper& w, uint32_t id, double value);
void NotifyParamEndEdit(componentWrapper& w, uint32_t id);
void NotifyLatencyChanged(componentWrapper& w);
Error MarkEditorDirty(componentWrapper& w);

// What a latency-reporting processor is given to call.
std::function<void()> LatencyChangeNotifier(componentWrapper& w);

}  // namespace heddle
