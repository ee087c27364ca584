/*
 * Runs scenario bodies on threads, keeps the first exception's text, tells the others to stop and
 * rethrows it from Join on the calling thread.
 */
#include "cli/stress/crew.h"

#include "cli/stress/violation.h"

namespace cli::stress {

Crew::~Crew() {
  Stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

void Crew::Start(std::function<void()> body) {
  threads_.emplace_back([this, body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& e) {
      std::lock_guard lock(mu_);
      // Later failures are dropped, since they may only follow from the first.
      if (failure_.empty()) failure_ = e.what();
      stop_.store(true);
    }
  });
}

void Crew::Join() {
  for (auto& t : threads_) t.join();
  threads_.clear();
  // Read without the lock, because no thread is left to write it.
  if (!failure_.empty()) throw Violation(failure_);
}

}  // namespace cli::stress
