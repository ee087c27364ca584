// The editor's edits on their way to the host: the main thread pushes gestures and values, and
// whichever thread runs process or flush (never both at once) hands them on as output events.
// One producer, one consumer, fixed room: nothing blocks or allocates.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace clap::wrapper {

struct Edit {
  enum Kind : uint8_t { kBegin, kValue, kEnd };
  Kind kind = kValue;
  uint32_t id = 0;
  double plain = 0;  // kValue: the value in the host's units
};

class EditQueue {
 public:
  static constexpr size_t kCapacity = 1024;

  // False, dropping the edit, when the queue is full.
  bool Push(const Edit& e) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
    edits_[tail % kCapacity] = e;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // The oldest edit, or null when there is none; it stays queued until Pop.
  const Edit* Front() const {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &edits_[head % kCapacity];
  }
  void Pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

 private:
  std::array<Edit, kCapacity> edits_{};
  std::atomic<size_t> head_{0}, tail_{0};
};

}  // namespace clap::wrapper
