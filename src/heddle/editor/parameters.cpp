#include "heddle/editor/parameters.h"

#include <algorithm>
#include <cmath>

#include "heddle/param/registry.h"
#include "heddle/plugin/controller_parameters.h"
#include "heddle/plugin/notifications.h"

namespace heddle::editor {

namespace {

Error InvalidArgument() {
  return Error::OfKind(ErrorKind::kInvalidArgument);
}

// The wrapper, when the component is live and knows the parameter.
componentWrapper* Lookup(uint64_t component, uint32_t id) {
  componentWrapper* w = GetComponent(component);
  if (!w || !w->component) return nullptr;
  param::Registry* r = w->component->processor->GetParameters();
  return r && r->Find(id) ? w : nullptr;
}

}  // namespace

std::optional<double> EditorParameters::Normalized(uint32_t id) const {
  componentWrapper* w = Lookup(component_, id);
  if (!w) return std::nullopt;
  return w->component->processor->GetParameters()->Find(id)->GetNormalized();
}

Error EditorParameters::BeginEdit(uint32_t id) {
  componentWrapper* w = Lookup(component_, id);
  if (!w) return InvalidArgument();
  NotifyParamBeginEdit(*w, id);
  return {};
}

Error EditorParameters::PerformEdit(uint32_t id, double value) {
  componentWrapper* w = Lookup(component_, id);
  if (!w || !std::isfinite(value)) return InvalidArgument();
  value = std::clamp(value, 0.0, 1.0);
  if (Error err = SetParamNormalized(*w->component, id, value)) return err;
  NotifyParamPerformEdit(*w, id, value);
  return {};
}

Error EditorParameters::EndEdit(uint32_t id) {
  componentWrapper* w = Lookup(component_, id);
  if (!w) return InvalidArgument();
  NotifyParamEndEdit(*w, id);
  return {};
}

}  // namespace heddle::editor
