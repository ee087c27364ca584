/*
 * Maps parameter IDs to control ports, where a control's index in controls_ is its port number.
 * Edits look up an input's port, change the local copy and write the plain value to the host;
 * SetPort brings host values back the other way. The parameters are held by pointer into the
 * registry.
 */
#include "formats/lv2/ui/port_parameters.h"

#include <algorithm>
#include <cmath>

#include "formats/lv2/ports.h"
#include "heddle/param/registry.h"

namespace lv2::wrapper {

namespace {
heddle::Error InvalidArgument() {
  return heddle::Error::OfKind(heddle::ErrorKind::kInvalidArgument);
}
}  // namespace

PortParameters::PortParameters(heddle::param::Registry& registry, LV2UI_Write_Function write,
                               LV2UI_Controller controller, const LV2UI_Touch* touch)
    : controls_(ControlParameters(registry)),
      write_(write),
      controller_(controller),
      touch_(touch && touch->touch ? touch : nullptr) {
  for (heddle::param::Parameter* p : controls_)
    if (p->IsOutput()) p->SetNormalized(p->default_value);
}

size_t PortParameters::PortOf(uint32_t id) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i]->id == id) return i;
  // One past the last index stands for no port, which callers must test before indexing.
  return controls_.size();
}

size_t PortParameters::EditablePortOf(uint32_t id) const {
  const size_t port = PortOf(id);
  return port < controls_.size() && !controls_[port]->IsOutput() ? port : controls_.size();
}

std::optional<double> PortParameters::Normalized(uint32_t id) const {
  const size_t port = PortOf(id);
  if (port == controls_.size()) return std::nullopt;
  return controls_[port]->GetNormalized();
}

heddle::Error PortParameters::BeginEdit(uint32_t id) {
  const size_t port = EditablePortOf(id);
  if (port == controls_.size()) return InvalidArgument();
  if (touch_) touch_->touch(touch_->handle, static_cast<uint32_t>(port), true);
  return {};
}

heddle::Error PortParameters::PerformEdit(uint32_t id, double value) {
  const size_t port = EditablePortOf(id);
  // std::clamp would let NaN through, since its comparisons with NaN are false.
  if (port == controls_.size() || !std::isfinite(value)) return InvalidArgument();
  heddle::param::Parameter& p = *controls_[port];
  p.SetNormalized(std::clamp(value, 0.0, 1.0));
  // Read back after clamping, so the host gets what the copy holds: an edit of 1.2 sends the plain
  // value of 1.0.
  const float plain = static_cast<float>(p.GetPlain());
  if (write_) write_(controller_, static_cast<uint32_t>(port), sizeof plain, 0, &plain);
  return {};
}

heddle::Error PortParameters::EndEdit(uint32_t id) {
  const size_t port = EditablePortOf(id);
  if (port == controls_.size()) return InvalidArgument();
  if (touch_) touch_->touch(touch_->handle, static_cast<uint32_t>(port), false);
  return {};
}

void PortParameters::SetPort(uint32_t port, float plain) {
  if (port >= controls_.size() || std::isnan(plain)) return;
  heddle::param::Parameter& p = *controls_[port];
  // Only the copy changes; writing to the host here would send its own value back to it.
  p.SetNormalized(p.Normalize(plain));
}

}  // namespace lv2::wrapper
