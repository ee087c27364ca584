// The editor's parameter access in an LV2 editor: values are the editor's own copies that
// follow the host's port events, the outputs' as well; an edit changes the copy at once and goes
// to the host as the port's plain value, inside touch gestures where the host offers them.
#pragma once

#include <lv2/ui/ui.h>

#include <vector>

#include "heddle/editor/parameters.h"
#include "heddle/param/parameter.h"

namespace heddle::param {
class Registry;
}

namespace lv2::wrapper {

class PortParameters final : public heddle::editor::ParameterAccess {
 public:
  // touch may be null. The registry must outlive this. Until the host reports them, outputs
  // read their defaults.
  PortParameters(heddle::param::Registry& registry, LV2UI_Write_Function write,
                 LV2UI_Controller controller, const LV2UI_Touch* touch);

  std::optional<double> Normalized(uint32_t id) const override;
  // Unknown parameter or an output: "invalid argument", as for the other gestures.
  heddle::Error BeginEdit(uint32_t id) override;
  // A value that is not finite is refused; the rest is clamped.
  heddle::Error PerformEdit(uint32_t id, double value) override;
  heddle::Error EndEdit(uint32_t id) override;

  // The host's plain value of a control port; NaN is ignored, the rest clamped as the plug-in
  // clamps it; other ports are ignored.
  void SetPort(uint32_t port, float plain);

 private:
  // The port of a parameter ID, or controls_.size() for none.
  size_t PortOf(uint32_t id) const;
  // As PortOf, and controls_.size() for an output too.
  size_t EditablePortOf(uint32_t id) const;

  std::vector<heddle::param::Parameter*> controls_;  // port order
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  const LV2UI_Touch* touch_;
};

}  // namespace lv2::wrapper
