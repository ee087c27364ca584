/*
 * Keeps a module and one plug-in instance together from loading to closing, and words a refused
 * state as a fault of the file it came from.
 */
#include "cli/loaded_plugin.h"

#include "hostkit/host_error.h"

namespace cli {

LoadedPlugin::LoadedPlugin(const std::string& bundle)
    : module_(hostkit::Module::Open(bundle)), plugin_(hostkit::Plugin::Create(module_)) {
  plugin_->Initialize();
}

std::string LoadedPlugin::Name() const {
  for (const hostkit::ClassInfo& c : module_->Classes())
    if (c.category == hostkit::kAudioModuleClass) return c.name;
  return "plug-in";
}

void LoadedPlugin::LoadState(const std::string& path, std::span<const uint8_t> bytes) {
  try {
    plugin_->SetState(bytes);
  } catch (const hostkit::HostError&) {
    throw hostkit::HostError(path + " is not a " + Name() +
                             " state, or it is damaged (the plug-in refused it)");
  }
}

void LoadedPlugin::Close() {
  plugin_->Close();
  // The instance goes before its module is closed; after this, Instance and LoadState have no
  // plug-in to work on.
  plugin_.reset();
  module_->Close();
}

}  // namespace cli
