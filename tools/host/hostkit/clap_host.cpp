/*
 * Loads a CLAP library, plays the host towards it and drives one plug-in instance. The library is
 * opened and initialised first, the instance is created from its factory with the host's record,
 * and Start then takes it through init, activate and start_processing. Calls from the plug-in come
 * back through static callbacks that find their ClapHost in host_data and mostly just record what
 * was asked, for the accessors to report. The instance shares ownership of the library, so the
 * plug-in's code stays loaded until it has been destroyed.
 */
#include "hostkit/clap_host.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "hostkit/clap_streams.h"
#include "hostkit/host_error.h"

namespace hostkit {

std::shared_ptr<ClapLibrary> ClapLibrary::Open(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file))
    throw HostError("the CLAP file " + file.string() + " does not exist");
  std::shared_ptr<ClapLibrary> library(new ClapLibrary);
  // A name without a slash would be looked up on the library path instead.
  library->handle_ = dlopen(std::filesystem::absolute(file).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library->handle_) throw HostError("cannot load " + file.string() + ": " + dlerror());
  library->entry_ =
      static_cast<const clap::clap_plugin_entry*>(dlsym(library->handle_, "clap_entry"));
  if (!library->entry_) throw HostError(file.string() + " exports no clap_entry");
  if (!clap::VersionIsCompatible(library->entry_->clap_version))
    throw HostError(file.string() + " declares an incompatible CLAP version");
  if (!library->entry_->init(file.c_str())) {
    library->entry_ = nullptr;  // no deinit after a refused init
    throw HostError(file.string() + ": clap_entry.init refused");
  }
  return library;
}

ClapLibrary::~ClapLibrary() {
  // deinit is code inside the library, so it has to run before dlclose unmaps it.
  if (entry_) entry_->deinit();
  if (handle_) dlclose(handle_);
}

const clap::clap_plugin_factory& ClapLibrary::PluginFactory() const {
  const auto* f =
      static_cast<const clap::clap_plugin_factory*>(Factory(clap::CLAP_PLUGIN_FACTORY_ID));
  if (!f) throw HostError("the CLAP file serves no plug-in factory");
  return *f;
}

// Picks the first plug-in of the file; asking for the count first avoids requesting index 0 from
// an empty factory. The record belongs to the library, so the reference is good only while that
// stays loaded.
const clap::clap_plugin_descriptor& ClapLibrary::Descriptor() const {
  const clap::clap_plugin_factory& f = PluginFactory();
  const clap::clap_plugin_descriptor* d =
      f.get_plugin_count(&f) > 0 ? f.get_plugin_descriptor(&f, 0) : nullptr;
  if (!d) throw HostError("the CLAP file describes no plug-in");
  return *d;
}

// ---- host record ---------------------------------------------------------------------------

struct ClapHostTables {
  static ClapHost& Of(const clap::clap_host* h) { return ClapHost::Of(h); }
  template <typename F>
  static void Locked(const clap::clap_host* h, F&& f) {
    // Callbacks that change the host's records go through here and take the same mutex as the
    // accessors, so a reader on another thread does not see a half-made change.
    ClapHost& host = Of(h);
    std::lock_guard lock(host.mu_);
    f(host);
  }

  static void Log(const clap::clap_host* h, int32_t severity, const char* msg) {
    Locked(h, [&](ClapHost& c) {
      // A line is the severity number, a blank and the text, such as "2 low memory". A null
      // message becomes empty text, since adding a null pointer to a string is undefined.
      c.log_.push_back(std::to_string(severity) + " " + (msg ? msg : ""));
    });
  }
  // Both answers come from the same flag, so for a given state of it one is true and the other
  // false.
  static bool IsMain(const clap::clap_host* h) { return !Of(h).audio_thread_; }
  static bool IsAudio(const clap::clap_host* h) { return Of(h).audio_thread_; }
  static void Rescan(const clap::clap_host* h, uint32_t flags) {
    // Only a rescan that includes the values flag is counted; other flags pass without a trace.
    if (flags & clap::CLAP_PARAM_RESCAN_VALUES)
      Locked(h, [](ClapHost& c) { ++c.counts_.rescans_values; });
  }
  static void Clear(const clap::clap_host*, clap::clap_id, uint32_t) {}
  static void RequestFlush(const clap::clap_host* h) {
    Locked(h, [](ClapHost& c) { ++c.counts_.request_flush; });
  }
  static void MarkDirty(const clap::clap_host* h) {
    Locked(h, [](ClapHost& c) { ++c.counts_.mark_dirty; });
  }
  static void LatencyChanged(const clap::clap_host*) {}
  static void ResizeHintsChanged(const clap::clap_host*) {}
  static bool RequestResize(const clap::clap_host* h, uint32_t w, uint32_t height) {
    bool accept = false;
    Locked(h, [&](ClapHost& c) {
      // The request is recorded whether or not it is accepted, so refused sizes show up in
      // ResizeRequests too.
      c.resizes_.emplace_back(w, height);
      accept = c.offers_.accept_resize;
    });
    return accept;
  }
  static bool RequestShowHide(const clap::clap_host*) { return false; }
  static void Closed(const clap::clap_host*, bool) {}
  static bool RegisterTimer(const clap::clap_host* h, uint32_t period, clap::clap_id* id) {
    if (!id) return false;
    Locked(h, [&](ClapHost& c) {
      *id = c.next_timer_++;
      c.timers_[*id] = period;
    });
    return true;
  }
  static bool UnregisterTimer(const clap::clap_host* h, clap::clap_id id) {
    bool found = false;
    Locked(h, [&](ClapHost& c) { found = c.timers_.erase(id) == 1; });
    return found;
  }
  static bool RegisterFd(const clap::clap_host* h, int fd, uint32_t flags) {
    // Registering a descriptor again replaces its flags and still reports success.
    Locked(h, [&](ClapHost& c) { c.fds_[fd] = flags; });
    return true;
  }
  static bool ModifyFd(const clap::clap_host* h, int fd, uint32_t flags) {
    bool found = false;
    Locked(h, [&](ClapHost& c) {
      // The lookup comes first because fds_[fd] would insert an unknown descriptor, and modifying
      // would then register it.
      if ((found = c.fds_.count(fd) == 1)) c.fds_[fd] = flags;
    });
    return found;
  }
  static bool UnregisterFd(const clap::clap_host* h, int fd) {
    bool found = false;
    Locked(h, [&](ClapHost& c) { found = c.fds_.erase(fd) == 1; });
    return found;
  }
  static void PresetError(const clap::clap_host* h, uint32_t, const char*, const char*, int32_t,
                          const char*) {
    Locked(h, [](ClapHost& c) { ++c.counts_.preset_errors; });
  }
  static void PresetLoaded(const clap::clap_host* h, uint32_t, const char*, const char*) {
    Locked(h, [](ClapHost& c) { ++c.counts_.presets_loaded; });
  }

  // The entries are positional and must follow the member order of the CLAP structs. Static
  // storage keeps the addresses given out by GetExtension valid for the life of the program.
  static constexpr clap::clap_host_log kLog = {Log};
  static constexpr clap::clap_host_thread_check kThreadCheck = {IsMain, IsAudio};
  static constexpr clap::clap_host_params kParams = {Rescan, Clear, RequestFlush};
  static constexpr clap::clap_host_state kState = {MarkDirty};
  static constexpr clap::clap_host_latency kLatency = {LatencyChanged};
  // The same callback serves both the show and the hide request, and declines either.
  static constexpr clap::clap_host_gui kGui = {ResizeHintsChanged, RequestResize, RequestShowHide,
                                               RequestShowHide, Closed};
  static constexpr clap::clap_host_timer_support kTimers = {RegisterTimer, UnregisterTimer};
  static constexpr clap::clap_host_posix_fd_support kFds = {RegisterFd, ModifyFd, UnregisterFd};
  static constexpr clap::clap_host_preset_load kPresetLoad = {PresetError, PresetLoaded};
};

ClapHost::ClapHost(ClapHostOffers offers) : offers_(offers) {
  // Also positional. The plug-in keeps a pointer to this record, and host_data is this object, so
  // the host must stay in place and outlive the instances made with it. Restart and callback
  // requests are only counted, and a process request is ignored.
  record_ = {clap::CLAP_VERSION,
             this,
             "hostkit",
             "Quellmark",
             "",
             "1.0.0",
             GetExtension,
             [](const clap::clap_host* h) {
               ClapHostTables::Locked(h, [](ClapHost& c) { ++c.counts_.request_restart; });
             },
             [](const clap::clap_host*) {},
             [](const clap::clap_host* h) {
               ClapHostTables::Locked(h, [](ClapHost& c) { ++c.counts_.request_callback; });
             }};
}

ClapHost& ClapHost::Of(const clap::clap_host* h) {
  return *static_cast<ClapHost*>(h->host_data);
}

const void* ClapHost::GetExtension(const clap::clap_host* h, const char* id) {
  const ClapHostOffers& o = Of(h).offers_;
  // A null id matches nothing, so it falls through to the final nullptr.
  const auto is = [id](const char* name) { return id && std::strcmp(id, name) == 0; };
  using T = ClapHostTables;
  // A known extension that is not offered gives nullptr, the same answer as an unknown one, so a
  // plug-in can be run against a host that lacks it.
  if (is(clap::CLAP_EXT_LOG)) return o.log ? &T::kLog : nullptr;
  if (is(clap::CLAP_EXT_THREAD_CHECK)) return o.thread_check ? &T::kThreadCheck : nullptr;
  if (is(clap::CLAP_EXT_PARAMS)) return o.params ? &T::kParams : nullptr;
  if (is(clap::CLAP_EXT_STATE)) return o.state ? &T::kState : nullptr;
  if (is(clap::CLAP_EXT_LATENCY)) return o.latency ? &T::kLatency : nullptr;
  if (is(clap::CLAP_EXT_GUI)) return o.gui ? &T::kGui : nullptr;
  if (is(clap::CLAP_EXT_TIMER_SUPPORT)) return o.timers ? &T::kTimers : nullptr;
  if (is(clap::CLAP_EXT_POSIX_FD_SUPPORT)) return o.fds ? &T::kFds : nullptr;
  if (is(clap::CLAP_EXT_PRESET_LOAD)) return o.preset_load ? &T::kPresetLoad : nullptr;
  return nullptr;
}

// This and the accessors below return copies made under the lock, so the caller can go through
// them while the plug-in keeps calling.
ClapHost::Counts ClapHost::Calls() const {
  std::lock_guard lock(mu_);
  return counts_;
}
std::vector<std::string> ClapHost::LogLines() const {
  std::lock_guard lock(mu_);
  return log_;
}
std::map<clap::clap_id, uint32_t> ClapHost::Timers() const {
  std::lock_guard lock(mu_);
  return timers_;
}
std::map<int, uint32_t> ClapHost::Fds() const {
  std::lock_guard lock(mu_);
  return fds_;
}
std::vector<std::pair<uint32_t, uint32_t>> ClapHost::ResizeRequests() const {
  std::lock_guard lock(mu_);
  return resizes_;
}

// ---- instance ------------------------------------------------------------------------------

ClapInstance::ClapInstance(std::shared_ptr<ClapLibrary> library, ClapHost& host,
                           const char* plugin_id)
    : library_(std::move(library)) {
  const clap::clap_plugin_factory& f = library_->PluginFactory();
  // A null plugin_id selects the first plug-in in the file.
  plugin_ = f.create_plugin(&f, host.Record(), plugin_id ? plugin_id : library_->Descriptor().id);
  // When this throws, the destructor does not run, so destroy is not called on a null plug-in.
  if (!plugin_) throw HostError("clap_plugin_factory.create_plugin made no plug-in");
}

ClapInstance::~ClapInstance() {
  // CLAP requires a plug-in to be deactivated before destroy. library_ is released only after this
  // body, when the plug-in's code is no longer needed.
  Deactivate();
  plugin_->destroy(plugin_);
}

bool ClapInstance::Activate(double rate, uint32_t min_frames, uint32_t max_frames) {
  // A second activation is refused without asking the plug-in; false therefore means either
  // already active or refused by the plug-in.
  if (active_) return false;
  active_ = plugin_->activate(plugin_, rate, min_frames, max_frames);
  return active_;
}

void ClapInstance::Deactivate() {
  // Makes repeated calls harmless, such as an explicit one followed by the destructor's.
  if (!active_) return;
  plugin_->stop_processing(plugin_);
  plugin_->deactivate(plugin_);
  active_ = false;
}

bool ClapInstance::StartProcessing() {
  return plugin_->start_processing(plugin_);
}

// The order is the one CLAP prescribes. If the last step is refused the instance is still active,
// and the destructor deactivates it.
void ClapInstance::Start(double rate, uint32_t max_block) {
  if (!Init()) throw HostError("clap_plugin.init refused");
  if (!Activate(rate, 1, max_block)) throw HostError("clap_plugin.activate refused");
  if (!StartProcessing()) throw HostError("clap_plugin.start_processing refused");
}

std::vector<uint8_t> ClapInstance::SaveState() {
  const auto& state = Need<clap::clap_plugin_state>(clap::CLAP_EXT_STATE);
  ClapOStream out;
  if (!state.save(plugin_, out.Stream())) throw HostError("clap_plugin_state.save refused");
  return out.Bytes();
}

// Unlike SaveState, a refusal by the plug-in is returned as false and not thrown, so the caller
// has to check the result.
bool ClapInstance::LoadState(const std::vector<uint8_t>& bytes, uint64_t chunk) {
  const auto& state = Need<clap::clap_plugin_state>(clap::CLAP_EXT_STATE);
  ClapIStream in(bytes, chunk);
  return state.load(plugin_, in.Stream());
}

}  // namespace hostkit
