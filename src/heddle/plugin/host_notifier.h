// What an instance and its editor tell the host: parameter edit gestures, a latency change,
// new values of every parameter and the project's dirty mark. A format implements it over its host
// objects; this base sends nothing, for an instance that has no host yet. Calls may come from any
// thread and never run under a framework lock, so the host may call back into the instance.
#pragma once

#include <cstdint>

#include "heddle/core/error.h"

namespace heddle {

class HostNotifier {
 public:
  virtual ~HostNotifier() = default;
  virtual void BeginEdit(uint32_t /*id*/) {}
  virtual void PerformEdit(uint32_t /*id*/, double /*value*/) {}
  virtual void EndEdit(uint32_t /*id*/) {}
  virtual void LatencyChanged() {}
  // Any parameter may hold a new value (a program was applied); only from the thread the
  // host uses for the controller.
  virtual void ParamValuesChanged() {}
  // "not implemented" when the host cannot be told.
  virtual Error MarkDirty() { return Error::OfKind(ErrorKind::kNotImplemented); }
};

}  // namespace heddle
