// The program's JACK client: its ports, the process callback that hands each period to the
// player, the connections asked for, and what the server tells it (new settings, xruns, its
// own end), gathered for the main thread.
#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/standalone/options.h"
#include "formats/standalone/player.h"
#include "heddle/core/error.h"

namespace standalone {

// What the server said since the last look.
struct ServerNews {
  bool gone = false;
  uint64_t xruns = 0;  // since the start
  double sample_rate = 0;
  uint32_t buffer_size = 0;
};

class JackClient {
 public:
  // Opens the client on the server the environment names (JACK_DEFAULT_SERVER) and registers
  // its ports. The error is one line for the user; program is the command they typed.
  static heddle::Result<std::unique_ptr<JackClient>> Open(const std::string& name, bool mono_input,
                                                          std::string_view program);
  ~JackClient();
  JackClient(const JackClient&) = delete;
  JackClient& operator=(const JackClient&) = delete;

  // The name the server gave; another client may have had the one asked for.
  std::string Name() const;
  double SampleRate() const;
  uint32_t BufferSize() const;

  // From here until Close the player gets every period.
  heddle::Error Activate(Player& player);
  // What --connect, --input and --output ask for.
  heddle::Error Connect(const Options& options);
  // No period reaches the player afterwards.
  void Close();

  // Readable when there may be news.
  int WakeFd() const { return wake_fd_; }
  ServerNews TakeNews();

 private:
  JackClient(jack_client_t* client, int wake_fd) : client_(client), wake_fd_(wake_fd) {}
  heddle::Error RegisterPorts(bool mono_input);
  heddle::Error ConnectPorts(const std::vector<jack_port_t*>& ours,
                             const std::vector<std::string>& theirs, std::string_view option);
  void Wake() const;
  void Process(jack_nframes_t frames);

  static int OnProcess(jack_nframes_t frames, void* self);
  static int OnBufferSize(jack_nframes_t frames, void* self);
  static int OnSampleRate(jack_nframes_t rate, void* self);
  static int OnXrun(void* self);
  static void OnShutdown(jack_status_t code, const char* reason, void* self);

  jack_client_t* client_;
  int wake_fd_;
  std::vector<jack_port_t*> inputs_, outputs_;
  jack_port_t* midi_in_ = nullptr;
  Player* player_ = nullptr;
  std::array<MidiMessage, 512> midi_{};  // a period's messages; more are dropped

  std::atomic<bool> gone_{false};
  std::atomic<uint64_t> xruns_{0};
  std::atomic<uint32_t> buffer_size_{0};
  std::atomic<uint32_t> sample_rate_{0};
};

}  // namespace standalone
