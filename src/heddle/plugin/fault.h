// Fault containment at the bridge: nothing thrown below an entry point reaches the host.
#pragma once

#include <exception>
#include <type_traits>

namespace heddle {

// Writes the "heddle: panic in ..." line with a stack trace to stderr.
void logPanic(const char* entryPoint, const char* what) noexcept;

template <typename R, typename F>
R contain(const char* entryPoint, R faultValue, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    logPanic(entryPoint, e.what());
  } catch (...) {
    logPanic(entryPoint, "unknown fault");
  }
  return faultValue;
}

template <typename F>
void containVoid(const char* entryPoint, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    logPanic(entryPoint, e.what());
  } catch (...) {
    logPanic(entryPoint, "unknown fault");
  }
}

}  // namespace heddle
