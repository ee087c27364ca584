// The CLAP library's one export. A host may call init again before deinit; only the calls
// are counted, since the plug-in needs no library-wide setup.
#include <mutex>

#include "formats/clap/abi.h"
#include "formats/clap/factory.h"
#include "heddle/core/contain.h"

namespace {

std::mutex entry_mutex;
int entry_inits = 0;

bool Init(const char*) {
  return heddle::Contain("clap_plugin_entry.init", false, [] {
    if (!clap::wrapper::InitEntry()) return false;
    const std::lock_guard lock(entry_mutex);
    ++entry_inits;
    return true;
  });
}

void Deinit() {
  const std::lock_guard lock(entry_mutex);
  if (entry_inits > 0) --entry_inits;
}

const void* GetFactory(const char* id) {
  return heddle::Contain("clap_plugin_entry.get_factory", static_cast<const void*>(nullptr),
                         [&] { return clap::wrapper::Factory(id); });
}

}  // namespace

// The name hosts look up.
extern "C" __attribute__((visibility("default")))
const clap::clap_plugin_entry clap_entry =  // NOLINT(readability-identifier-naming)
    {clap::CLAP_VERSION, Init, Deinit, GetFactory};
