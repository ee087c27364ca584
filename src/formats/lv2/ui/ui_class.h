// One plug-in editor as the LV2 edition serves it: the host's UI descriptor, whose callbacks are
// the wrapper's, and the plug-in's editor. The editor lives in a library of its own and never
// reaches the plug-in's instance: a processor of its own declares the parameters, whose values
// follow the host's port events, and edits go to the host.
#pragma once

#include <lv2/ui/ui.h>

#include <type_traits>

#include "heddle/plugin/export.h"

namespace lv2::wrapper {

struct UiClass {
  LV2UI_Descriptor descriptor;  // first, so the host's descriptor pointer leads to the class
  const heddle::PluginClass* plugin;
  heddle::EditorFactory editor;
};
static_assert(std::is_standard_layout_v<UiClass>);

// The editor uri over the wrapper's callbacks; uri and plugin must outlive it.
UiClass DescribeUi(const char* uri, const heddle::PluginClass& plugin,
                   heddle::EditorFactory editor);

}  // namespace lv2::wrapper
