/*
 * Looks up the host's extension tables and wraps calls through them, so that callers need not
 * check for absent functions. Until QueryExtensions has run, the table pointers are null: log
 * lines go to stderr, the thread check passes silently and a flush request becomes a process
 * request.
 */
#include "formats/clap/host.h"

#include <cstdio>

namespace clap::wrapper {

template <typename T>
const T* Host::Extension(const char* id) const {
  // The cast is unchecked, so T must be the struct that belongs to the ID.
  if (!host_->get_extension) return nullptr;
  return static_cast<const T*>(host_->get_extension(host_, id));
}

void Host::QueryExtensions() {
  log_ = Extension<clap_host_log>(CLAP_EXT_LOG);
  thread_check_ = Extension<clap_host_thread_check>(CLAP_EXT_THREAD_CHECK);
  params_ = Extension<clap_host_params>(CLAP_EXT_PARAMS);
  state_ = Extension<clap_host_state>(CLAP_EXT_STATE);
  latency_ = Extension<clap_host_latency>(CLAP_EXT_LATENCY);
  gui_ = Extension<clap_host_gui>(CLAP_EXT_GUI);
  timers_ = Extension<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT);
  fds_ = Extension<clap_host_posix_fd_support>(CLAP_EXT_POSIX_FD_SUPPORT);
  preset_load_ = Extension<clap_host_preset_load>(CLAP_EXT_PRESET_LOAD);
  // The compat ID is asked for only when the current one gives nothing.
  if (!preset_load_) preset_load_ = Extension<clap_host_preset_load>(CLAP_EXT_PRESET_LOAD_COMPAT);
}

void Host::Log(int32_t severity, const std::string& line) const {
  const std::string text = "heddle: " + line;
  if (log_ && log_->log) {
    log_->log(host_, severity, text.c_str());
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

void Host::CheckMainThread(const char* call) {
  if (!thread_check_ || !thread_check_->is_main_thread || thread_check_->is_main_thread(host_))
    return;
  // The exchange lets one caller through even when two threads arrive together; later calls stay
  // silent, whatever their name.
  if (!warned_thread_.exchange(true))
    Log(CLAP_LOG_HOST_MISBEHAVING, std::string(call) + " called off the main thread");
}

void Host::RequestRestart() const {
  if (host_->request_restart) host_->request_restart(host_);
}

void Host::RequestProcess() const {
  if (host_->request_process) host_->request_process(host_);
}

void Host::RequestCallback() const {
  if (host_->request_callback) host_->request_callback(host_);
}

void Host::RequestFlush() const {
  // Without request_flush a process call is requested, which also takes the queued edits.
  if (params_ && params_->request_flush) {
    params_->request_flush(host_);
    return;
  }
  RequestProcess();
}

void Host::RescanValues() const {
  if (params_ && params_->rescan) params_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
}

}  // namespace clap::wrapper
