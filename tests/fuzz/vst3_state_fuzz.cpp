// The VST 3 edition's state loader over any bytes, through IComponent::setState of the bundle
// built in the same tree; a state it takes is saved again.
#include <memory>
#include <span>

#include "hostkit/host_error.h"
#include "hostkit/module.h"
#include "hostkit/plugin.h"

namespace {

hostkit::Plugin& Instance() {
  static const std::unique_ptr<hostkit::Plugin> plugin = [] {
    auto p = hostkit::Plugin::Create(hostkit::Module::Open(FUZZ_VST3_BUNDLE));
    p->Initialize();
    return p;
  }();
  return *plugin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hostkit::Plugin& plugin = Instance();
  try {
    plugin.SetState(std::span(data, size));
    plugin.GetState();
  } catch (const hostkit::HostError&) {
  }
  return 0;
}
