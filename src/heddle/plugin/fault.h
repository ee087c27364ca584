// Fault containment at the bridge: nothing thrown below an entry point reaches the host.
#pragma once

#include <exception>
#include <type_traits>

namespace heddle {

// Writes the "heddle: panic in ..." line with a stack trace to stderr.
void LogPanic(const char* entry_point, const char* what) noexcept;

template <typename R, typename F>
R Contain(const char* entry_point, R fault_value, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    LogPanic(entry_point, e.what());
  } catch (...) {
    LogPanic(entry_point, "unknown fault");
  }
  return fault_value;
}

template <typename F>
void ContainVoid(const char* entry_point, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    LogPanic(entry_point, e.what());
  } catch (...) {
    LogPanic(entry_point, "unknown fault");
  }
}

}  // namespace heddle
