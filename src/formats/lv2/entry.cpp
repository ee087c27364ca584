// The LV2 plug-in library's one export, serving the exported plug-in.
#include <lv2/core/lv2.h>

#include <string>

#include "formats/lv2/plugin_class.h"

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const std::string kUri(heddle::ExportedPlugin().description.lv2.uri);
  static const lv2::wrapper::PluginClass kClass =
      lv2::wrapper::Describe(kUri.c_str(), heddle::ExportedPlugin());
  return index == 0 ? &kClass.descriptor : nullptr;
}
