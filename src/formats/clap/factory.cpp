/*
 * Checks the exported description when the library is initialised and then serves factories by id.
 * The plug-in factory lists a single descriptor and creates instances from it; preset discovery
 * has a factory of its own. Calls that build or look up the plug-in run inside Contain, with null
 * as the fallback result.
 */
#include "formats/clap/factory.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "formats/clap/descriptor.h"
#include "formats/clap/plugin.h"
#include "formats/clap/presets.h"
#include "heddle/core/contain.h"
#include "heddle/plugin/export.h"

namespace clap::wrapper {

namespace {

// A library serves one plug-in.
uint32_t PluginCount(const clap_plugin_factory*) {
  return 1;
}

const clap_plugin_descriptor* PluginDescriptor(const clap_plugin_factory*, uint32_t index) {
  // With a count of 1, index 0 is the one valid index; 1 or more gives null.
  return heddle::Contain("clap_plugin_factory.get_plugin_descriptor",
                         static_cast<const clap_plugin_descriptor*>(nullptr),
                         [&] { return index == 0 ? &Descriptor() : nullptr; });
}

// The host is not called here: that waits for the plug-in's init.
const clap_plugin* CreatePlugin(const clap_plugin_factory*, const clap_host* host,
                                const char* plugin_id) {
  return heddle::Contain("clap_plugin_factory.create_plugin",
                         static_cast<const clap_plugin*>(nullptr), [&]() -> const clap_plugin* {
                           // The order matters: the null tests come before the host's version is
                           // read and the id compared. A mismatch returns null before any plug-in
                           // is made.
                           if (!host || !plugin_id || !VersionIsCompatible(host->clap_version) ||
                               std::strcmp(plugin_id, Descriptor().id) != 0)
                             return nullptr;
                           return Plugin::Create(host);
                         });
}

constexpr clap_plugin_factory kPluginFactory = {PluginCount, PluginDescriptor, CreatePlugin};

}  // namespace

const void* Factory(const char* id) {
  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &kPluginFactory;
  if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
    return &PresetDiscoveryFactory();
  return nullptr;
}

bool InitEntry() {
  const heddle::Description& d = heddle::ExportedPlugin().description;
  const std::string_view missing = MissingField(d);
  if (missing.empty()) return true;
  // `missing` is a view, which need not end in a zero, so `%s` is given a string copy.
  std::fprintf(stderr, "%s: the plug-in's description lacks %s\n", std::string(d.name).c_str(),
               std::string(missing).c_str());
  return false;
}

}  // namespace clap::wrapper
