// The preset-discovery factory that lists the factory programs without an instance.
#pragma once

#include "formats/clap/abi.h"

namespace clap::wrapper {

const clap_preset_discovery_factory& PresetDiscoveryFactory();

}  // namespace clap::wrapper
