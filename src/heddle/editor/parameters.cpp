#include "heddle/editor/parameters.h"

#include <algorithm>
#include <cmath>

#include "heddle/param/registry.h"
#include "heddle/plugin/controller_parameters.h"
#include "heddle/plugin/notifications.h"

namespace heddle::editor {

namespace {

Error invalidArgument() { return Error::ofKind(ErrorKind::InvalidArgument); }

param::Parameter* lookup(componentWrapper* w, uint32_t id) {
  if (!w || !w->component) return nullptr;
  param::Registry* r = w->component->processor->GetParameters();
  return r ? r->Find(id) : nullptr;
}

}  // namespace

std::optional<double> EditorParameters::Normalized(uint32_t id) const {
  param::Parameter* p = lookup(wrapper_, id);
  if (!p) return std::nullopt;
  return p->GetNormalized();
}

Error EditorParameters::BeginEdit(uint32_t id) {
  if (!lookup(wrapper_, id)) return invalidArgument();
  notifyParamBeginEdit(*wrapper_, id);
  return {};
}

Error EditorParameters::PerformEdit(uint32_t id, double value) {
  if (!lookup(wrapper_, id) || !std::isfinite(value)) return invalidArgument();
  value = std::clamp(value, 0.0, 1.0);
  if (Error err = setParamNormalized(*wrapper_->component, id, value)) return err;
  notifyParamPerformEdit(*wrapper_, id, value);
  return {};
}

Error EditorParameters::EndEdit(uint32_t id) {
  if (!lookup(wrapper_, id)) return invalidArgument();
  notifyParamEndEdit(*wrapper_, id);
  return {};
}

}  // namespace heddle::editor
