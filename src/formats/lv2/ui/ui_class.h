// One plug-in editor as the LV2 edition serves it: the host's UI descriptor, whose callbacks are
// the wrapper's, and the model the plug-in's editor library supplies. The editor lives in a
// library of its own and never reaches the plug-in's instance: it learns everything from port
// events and sends its edits through the host.
#pragma once

#include <lv2/ui/ui.h>

#include <memory>
#include <type_traits>

#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"

namespace heddle::param {
class Registry;
}

namespace lv2::wrapper {

class EditorModel {
 public:
  virtual ~EditorModel() = default;
  // The parameters of the control inputs, registered as the plug-in registers them; their
  // values follow the host's port events.
  virtual heddle::param::Registry& Parameters() = 0;
  // A value of a port that is no control input, as a port event brought it.
  virtual void OtherPort(uint32_t index, float value) = 0;
  // Null when the editor cannot be built.
  virtual std::unique_ptr<heddle::editor::EditorView> CreateEditor(
      const heddle::editor::EditorContext& ctx) = 0;
};

using MakeModelFunc = std::unique_ptr<EditorModel> (*)();

struct UiClass {
  LV2UI_Descriptor descriptor;  // first, so the host's descriptor pointer leads to the class
  MakeModelFunc make_model;
};
static_assert(std::is_standard_layout_v<UiClass>);

// The editor uri over the wrapper's callbacks; uri must outlive it.
UiClass DescribeUi(const char* uri, MakeModelFunc make_model);

}  // namespace lv2::wrapper
