/*
 * Turns each editor call into a call on the plugin instance, which is held through a weak pointer
 * and locked for that one call. Lookup stands in front of all four methods, so a released instance
 * and an unknown id look the same to the editor. Keeping begin, perform and end in order is left
 * to the caller.
 */
#include "heddle/editor/parameters.h"

#include <algorithm>
#include <cmath>

#include "heddle/plugin/instance.h"

namespace heddle::editor {

namespace {

Error InvalidArgument() {
  return Error::OfKind(ErrorKind::kInvalidArgument);
}

// The instance, held for one call, when it is live and knows the parameter.
std::shared_ptr<Instance> Lookup(const std::weak_ptr<Instance>& instance, uint32_t id) {
  std::shared_ptr<Instance> live = instance.lock();
  return live && live->FindParameter(id) ? live : nullptr;
}

}  // namespace

std::optional<double> EditorParameters::Normalized(uint32_t id) const {
  const std::shared_ptr<Instance> in = Lookup(instance_, id);
  if (!in) return std::nullopt;
  return in->FindParameter(id)->GetNormalized();
}

Error EditorParameters::BeginEdit(uint32_t id) {
  const std::shared_ptr<Instance> in = Lookup(instance_, id);
  if (!in) return InvalidArgument();
  in->Host().BeginEdit(id);
  return {};
}

Error EditorParameters::PerformEdit(uint32_t id, double value) {
  const std::shared_ptr<Instance> in = Lookup(instance_, id);
  if (!in || !std::isfinite(value)) return InvalidArgument();
  // The finite check has to come first because std::clamp passes NaN through; 1.2 is stored and
  // reported as 1.0.
  value = std::clamp(value, 0.0, 1.0);
  // A failed store returns here, so the host never hears of a value the parameter refused.
  if (Error err = in->SetParamNormalized(id, value)) return err;
  in->Host().PerformEdit(id, value);
  return {};
}

Error EditorParameters::EndEdit(uint32_t id) {
  const std::shared_ptr<Instance> in = Lookup(instance_, id);
  if (!in) return InvalidArgument();
  in->Host().EndEdit(id);
  return {};
}

}  // namespace heddle::editor
