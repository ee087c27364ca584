// One plug-in class as the LV2 edition serves it: the host's descriptor, whose callbacks are
// the wrapper's, and what they need of the plug-in besides its processor.
#pragma once

#include <lv2/core/lv2.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "heddle/plugin/export.h"

namespace lv2::wrapper {

struct PluginClass {
  LV2_Descriptor descriptor;  // first, so the host's descriptor pointer leads to the class
  const heddle::PluginClass* plugin;
};
static_assert(std::is_standard_layout_v<PluginClass>);

// The class of uri over the wrapper's callbacks. Both must outlive it.
PluginClass Describe(const char* uri, const heddle::PluginClass& plugin);

// The first field of the description that the LV2 edition needs and is empty, by its name in
// the record; "" when none is. with_editor: the editor's URI is needed too.
std::string_view MissingField(const heddle::Description& d, bool with_editor);

// The key of the state property that holds an instance's state blob: the plug-in's URI
// with "#state".
std::string StateKey(const char* plugin_uri);

}  // namespace lv2::wrapper
