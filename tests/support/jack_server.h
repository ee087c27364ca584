// A JACK server of one test's own: the dummy driver at 48000 Hz and 256 frames, under a
// name no other test uses, which JACK_DEFAULT_SERVER then names for the programs the test
// starts. Ended by its PID.
#pragma once

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/child.h"

namespace testsupport {

inline constexpr const char* kJackd = "/usr/bin/jackd";
inline constexpr const char* kJackLsp = "/usr/bin/jack_lsp";

class JackServer {
 public:
  // Null when jackd is missing or did not come up in time.
  static std::unique_ptr<JackServer> Start(const ScratchDir& dir) {
    if (access(kJackd, X_OK) != 0 || access(kJackLsp, X_OK) != 0) return nullptr;
    static int count = 0;
    const std::string name =
        "tarnel-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    std::unique_ptr<JackServer> s(new JackServer(name, dir));
    for (int tries = 0; tries < 100; ++tries) {
      if (!s->jackd_.Running()) return nullptr;
      if (Run({kJackLsp}, dir / "jack_lsp.log", std::chrono::seconds(5)) == 0) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
  }
  ~JackServer() { Stop(); }

  const std::string& Name() const { return name_; }
  pid_t Pid() const { return jackd_.Pid(); }
  // As `kill PID` ends it. A server killed with SIGKILL keeps its entry in the machine's
  // server registry, whose few entries then run out, so only one that will not end gets it.
  void Stop() {
    jackd_.Signal(SIGTERM);
    if (jackd_.Wait(std::chrono::seconds(5))) return;
    jackd_.Signal(SIGKILL);
    (void)jackd_.Wait(std::chrono::seconds(5));
  }

 private:
  JackServer(std::string name, const ScratchDir& dir)
      : name_(std::move(name)),
        jackd_({kJackd, "--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "256"},
               dir / "jackd.out", dir / "jackd.err") {}

  std::string name_;
  Child jackd_;
};

}  // namespace testsupport
