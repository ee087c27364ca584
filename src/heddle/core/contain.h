// Fault containment at every entry point a host calls: nothing thrown below it reaches the
// host, the fault is logged, and the entry point answers its fault value instead.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

namespace heddle {

// Writes "heddle: exception in <entry point>: <what>", a stack trace and an empty line to
// stderr.
void LogException(const char* entry_point, const char* what) noexcept;

template <typename R, typename F>
R Contain(const char* entry_point, R fault_value, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    LogException(entry_point, e.what());
  } catch (...) {
    LogException(entry_point, "unknown fault");
  }
  return fault_value;
}

template <typename F>
void Contain(const char* entry_point, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    LogException(entry_point, e.what());
  } catch (...) {
    LogException(entry_point, "unknown fault");
  }
}

// One entry point whose faults may repeat at the host's block rate: the first is logged as
// Contain logs it, later ones are only counted, so a fault in every block cannot flood the
// host's log. The count is written by Report.
class RepeatedFaults {
 public:
  explicit RepeatedFaults(const char* entry_point) : entry_point_(entry_point) {}

  // The body's result, or on a fault what `on_fault` answers.
  template <typename F, typename G>
  auto Contain(F&& body, G&& on_fault) noexcept -> decltype(body()) {
    try {
      return body();
    } catch (const std::exception& e) {
      Record(e.what());
    } catch (...) {
      Record("unknown fault");
    }
    return on_fault();
  }

  // "heddle: N more exceptions in <entry point> were not logged", when there were any.
  void Report() const noexcept;

 private:
  void Record(const char* what) noexcept;

  const char* entry_point_;
  std::atomic<uint64_t> faults_{0};
};

}  // namespace heddle
