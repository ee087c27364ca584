/*
 * Keeps at most one host edit open per drag and sends values only between a successful Begin and
 * its End.
 */
#include "ui/editorkit/param_drag.h"

#include <algorithm>
#include <cmath>

namespace ui::editorkit {

heddle::Error ParamDrag::Begin(uint32_t id, double x, double y) {
  End();
  const auto current = params ? params->Normalized(id) : std::nullopt;
  if (!current) return heddle::Error::Message("editorkit: unknown parameter");
  id_ = id;
  active_ = true;
  value_ = *current;
  // Window y grows downward, so the sign is turned: moving up from y 50 to 40 raises the
  // coordinate from -50 to -40.
  last_ = horizontal ? x : -y;
  if (heddle::Error err = params->BeginEdit(id)) {
    active_ = false;
    return err;
  }
  return {};
}

void ParamDrag::Set(double normalized) {
  if (!active_ || std::isnan(normalized)) return;
  value_ = std::clamp(normalized, 0.0, 1.0);
  (void)params->PerformEdit(id_, value_);
}

void ParamDrag::End() {
  if (!active_) return;
  // Cleared before the call, so an End made from inside EndEdit returns at once.
  active_ = false;
  (void)params->EndEdit(id_);
}

}  // namespace ui::editorkit
