// Shared shape of every bridge entry point: look the handle up, run the body with
// faults contained, map unknown handles and faults to the entry point's values.
#pragma once

#include "heddle/plugin/bridge_api.h"
#include "heddle/plugin/component.h"
#include "heddle/plugin/fault.h"
#include "heddle/plugin/notifications.h"

namespace heddle {

template <typename R, typename F>
R WithComponent(const char* entry_point, Handle h, R unknown, R fault, F&& body) noexcept {
  return Contain(entry_point, fault, [&]() -> R {
    componentWrapper* w = GetComponent(h);
    if (!w) return unknown;
    return body(*w->component);
  });
}

inline vst3::tresult ResultOf(const Error& err) {
  return err ? vst3::kResultFalse : vst3::kResultOk;
}

}  // namespace heddle
