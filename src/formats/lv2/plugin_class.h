// One plug-in class as the LV2 edition serves it: the host's descriptor, whose callbacks are
// the wrapper's, and what they need of the plug-in besides its processor.
#pragma once

#include <lv2/core/lv2.h>

#include <span>
#include <type_traits>

#include "formats/lv2/ports.h"
#include "heddle/plugin/info.h"

namespace lv2::wrapper {

// Fills one value per monitor, on the audio thread after every run: atomics only.
using ReadMonitorsFunc = void (*)(const heddle::Processor& processor, std::span<float> values);

struct PluginClass {
  LV2_Descriptor descriptor;  // first, so the host's descriptor pointer leads to the class
  heddle::Plugin* plugin;
  std::span<const Monitor> monitors;
  ReadMonitorsFunc read_monitors;
};
static_assert(std::is_standard_layout_v<PluginClass>);

// The class of uri over the wrapper's callbacks. Everything passed must outlive it.
PluginClass Describe(const char* uri, heddle::Plugin& plugin, std::span<const Monitor> monitors,
                     ReadMonitorsFunc read_monitors);

// The key of the state property that holds an instance's state blob: the plug-in's URI
// with "#state".
std::string StateKey(const char* plugin_uri);

}  // namespace lv2::wrapper
