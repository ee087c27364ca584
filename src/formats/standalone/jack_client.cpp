/*
 * Connects the player to a JACK server. Open makes the client, its ports and its callbacks;
 * Activate then starts the periods, and Connect links the ports. JACK calls the static On
 * functions on its own threads: OnProcess hands the period's buffers to the player, while the
 * others store a value in an atomic and write to an eventfd. The main thread polls that descriptor
 * and collects the values with TakeNews.
 */
#include "formats/standalone/jack_client.h"

#include <jack/midiport.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace standalone {

namespace {

using heddle::Errorf;

// Port names as the server lists them, null-terminated array freed by jack_free.
std::vector<std::string> PhysicalPorts(jack_client_t* client, unsigned long direction) {
  std::vector<std::string> names;
  const char** ports =
      jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | direction);
  // JACK returns null rather than an empty list when no port matches, hence the test of ports
  // itself.
  for (const char** p = ports; p && *p; ++p) names.emplace_back(*p);
  jack_free(ports);
  return names;
}

// Joins the pieces of a port list for a message: "a", "b" and "c".
std::string Listed(const std::vector<jack_port_t*>& ports) {
  std::string s;
  // The first port is tested before the last, so a single port gets no separator.
  for (size_t i = 0; i < ports.size(); ++i)
    s += std::string(i == 0                  ? ""
                     : i + 1 == ports.size() ? " and "
                                             : ", ") +
         jack_port_short_name(ports[i]);
  return s;
}

}  // namespace

heddle::Result<std::unique_ptr<JackClient>> JackClient::Open(const std::string& name,
                                                             bool mono_input,
                                                             std::string_view program) {
  // The library's own lines would bury the one line the user gets; its failures are all
  // reported here in the user's words.
  jack_set_error_function([](const char*) {});
  jack_set_info_function([](const char*) {});
  jack_status_t status{};
  // JackNoStartServer makes the call fail when no server runs instead of launching one. The server
  // may still alter the name to make it unique, which is why Name asks for it.
  jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
  if (!client) {
    // The status is a set of bits, and several may be set at once; the missing server is tested
    // first because the user can act on it.
    if (status & JackServerFailed)
      return Errorf(
          "no JACK server is running; start one (jackd -d alsa, or with qjackctl), or "
          "run under PipeWire's JACK layer: pw-jack %s",
          program);
    if (status & JackInvalidOption || status & JackNameNotUnique)
      return Errorf("the JACK server refused the client name %q", name);
    return Errorf("the JACK server refused a new client (status 0x%x)", unsigned(status));
  }
  // It must not block: TakeNews reads until nothing is left, and Wake is called from JACK's
  // callbacks.
  const int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // From here the object owns the client, so each error return below closes it through the
  // destructor.
  std::unique_ptr<JackClient> c(new JackClient(client, wake));
  if (wake < 0) return Errorf("cannot make an event descriptor: errno %d", errno);
  if (heddle::Error err = c->RegisterPorts(mono_input)) return err;
  c->buffer_size_.store(jack_get_buffer_size(client));
  c->sample_rate_.store(jack_get_sample_rate(client));
  // Callbacks have to be set before jack_activate. They receive the object's address, which stays
  // the same when the unique_ptr is moved to the caller.
  jack_set_process_callback(client, OnProcess, c.get());
  jack_set_buffer_size_callback(client, OnBufferSize, c.get());
  jack_set_sample_rate_callback(client, OnSampleRate, c.get());
  jack_set_xrun_callback(client, OnXrun, c.get());
  jack_on_info_shutdown(client, OnShutdown, c.get());
  return c;
}

JackClient::~JackClient() {
  // The client closes before the descriptor, since its callbacks write to it.
  Close();
  if (wake_fd_ >= 0) close(wake_fd_);
}

heddle::Error JackClient::RegisterPorts(bool mono_input) {
  const auto audio = [&](const char* port, unsigned long flags) -> heddle::Error {
    jack_port_t* p = jack_port_register(client_, port, JACK_DEFAULT_AUDIO_TYPE, flags, 0);
    if (!p) return Errorf("the JACK server refused the port %q", port);
    (flags & JackPortIsInput ? inputs_ : outputs_).push_back(p);
    return {};
  };
  // The order of registration is the channel order that Process and ConnectPorts index by: left,
  // then right.
  for (const char* port : mono_input ? std::vector{"in"} : std::vector{"in_l", "in_r"})
    if (heddle::Error err = audio(port, JackPortIsInput)) return err;
  for (const char* port : {"out_l", "out_r"})
    if (heddle::Error err = audio(port, JackPortIsOutput)) return err;
  midi_in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  if (!midi_in_) return Errorf("the JACK server refused the port \"midi_in\"");
  return {};
}

std::string JackClient::Name() const {
  return jack_get_client_name(client_);
}
double JackClient::SampleRate() const {
  return sample_rate_.load();
}
uint32_t JackClient::BufferSize() const {
  return buffer_size_.load();
}

heddle::Error JackClient::Activate(Player& player) {
  // Set before activation, because the process callback may run before jack_activate returns and
  // uses player_ unchecked.
  player_ = &player;
  if (jack_activate(client_) != 0) return Errorf("the JACK server did not start the client");
  return {};
}

// Call it after Activate, as JACK connects ports of active clients only. Ports named by --input or
// --output replace what --connect would pick for that side; the other side still follows
// --connect.
heddle::Error JackClient::Connect(const Options& o) {
  std::vector<std::string> sources = o.inputs, sinks = o.outputs;
  if (o.connect && sources.empty()) {
    // Directions are as JACK sees them: a capture port is an output, since it delivers audio to
    // clients.
    sources = PhysicalPorts(client_, JackPortIsOutput);
    // ConnectPorts refuses more ports than ours, so a device with 8 capture ports is cut to 2, or
    // to 1 with --mono-input. No physical port at all leaves the list empty, which connects
    // nothing and is no error.
    sources.resize(std::min(sources.size(), inputs_.size()));
  }
  if (o.connect && sinks.empty()) {
    sinks = PhysicalPorts(client_, JackPortIsInput);
    sinks.resize(std::min(sinks.size(), outputs_.size()));
  }
  if (heddle::Error err =
          ConnectPorts(inputs_, sources, o.inputs.empty() ? "--connect" : "--input"))
    return err;
  return ConnectPorts(outputs_, sinks, o.outputs.empty() ? "--connect" : "--output");
}

// One port of theirs takes every port of ours; otherwise the k-th takes the k-th. Ours are the
// inputs, fed by theirs, or the outputs, feeding theirs.
heddle::Error JackClient::ConnectPorts(const std::vector<jack_port_t*>& ours,
                                       const std::vector<std::string>& theirs,
                                       std::string_view option) {
  // The side is told by address, so callers must pass the member inputs_ or outputs_ itself, not a
  // copy.
  const bool inputs = &ours == &inputs_;
  if (theirs.size() > ours.size())
    return Errorf("%s was given %d times, but there are only the %s %s", option, theirs.size(),
                  inputs ? "inputs" : "outputs", Listed(ours));
  for (size_t i = 0; i < ours.size() && !theirs.empty(); ++i) {
    // The index stays in range because each side has at most two ports: after the check above,
    // theirs holds one name or as many as ours. With one name and two inputs, both take index 0.
    const std::string& other = theirs[theirs.size() == 1 ? 0 : i];
    if (!jack_port_by_name(client_, other.c_str()))
      return Errorf("%s %s: there is no JACK port of that name (jack_lsp lists them)", option,
                    other);
    const char* own = jack_port_name(ours[i]);
    // jack_connect takes the source first, so the order of the two names depends on the side.
    const int r = inputs ? jack_connect(client_, other.c_str(), own)
                         : jack_connect(client_, own, other.c_str());
    // EEXIST means the two are already connected, which is what was asked for.
    if (r != 0 && r != EEXIST)
      return Errorf("%s %s: the JACK server would not connect it with %s", option, other, own);
  }
  return {};
}

void JackClient::Close() {
  // The destructor calls Close again after an explicit call; the null client makes that a no-op.
  if (!client_) return;
  // After the server's end, libjack 1.9.21 may deadlock in jack_client_close; the process
  // is about to end, which frees what the client holds.
  if (!gone_.load()) jack_client_close(client_);
  client_ = nullptr;
  // Cleared after the client is closed, because until then a period may still be using the player.
  player_ = nullptr;
}

ServerNews JackClient::TakeNews() {
  uint64_t count = 0;
  // Emptied before the atomics are read, while the callbacks store first and wake second. News
  // that arrives in between is therefore either in this result or leaves the descriptor readable.
  while (read(wake_fd_, &count, sizeof count) > 0) {
  }
  return {gone_.load(), xruns_.load(), double(sample_rate_.load()), buffer_size_.load()};
}

void JackClient::Wake() const {
  const uint64_t one = 1;
  // Full only after 2^64 - 1 unread wakes; nothing more to say then.
  (void)!write(wake_fd_, &one, sizeof one);
}

void JackClient::Process(jack_nframes_t frames) {
  Period period;
  period.frames = frames;
  for (size_t c = 0; c < 2; ++c) {
    // With a mono input the size is 1, so both channels take index 0 and share one buffer; with
    // two inputs, c % 2 is c.
    period.in[c] = static_cast<float*>(jack_port_get_buffer(inputs_[c % inputs_.size()], frames));
    period.out[c] = static_cast<float*>(jack_port_get_buffer(outputs_[c], frames));
  }
  void* midi = jack_port_get_buffer(midi_in_, frames);
  const uint32_t events = jack_midi_get_event_count(midi);
  size_t kept = 0;
  for (uint32_t i = 0; i < events && kept < midi_.size(); ++i) {
    jack_midi_event_t e;
    // One-byte messages such as clock and longer ones such as system exclusive are skipped and use
    // no slot in midi_. A two-byte message, such as Program Change, gets 0 as its second data
    // byte.
    if (jack_midi_event_get(&e, midi, i) != 0 || e.size < 2 || e.size > 3) continue;
    midi_[kept++] = {e.time, e.buffer[0], e.buffer[1], e.size > 2 ? e.buffer[2] : uint8_t(0)};
  }
  // The span points into midi_, which the next period overwrites, so the player must not keep it.
  period.midi = {midi_.data(), kept};
  player_->Process(period);
}

int JackClient::OnProcess(jack_nframes_t frames, void* self) {
  static_cast<JackClient*>(self)->Process(frames);
  return 0;
}

// The settings are the main thread's to apply; the player plays silence meanwhile.
int JackClient::OnBufferSize(jack_nframes_t frames, void* self) {
  auto* c = static_cast<JackClient*>(self);
  c->buffer_size_.store(frames);
  c->Wake();
  return 0;
}

int JackClient::OnSampleRate(jack_nframes_t rate, void* self) {
  auto* c = static_cast<JackClient*>(self);
  c->sample_rate_.store(rate);
  c->Wake();
  return 0;
}

int JackClient::OnXrun(void* self) {
  auto* c = static_cast<JackClient*>(self);
  c->xruns_.fetch_add(1);
  c->Wake();
  return 0;
}

void JackClient::OnShutdown(jack_status_t, const char*, void* self) {
  auto* c = static_cast<JackClient*>(self);
  // Close reads this flag to decide whether it may still call into libjack for the client.
  c->gone_.store(true);
  c->Wake();
}

}  // namespace standalone
