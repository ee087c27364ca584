// Editor edits on their way from the UI thread to the audio thread: a fixed ring with one
// writer and one reader, neither of which locks or allocates. What does not fit waits with
// the writer, in order, until the reader has made room.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace standalone {

struct Edit {
  uint32_t id = 0;
  double value = 0;  // normalized
};

class EditQueue {
 public:
  static constexpr size_t kCapacity = 1024;

  // UI thread only.
  void Push(Edit edit) {
    waiting_.push_back(edit);
    Flush();
  }
  // UI thread only: moves the waiting edits into the ring while there is room.
  void Flush() {
    size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t head = head_.load(std::memory_order_acquire);
    while (!waiting_.empty() && tail - head < kCapacity) {
      ring_[tail % kCapacity] = waiting_.front();
      waiting_.pop_front();
      ++tail;
    }
    tail_.store(tail, std::memory_order_release);
  }
  // Any edit in the ring or waiting; UI thread only.
  bool Queued() const {
    return !waiting_.empty() ||
           tail_.load(std::memory_order_relaxed) != head_.load(std::memory_order_acquire);
  }

  // Audio thread only: hands at most `limit` queued edits to `take`, oldest first.
  template <typename F>
  void Drain(size_t limit, F&& take) {
    size_t head = head_.load(std::memory_order_relaxed);
    const size_t tail = tail_.load(std::memory_order_acquire);
    for (; head != tail && limit > 0; ++head, --limit) take(ring_[head % kCapacity]);
    head_.store(head, std::memory_order_release);
  }

 private:
  std::array<Edit, kCapacity> ring_{};
  std::atomic<size_t> head_{0}, tail_{0};
  std::deque<Edit> waiting_;
};

}  // namespace standalone
