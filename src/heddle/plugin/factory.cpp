#include "heddle/plugin/factory.h"

#include <atomic>
#include <mutex>

namespace heddle {

namespace {

FactoryInfo& factoryInfo() {
  static FactoryInfo info{"Heddle", "https://heddle.dev", "contact@heddle.dev"};
  return info;
}

std::atomic<const std::vector<factoryClass>*> publishedClasses{nullptr};

// Every list ever published. A replaced list stays alive, since readers on other threads
// may still walk it, and stays owned, so that it is not lost either.
std::mutex listsMu;
std::vector<std::unique_ptr<std::vector<factoryClass>>>& publishedLists() {
  static std::vector<std::unique_ptr<std::vector<factoryClass>>> lists;
  return lists;
}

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
  std::lock_guard lock(listsMu);
  publishedClasses.store(list.get(), std::memory_order_release);
  publishedLists().push_back(std::move(list));
  return {};
}

const std::vector<factoryClass>* factoryClasses() {
  return publishedClasses.load(std::memory_order_acquire);
}

}  // namespace heddle
