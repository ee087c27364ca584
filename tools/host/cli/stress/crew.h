// The threads of one scenario: each runs its body until the crew is told to stop or any of
// them fails; the first failure comes back as a Violation once all have joined.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cli::stress {

class Crew {
 public:
  Crew() = default;
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;
  // Joins what is still running; a failure then goes unreported, so call Join first.
  ~Crew();

  // `body` runs once; a long-running body returns when Stopping() turns true.
  void Start(std::function<void()> body);
  bool Stopping() const { return stop_.load(); }
  void Stop() { stop_.store(true); }
  // Waits for every thread; throws Violation with the first failure.
  void Join();

 private:
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::string failure_;
};

}  // namespace cli::stress
