// A CLAP host for tests and tools, written from the interface's published layout: the plug-in
// file loaded as hosts load it (dlopen, clap_entry, init, factories; deinit and dlclose at the
// end), a host record whose extensions a test turns on one by one and whose calls it records,
// and an instance driven through its record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "formats/clap/abi.h"
#include "hostkit/host_error.h"

namespace hostkit {

class ClapLibrary {
 public:
  // Throws HostError naming what is missing or what the file refused.
  static std::shared_ptr<ClapLibrary> Open(const std::filesystem::path& file);
  ~ClapLibrary();
  ClapLibrary(const ClapLibrary&) = delete;
  ClapLibrary& operator=(const ClapLibrary&) = delete;

  const clap::clap_plugin_entry& Entry() const { return *entry_; }
  // The factory for `id`, null when the file serves none.
  const void* Factory(const char* id) const { return entry_->get_factory(id); }
  // Throws HostError when the file serves no plug-in factory.
  const clap::clap_plugin_factory& PluginFactory() const;
  // The first plug-in's descriptor; throws HostError when there is none.
  const clap::clap_plugin_descriptor& Descriptor() const;

 private:
  ClapLibrary() = default;
  void* handle_ = nullptr;
  const clap::clap_plugin_entry* entry_ = nullptr;
};

// The extensions a ClapHost answers; everything else is null.
struct ClapHostOffers {
  bool log = true, thread_check = true, params = true, state = true, latency = true;
  bool gui = true, timers = true, fds = true, preset_load = true;
  // What request_resize answers.
  bool accept_resize = true;
};

// A host record. Every call the plug-in makes is counted or kept; safe from any thread.
class ClapHost {
 public:
  explicit ClapHost(ClapHostOffers offers = {});
  ClapHost(const ClapHost&) = delete;
  ClapHost& operator=(const ClapHost&) = delete;

  const clap::clap_host* Record() const { return &record_; }

  // What the thread-check extension says of the calling thread: main unless marked otherwise.
  void SetAudioThread(bool audio) { audio_thread_ = audio; }

  struct Counts {
    int rescans_values = 0, request_flush = 0, request_callback = 0, request_restart = 0;
    int mark_dirty = 0, presets_loaded = 0, preset_errors = 0;
  };
  Counts Calls() const;
  std::vector<std::string> LogLines() const;
  // Timers by ID with their period, fds by descriptor with their flags, as registered now.
  std::map<clap::clap_id, uint32_t> Timers() const;
  std::map<int, uint32_t> Fds() const;
  std::vector<std::pair<uint32_t, uint32_t>> ResizeRequests() const;

 private:
  static ClapHost& Of(const clap::clap_host* h);
  static const void* GetExtension(const clap::clap_host* h, const char* id);

  ClapHostOffers offers_;
  clap::clap_host record_;
  mutable std::mutex mu_;
  Counts counts_;
  std::vector<std::string> log_;
  std::map<clap::clap_id, uint32_t> timers_;
  clap::clap_id next_timer_ = 0;  // Qtractor's first timer is 0: a valid ID
  std::map<int, uint32_t> fds_;
  std::vector<std::pair<uint32_t, uint32_t>> resizes_;
  bool audio_thread_ = false;

  friend struct ClapHostTables;
};

// One instance of the file's first plug-in, or of the one `plugin_id` names, destroyed at the
// end (deactivated first).
class ClapInstance {
 public:
  // Throws HostError when the factory makes none.
  ClapInstance(std::shared_ptr<ClapLibrary> library, ClapHost& host,
               const char* plugin_id = nullptr);
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  const clap::clap_plugin* Raw() const { return plugin_; }
  template <typename T>
  const T* Extension(const char* id) const {
    return static_cast<const T*>(plugin_->get_extension(plugin_, id));
  }
  // Throws HostError when the plug-in lacks it.
  template <typename T>
  const T& Need(const char* id) const {
    const T* table = Extension<T>(id);
    if (!table) throw HostError(std::string("the plug-in offers no ") + id);
    return *table;
  }

  bool Init() { return plugin_->init(plugin_); }
  bool Activate(double rate, uint32_t min_frames, uint32_t max_frames);
  void Deactivate();
  bool StartProcessing();
  // init, activate(rate, 1, max_block) and start_processing; throws HostError on a refusal.
  void Start(double rate, uint32_t max_block);

  std::vector<uint8_t> SaveState();
  // Through a stream that gives at most `chunk` bytes per read.
  bool LoadState(const std::vector<uint8_t>& bytes, uint64_t chunk = 1 << 20);

 private:
  std::shared_ptr<ClapLibrary> library_;
  const clap::clap_plugin* plugin_ = nullptr;
  bool active_ = false;
};

}  // namespace hostkit
