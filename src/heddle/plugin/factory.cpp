#include "heddle/plugin/factory.h"

#include <atomic>

namespace heddle {

namespace {

FactoryInfo& factoryInfo() {
  static FactoryInfo info{"Heddle", "https://heddle.dev", "contact@heddle.dev"};
  return info;
}

std::atomic<const std::vector<factoryClass>*> publishedClasses{nullptr};

}  // namespace

void SetFactoryInfo(FactoryInfo info) {
  factoryInfo() = std::move(info);
}

const FactoryInfo& globalFactoryInfo() {
  return factoryInfo();
}

Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  if (plugins.empty()) return errorf("register classes: at least one plugin is required");
  auto list = std::make_unique<std::vector<factoryClass>>();
  for (size_t i = 0; i < plugins.size(); ++i) {
    if (!plugins[i]) return errorf("register class %d: plugin is nil", i);
    Info info = plugins[i]->GetInfo();
    if (Error err = info.ValidateUID()) return errorf("register class %d: %w", i, err);
    ClassID cid = info.UID();
    for (const factoryClass& earlier : *list)
      if (earlier.cid == cid)
        return errorf("register class %d: duplicate class ID for %q", i, info.ID);
    list->push_back({plugins[i], cid, info.Name});
  }
  // A replaced list stays alive: readers on other threads may still walk it.
  publishedClasses.store(list.release(), std::memory_order_release);
  return {};
}

const std::vector<factoryClass>* factoryClasses() {
  return publishedClasses.load(std::memory_order_acquire);
}

}  // namespace heddle
