/*
 * Walks the providers of a library's preset-discovery factory and merges what they report into one
 * index. For each provider, an Indexer gathers the locations it declares, then a fresh Receiver
 * per location inside the plug-in gathers the presets that get_metadata reports. Both hand the
 * provider a C record whose data pointer leads the static callbacks back to the C++ object. The
 * order is create, init, get_metadata, destroy, and the indexer is a local that is still alive
 * when destroy runs.
 */
#include "hostkit/clap_presets.h"

namespace hostkit {
namespace {

using namespace clap;

// The compat ID is asked for only when the first one yields null, so a file that serves both is
// read through the first.
const clap_preset_discovery_factory* DiscoveryFactory(const ClapLibrary& library) {
  for (const char* id : {CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT})
    if (const void* f = library.Factory(id))
      return static_cast<const clap_preset_discovery_factory*>(f);
  return nullptr;
}

// Null becomes an empty string, since building a std::string from a null pointer is undefined.
std::string Text(const char* s) {
  return s ? s : "";
}

// One provider's presets while get_metadata runs: a preset is kept when it turns out to be
// the plug-in's, which its plug-in IDs, given after begin_preset, decide.
struct Receiver {
  clap_preset_discovery_metadata_receiver record{};
  const std::string* plugin_id = nullptr;
  const ClapPresetLocation* at = nullptr;
  std::vector<ClapPreset>* kept = nullptr;
  ClapPreset current;
  bool open = false, named = false, ours = false;

  // Settles the preset begun last. One naming only other plug-ins is dropped; one naming several,
  // ours among them, is kept; one naming none is kept. Clearing open makes a second call do
  // nothing.
  void Finish() {
    if (open && (ours || !named)) kept->push_back(current);
    open = false;
  }
  static Receiver& Of(const clap_preset_discovery_metadata_receiver* r) {
    return *static_cast<Receiver*>(r->receiver_data);
  }
  static bool Begin(const clap_preset_discovery_metadata_receiver* r, const char* name,
                    const char* key) {
    Receiver& self = Of(r);
    // A preset's IDs arrive after its begin, so the previous preset can be judged only now, before
    // its fields and flags are overwritten.
    self.Finish();
    self.current = {Text(name), Text(key), self.at->kind, self.at->location};
    self.open = true;
    self.named = self.ours = false;
    return true;
  }
  static void AddPluginId(const clap_preset_discovery_metadata_receiver* r,
                          const clap_universal_plugin_id* id) {
    Receiver& self = Of(r);
    // Set before the ID is checked: a null ID, or one of another ABI, still stops the preset from
    // counting as unnamed.
    self.named = true;
    if (id && Text(id->abi) == "clap" && Text(id->id) == *self.plugin_id) self.ours = true;
  }
};

struct Indexer {
  clap_preset_discovery_indexer record{};
  std::string provider;
  std::vector<ClapPresetLocation> declared;

  static bool DeclareLocation(const clap_preset_discovery_indexer* ix,
                              const clap_preset_discovery_location* l) {
    if (!l) return false;
    auto& self = *static_cast<Indexer*>(ix->indexer_data);
    self.declared.push_back({self.provider, Text(l->name), l->kind, Text(l->location)});
    return true;
  }
};

void IndexProvider(const clap_preset_discovery_factory& factory,
                   const clap_preset_discovery_provider_descriptor& d, const std::string& plugin_id,
                   ClapPresetIndex& index) {
  Indexer indexer;
  indexer.record = {CLAP_VERSION, "tarnel-host", "",      "",
                    "1.0.0",      &indexer,      nullptr, Indexer::DeclareLocation,
                    nullptr,      nullptr};
  // Must be set before the provider runs, because DeclareLocation copies it into each location it
  // records.
  indexer.provider = Text(d.id);
  const clap_preset_discovery_provider* provider = factory.create(&factory, &indexer.record, d.id);
  if (!provider) throw HostError("the preset provider " + Quoted(Text(d.id)) + " was not made");
  if (!provider->init(provider)) {
    // The provider exists even though its init failed, so it has to be destroyed before the throw.
    provider->destroy(provider);
    throw HostError("the preset provider " + Quoted(Text(d.id)) + " refused to start");
  }
  for (const ClapPresetLocation& l : indexer.declared) {
    index.locations.push_back(l);
    if (l.kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) continue;
    Receiver receiver;
    receiver.record.receiver_data = &receiver;
    receiver.record.begin_preset = Receiver::Begin;
    receiver.record.add_plugin_id = Receiver::AddPluginId;
    receiver.plugin_id = &plugin_id;
    receiver.at = &l;
    receiver.kept = &index.presets;
    const bool listed = provider->get_metadata(provider, l.kind, nullptr, &receiver.record);
    // The last preset has no later begin to settle it. When get_metadata fails after beginning
    // three presets, the first two were already settled by Begin and the third is dropped.
    if (listed) receiver.Finish();
  }
  provider->destroy(provider);
}

}  // namespace

ClapPresetIndex DiscoverClapPresets(const ClapLibrary& library, const std::string& plugin_id) {
  ClapPresetIndex index;
  const clap_preset_discovery_factory* factory = DiscoveryFactory(library);
  if (!factory) return index;
  // A null descriptor is skipped, but a provider that throws ends the whole discovery, and what
  // earlier providers listed is lost with the local index.
  for (uint32_t i = 0; i < factory->count(factory); ++i)
    if (const auto* d = factory->get_descriptor(factory, i))
      IndexProvider(*factory, *d, plugin_id, index);
  return index;
}

}  // namespace hostkit
