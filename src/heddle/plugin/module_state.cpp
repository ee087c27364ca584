#include "heddle/plugin/module_state.h"

#include <atomic>

namespace heddle {

namespace {
std::atomic<bool> loadFailed{false};
}

void markModuleLoadFailed() {
  loadFailed.store(true);
}
bool moduleLoadFailed() {
  return loadFailed.load();
}

}  // namespace heddle
