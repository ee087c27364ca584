// The LV2 editor library's one export, serving the exported plug-in's editor.
#include <lv2/ui/ui.h>

#include <string>

#include "formats/lv2/ui/ui_class.h"

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const std::string kUri(heddle::ExportedPlugin().description.lv2.ui_uri);
  static const lv2::wrapper::UiClass kEditor =
      lv2::wrapper::DescribeUi(kUri.c_str(), heddle::ExportedPlugin(), heddle::ExportedEditor());
  return index == 0 ? &kEditor.descriptor : nullptr;
}
