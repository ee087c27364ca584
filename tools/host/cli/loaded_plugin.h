// A bundle loaded and its plug-in created and initialized, as every command that talks to
// an instance begins.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "hostkit/module.h"
#include "hostkit/plugin.h"

namespace cli {

class LoadedPlugin {
 public:
  // Throws HostError naming what is missing or what the plug-in refused.
  explicit LoadedPlugin(const std::string& bundle);

  hostkit::Plugin& Instance() { return *plugin_; }
  const hostkit::Module& Module() const { return *module_; }
  // The class name the factory lists, "plug-in" when it lists none.
  std::string Name() const;
  // The state blob read from `path`; a refusal is told as a fault of that file.
  void LoadState(const std::string& path, std::span<const uint8_t> bytes);

  // Closes the instance, then the module; throws HostError for the references either was
  // left with.
  void Close();

 private:
  std::shared_ptr<hostkit::Module> module_;
  std::unique_ptr<hostkit::Plugin> plugin_;
};

}  // namespace cli
