// Process-wide handles for framework objects, looked up without locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace heddle {

// Handles count from 1 and are never reused. Slots live in fixed chunks that every
// published directory shares, so clearing a slot is seen through any directory a
// reader still holds; a grown directory is published whole with one atomic store.
template <typename T>
class HandleRegistry {
 public:
  uint64_t Add(T* item) {
    std::lock_guard lock(mu_);
    uint64_t id = next_id_++;
    size_t chunk = id / kChunk;
    const Directory* dir = dir_.load(std::memory_order_acquire);
    if (!dir || chunk >= dir->chunks.size()) {
      auto grown = std::make_unique<Directory>();
      if (dir) grown->chunks = dir->chunks;
      while (grown->chunks.size() <= chunk) {
        chunks_.push_back(std::make_unique<Chunk>());
        grown->chunks.push_back(chunks_.back().get());
      }
      dir = grown.get();
      dirs_.push_back(std::move(grown));
      dir_.store(dir, std::memory_order_release);
    }
    dir->chunks[chunk]->slots[id % kChunk].store(item, std::memory_order_release);
    return id;
  }

  T* Remove(uint64_t id) {
    std::lock_guard lock(mu_);
    std::atomic<T*>* slot = find(id);
    return slot ? slot->exchange(nullptr, std::memory_order_acq_rel) : nullptr;
  }

  T* get(uint64_t id) const {
    std::atomic<T*>* slot = find(id);
    return slot ? slot->load(std::memory_order_acquire) : nullptr;
  }

 private:
  static constexpr size_t kChunk = 256;
  struct Chunk {
    std::atomic<T*> slots[kChunk] = {};
  };
  struct Directory {
    std::vector<Chunk*> chunks;
  };

  std::atomic<T*>* find(uint64_t id) const {
    if (id == 0) return nullptr;
    const Directory* dir = dir_.load(std::memory_order_acquire);
    if (!dir || id / kChunk >= dir->chunks.size()) return nullptr;
    return &dir->chunks[id / kChunk]->slots[id % kChunk];
  }

  std::mutex mu_;
  uint64_t next_id_ = 1;
  std::atomic<const Directory*> dir_{nullptr};
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::unique_ptr<Directory>> dirs_;
};

}  // namespace heddle
