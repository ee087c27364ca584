/*
 * Keeps one atomic flag that starts false and, once set, stays set.
 */
#include "heddle/plugin/module_state.h"

#include <atomic>

namespace heddle {

namespace {
std::atomic<bool> load_failed{false};
}

void MarkModuleLoadFailed() {
  load_failed.store(true);
}
bool ModuleLoadFailed() {
  return load_failed.load();
}

}  // namespace heddle
