#include "heddle/core/contain.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>

namespace heddle {

void LogPanic(const char* entry_point, const char* what) noexcept {
  std::fprintf(stderr, "heddle: panic in %s: %s\n", entry_point, what ? what : "");
  std::fflush(stderr);
  void* frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  std::fputs("\n", stderr);
  std::fflush(stderr);
}

}  // namespace heddle
