// Fault containment at every entry point a host calls: nothing thrown below it reaches the
// host, the fault is logged, and the entry point answers its fault value instead.
#pragma once

#include <exception>

namespace heddle {

// Writes "heddle: panic in <entry point>: <fault>", a stack trace and an empty line to stderr.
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
void Contain(const char* entry_point, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    LogPanic(entry_point, e.what());
  } catch (...) {
    LogPanic(entry_point, "unknown fault");
  }
}

}  // namespace heddle
