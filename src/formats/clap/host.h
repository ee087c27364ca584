// The host as an instance sees it: the host record and the extensions it offers, fetched once
// in init (a host may offer none), and its log, which falls back to the standard error stream.
#pragma once

#include <atomic>
#include <string>

#include "formats/clap/abi.h"

namespace clap::wrapper {

class Host {
 public:
  explicit Host(const clap_host* host) : host_(host) {}

  // Fetches every extension the wrapper uses; allowed from the plug-in's init on.
  void QueryExtensions();

  const clap_host* Record() const { return host_; }
  const clap_host_params* Params() const { return params_; }
  const clap_host_state* State() const { return state_; }
  const clap_host_latency* Latency() const { return latency_; }
  const clap_host_gui* Gui() const { return gui_; }
  const clap_host_timer_support* Timers() const { return timers_; }
  const clap_host_posix_fd_support* Fds() const { return fds_; }
  const clap_host_preset_load* PresetLoad() const { return preset_load_; }

  // "heddle: " and the line, on the host's log or else on stderr.
  void Log(int32_t severity, const std::string& line) const;
  // Once per instance, a warning that `call` came off the thread the host calls its main one,
  // when the host can tell.
  void CheckMainThread(const char* call);

  // The host's request functions, each skipped when the host left it null.
  void RequestRestart() const;
  void RequestProcess() const;
  void RequestCallback() const;
  void RequestFlush() const;
  // Tells the host that every parameter may have a new value (main thread).
  void RescanValues() const;

 private:
  template <typename T>
  const T* Extension(const char* id) const;

  const clap_host* host_;
  const clap_host_log* log_ = nullptr;
  const clap_host_thread_check* thread_check_ = nullptr;
  const clap_host_params* params_ = nullptr;
  const clap_host_state* state_ = nullptr;
  const clap_host_latency* latency_ = nullptr;
  const clap_host_gui* gui_ = nullptr;
  const clap_host_timer_support* timers_ = nullptr;
  const clap_host_posix_fd_support* fds_ = nullptr;
  const clap_host_preset_load* preset_load_ = nullptr;
  std::atomic<bool> warned_thread_{false};
};

}  // namespace clap::wrapper
