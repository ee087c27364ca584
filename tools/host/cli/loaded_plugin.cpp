#include "cli/loaded_plugin.h"

namespace cli {

LoadedPlugin::LoadedPlugin(const std::string& bundle)
    : module_(hostkit::Module::Open(bundle)), plugin_(hostkit::Plugin::Create(module_)) {
  plugin_->Initialize();
}

void LoadedPlugin::Close() {
  plugin_->Close();
  plugin_.reset();
  module_->Close();
}

}  // namespace cli
