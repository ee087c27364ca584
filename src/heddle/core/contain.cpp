/*
 * Writes contained exceptions and a stack trace to stderr, and for repeating faults logs the first
 * and counts the rest.
 */
#include "heddle/core/contain.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>

namespace heddle {

void LogException(const char* entry_point, const char* what) noexcept {
  std::fprintf(stderr, "heddle: exception in %s: %s\n", entry_point, what ? what : "");
  // backtrace_symbols_fd writes straight to the descriptor, so buffered text must go out first to
  // stay above the trace.
  std::fflush(stderr);
  void* frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  std::fputs("\n", stderr);
  std::fflush(stderr);
}

void RepeatedFaults::Record(const char* what) noexcept {
  // fetch_add returns the previous count, so exactly one caller sees 0 and logs, even when threads
  // fault together.
  if (faults_.fetch_add(1) == 0) LogException(entry_point_, what);
}

void RepeatedFaults::Report() const noexcept {
  const uint64_t faults = faults_.load();
  if (faults < 2) return;
  // The first fault was logged, so five faults report 4 more.
  std::fprintf(stderr, "heddle: %llu more exceptions in %s were not logged\n",
               static_cast<unsigned long long>(faults - 1), entry_point_);
  std::fflush(stderr);
}

}  // namespace heddle
