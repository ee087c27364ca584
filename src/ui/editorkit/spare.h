// One buffer that a closed view leaves to the next that wants one of its size: pages
// already mapped fill several times faster than fresh ones, which every editor's first frame
// feels. Editors may open and close on several threads.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace ui::editorkit {

template <typename Key, typename Buffer>
class Spare {
 public:
  // In place of what was kept.
  void Keep(Key key, Buffer buffer) {
    const std::lock_guard lock(mu_);
    kept_.emplace(std::move(key), std::move(buffer));
  }
  // The kept buffer when it was kept under key; it is then no longer kept.
  std::optional<Buffer> Take(const Key& key) {
    const std::lock_guard lock(mu_);
    if (!kept_ || kept_->first != key) return std::nullopt;
    std::optional<Buffer> out(std::move(kept_->second));
    kept_.reset();
    return out;
  }

 private:
  std::mutex mu_;
  std::optional<std::pair<Key, Buffer>> kept_;
};

}  // namespace ui::editorkit
