// A JACK server of one test's own: the dummy driver at 48000 Hz and 256 frames, which
// JACK_DEFAULT_SERVER then names for the programs the test starts. Ended by its PID.
//
// A machine has room for eight servers, and a server that does not end cleanly keeps its
// place until a server of the same name starts: so the names come from a few, the first
// that no running server has.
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
  // Null when jackd is missing or no server came up in time.
  static std::unique_ptr<JackServer> Start(const ScratchDir& dir) {
    if (access(kJackd, X_OK) != 0 || access(kJackLsp, X_OK) != 0) return nullptr;
    for (int n = 0; n < 6; ++n) {
      const std::string name = "tarnel-test-" + std::to_string(n);
      setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
      std::unique_ptr<JackServer> s(new JackServer(name, dir));
      if (s->Ready(dir)) return s;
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

  // False once the server ended without starting: another one has the name, or the
  // machine has no room. Only a server that starts says so on stdout.
  bool Ready(const ScratchDir& dir) {
    for (int tries = 0; tries < 100 && !jackd_.Wait(std::chrono::milliseconds(0)); ++tries) {
      if (jackd_.Out().find("JACK server starting") != std::string::npos &&
          Run({kJackLsp}, dir / "jack_lsp.log", std::chrono::seconds(5)) == 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string name_;
  Child jackd_;
};

}  // namespace testsupport
