// The factory programs as presets inside the plug-in: the preset-discovery factory lists them
// (load key = the program's index), and preset-load selects one as the other editions' program
// parameter does. Programs are memories that keep their edits, so a loaded program sounds as it
// was left.
#include "formats/clap/presets.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "formats/clap/descriptor.h"
#include "formats/clap/extensions.h"
#include "formats/clap/plugin.h"
#include "heddle/plugin/export.h"
#include "heddle/programs/factory_programs.h"

namespace clap::wrapper {

namespace {

// A program by its index in decimal or by its name.
std::optional<int32_t> ProgramIndex(const heddle::programs::FactoryProgramList& list,
                                    const char* key) {
  if (!key) return std::nullopt;
  const std::string_view text(key);
  // An exact name is tried first, and the first of equal names wins; a key that names no program
  // must then be a decimal index from start to end. With eight programs and no such names, "7"
  // gives 7, while "8", "-1", "7x" and an empty key give nothing.
  for (size_t i = 0; i < list.names.size(); ++i)
    if (list.names[i] == text) return int32_t(i);
  int32_t index = -1;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), index);
  // from_chars stops at the first character it cannot use, so "7x" parses as 7 without an error;
  // only comparing end with the end of the text refuses it.
  if (err != std::errc() || end != text.data() + text.size() || index < 0 ||
      size_t(index) >= list.names.size())
    return std::nullopt;
  return index;
}

// A failed load is told twice: in the host's log, and through its preset-load extension when it
// has one with an on_error. The 0 fills the place of the operating-system error.
void TellError(Plugin& p, uint32_t kind, const char* location, const char* key,
               const std::string& message) {
  p.GetHost().Log(CLAP_LOG_ERROR, "load preset: " + message);
  const clap_host_preset_load* host = p.GetHost().PresetLoad();
  if (host && host->on_error)
    host->on_error(p.GetHost().Record(), kind, location, key, 0, message.c_str());
}

// While the audio thread runs, the program is applied at its next block and the host hears of
// the new values at its next main-thread call.
bool FromLocation(const clap_plugin* plugin, uint32_t kind, const char* location, const char* key) {
  return OnPlugin("clap_plugin_preset_load.from_location", plugin, false, [&](Plugin& p) {
    p.GetHost().CheckMainThread("clap_plugin_preset_load.from_location");
    heddle::programs::FactoryPrograms* programs = p.GetInstance().Programs();
    if (!programs || kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) {
      TellError(p, kind, location, key, "only the factory programs inside the plug-in load");
      return false;
    }
    const std::optional<int32_t> index = ProgramIndex(programs->List(), key);
    if (!index) {
      // The key may still be null here, and a std::string cannot be built from a null pointer.
      TellError(p, kind, location, key,
                "there is no factory program " + std::string(key ? key : ""));
      return false;
    }
    // The instance takes parameters in normalized form, so the index goes through the program
    // parameter's own mapping.
    const double value = programs->Parameter()->Normalize(*index);
    if (heddle::Error err =
            p.GetInstance().SetParamNormalized(programs->List().parameter_id, value)) {
      TellError(p, kind, location, key, err.Text());
      return false;
    }
    if (p.GetInstance().Processing()) p.GetHost().RequestCallback();
    const clap_host_preset_load* host = p.GetHost().PresetLoad();
    // The host hears of the load only after the parameter was taken, with the same kind, location
    // and key it passed in.
    if (host && host->loaded) host->loaded(p.GetHost().Record(), kind, location, key);
    return true;
  });
}

// ---- discovery -----------------------------------------------------------------------------

struct ProviderTexts {
  // The processor lives only for the constructor; the program list is copied out of it, and id and
  // name are built as owned strings, because the descriptor below hands out pointers into them.
  ProviderTexts()
      : id(std::string(Descriptor().id) + ".factory-programs"),
        name(std::string(Descriptor().name) + " factory programs") {
    // Made once, without a host, only for the names of the programs it offers.
    std::unique_ptr<heddle::Processor> processor = heddle::ExportedPlugin().create();
    // Without a processor or a program list, programs stays empty, and ProviderCount then offers
    // no provider.
    if (auto list = processor ? processor->FactoryPrograms() : std::nullopt) programs = *list;
  }
  std::string id, name;
  heddle::programs::FactoryProgramList programs;
};

const ProviderTexts& Texts() {
  // Built on the first call and kept for as long as the library is loaded, so c_str pointers taken
  // from it stay valid for the host.
  static const ProviderTexts kTexts;
  return kTexts;
}

const clap_preset_discovery_provider_descriptor& ProviderDescriptor() {
  static const clap_preset_discovery_provider_descriptor kDescriptor = {
      CLAP_VERSION, Texts().id.c_str(), Texts().name.c_str(), Descriptor().vendor};
  return kDescriptor;
}

// The record the host holds, together with the indexer it passed in. provider_data points back at
// the Provider itself, so it must stay at the address it was allocated at; a copy would lead back
// to the first one.
struct Provider {
  clap_preset_discovery_provider record;
  const clap_preset_discovery_indexer* indexer;
};

const Provider* Of(const clap_preset_discovery_provider* provider) {
  return provider ? static_cast<const Provider*>(provider->provider_data) : nullptr;
}

bool ProviderInit(const clap_preset_discovery_provider* provider) {
  return heddle::Contain("clap_preset_discovery_provider.init", false, [&] {
    const Provider* p = Of(provider);
    if (!p || !p->indexer || !p->indexer->declare_location) return false;
    const std::string& list = Texts().programs.name;
    const clap_preset_discovery_location location = {
        CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, list.c_str(),
        CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
    return p->indexer->declare_location(p->indexer, &location);
  });
}

void ProviderDestroy(const clap_preset_discovery_provider* provider) {
  // Frees what CreateProvider allocated; Of gives null for a null provider, and deleting null does
  // nothing.
  delete Of(provider);
}

bool GetMetadata(const clap_preset_discovery_provider* provider, uint32_t kind, const char*,
                 const clap_preset_discovery_metadata_receiver* receiver) {
  return heddle::Contain("clap_preset_discovery_provider.get_metadata", false, [&] {
    if (!Of(provider) || !receiver || !receiver->begin_preset ||
        kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN)
      return false;
    const clap_universal_plugin_id id = {"clap", Descriptor().id};
    const std::vector<std::string>& names = Texts().programs.names;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string key = std::to_string(i);
      // begin_preset opens a preset and the two calls after it describe the one just opened, so
      // their order matters. A false answer from the receiver ends the listing early, which still
      // counts as success.
      if (!receiver->begin_preset(receiver, names[i].c_str(), key.c_str())) break;
      if (receiver->add_plugin_id) receiver->add_plugin_id(receiver, &id);
      if (receiver->set_flags)
        receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    }
    return true;
  });
}

const void* ProviderExtension(const clap_preset_discovery_provider*, const char*) {
  return nullptr;
}

uint32_t ProviderCount(const clap_preset_discovery_factory*) {
  return Texts().programs.names.empty() ? 0 : 1;
}

const clap_preset_discovery_provider_descriptor* GetProviderDescriptor(
    const clap_preset_discovery_factory* factory, uint32_t index) {
  // With programs the count is 1 and only index 0 is answered; without programs not even index 0
  // is.
  return index < ProviderCount(factory) ? &ProviderDescriptor() : nullptr;
}

// The indexer is not called before the provider's init.
const clap_preset_discovery_provider* CreateProvider(const clap_preset_discovery_factory* factory,
                                                     const clap_preset_discovery_indexer* indexer,
                                                     const char* provider_id) {
  return heddle::Contain(
      "clap_preset_discovery_factory.create",
      static_cast<const clap_preset_discovery_provider*>(nullptr),
      [&]() -> const clap_preset_discovery_provider* {
        if (!indexer || !provider_id || ProviderCount(factory) == 0 || Texts().id != provider_id)
          return nullptr;
        auto* p = new Provider{{&ProviderDescriptor(), nullptr, ProviderInit, ProviderDestroy,
                                GetMetadata, ProviderExtension},
                               indexer};
        // The address is known only after the allocation. Ownership passes to the host, which
        // gives it back through ProviderDestroy.
        p->record.provider_data = p;
        return &p->record;
      });
}

}  // namespace

const clap_plugin_preset_load kPresetLoad = {FromLocation};

const clap_preset_discovery_factory& PresetDiscoveryFactory() {
  static const clap_preset_discovery_factory kFactory = {ProviderCount, GetProviderDescriptor,
                                                         CreateProvider};
  return kFactory;
}

}  // namespace clap::wrapper
