#include "ui/editorkit/param_drag.h"

#include <algorithm>
#include <cmath>

namespace ui::editorkit {

heddle::Error ParamDrag::Begin(uint32_t id, double x, double y) {
  End();
  const auto current = Params ? Params->Normalized(id) : std::nullopt;
  if (!current) return heddle::Error::message("editorkit: unknown parameter");
  id_ = id;
  active_ = true;
  value_ = *current;
  last_ = Horizontal ? x : -y;
  if (heddle::Error err = Params->BeginEdit(id)) {
    active_ = false;
    return err;
  }
  return {};
}

void ParamDrag::Set(double normalized) {
  if (!active_ || std::isnan(normalized)) return;
  value_ = std::clamp(normalized, 0.0, 1.0);
  (void)Params->PerformEdit(id_, value_);
}

void ParamDrag::End() {
  if (!active_) return;
  active_ = false;
  (void)Params->EndEdit(id_);
}

}  // namespace ui::editorkit
