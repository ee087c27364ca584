/*
 * Keeps the library's vendor details and the list of plug-in classes that the factory offers.
 * RegisterClasses checks and builds a whole new list privately, then swaps it in with one atomic
 * store, so FactoryClasses can read without a lock and sees either the old list or the complete
 * new one. A later registration replaces the list and does not add to it.
 */
#include "heddle/plugin/factory.h"

#include <atomic>
#include <mutex>

namespace heddle {

namespace {

FactoryInfo& MutableFactoryInfo() {
  static FactoryInfo info{"Heddle", "https://heddle.dev", "contact@heddle.dev"};
  return info;
}

std::atomic<const std::vector<FactoryClass>*> published_classes{nullptr};

// Every list ever published. A replaced list stays alive, since readers on other threads
// may still walk it, and stays owned, so that it is not lost either.
std::mutex lists_mu;
std::vector<std::unique_ptr<std::vector<FactoryClass>>>& PublishedLists() {
  static std::vector<std::unique_ptr<std::vector<FactoryClass>>> lists;
  return lists;
}

}  // namespace

void SetFactoryInfo(FactoryInfo info) {
  MutableFactoryInfo() = std::move(info);
}

const FactoryInfo& GlobalFactoryInfo() {
  return MutableFactoryInfo();
}

Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  if (plugins.empty()) return Errorf("register classes: at least one plugin is required");
  auto list = std::make_unique<std::vector<FactoryClass>>();
  for (size_t i = 0; i < plugins.size(); ++i) {
    if (!plugins[i]) return Errorf("register class %d: plugin is nil", i);
    // Taken once and stored, so the class ID and the listed details come from the same answer.
    Info info = plugins[i]->GetInfo();
    if (Error err = info.ValidateUID()) return Errorf("register class %d: %w", i, err);
    ClassID cid = info.UID();
    // Hosts find a class by its ID, so two plug-ins with the same identifier string cannot share a
    // list.
    for (const FactoryClass& earlier : *list)
      if (earlier.cid == cid)
        return Errorf("register class %d: duplicate class ID for %q", i, info.id);
    list->push_back({plugins[i], cid, std::move(info)});
  }
  std::lock_guard lock(lists_mu);
  published_classes.store(list.get(), std::memory_order_release);
  PublishedLists().push_back(std::move(list));
  return {};
}

const std::vector<FactoryClass>* FactoryClasses() {
  return published_classes.load(std::memory_order_acquire);
}

}  // namespace heddle
