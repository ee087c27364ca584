// What a CLAP file's preset-discovery factory lists, as a host's indexer reads it without an
// instance: the locations each provider declares and the presets inside the plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/clap_host.h"

namespace hostkit {

struct ClapPresetLocation {
  std::string provider, name;
  uint32_t kind = 0;
  std::string location;  // a path; empty for presets inside the plug-in
};

// A preset as preset-load takes it back.
struct ClapPreset {
  std::string name, load_key;
  uint32_t location_kind = 0;
  std::string location;
};

struct ClapPresetIndex {
  std::vector<ClapPresetLocation> locations;
  std::vector<ClapPreset> presets;
};

// The presets of `plugin_id` (those that name no plug-in are taken as its too) at the locations
// inside the plug-in; locations on disk are listed but not crawled. Empty when the file serves
// no discovery factory; throws HostError when a provider refuses to start.
ClapPresetIndex DiscoverClapPresets(const ClapLibrary& library, const std::string& plugin_id);

}  // namespace hostkit
