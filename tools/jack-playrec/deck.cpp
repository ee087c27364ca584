/*
 * Control calls and JACK's callbacks meet here through atomics. The constructor opens the clients,
 * registers ports and allocates the recording; Start activates them, Serve is polled, and Stop
 * closes them. Play decides in which period the input starts and publishes its period count;
 * Record derives from both what to store, and publishes its progress and the end.
 */
#include "deck.h"

#include <jack/midiport.h>

#include <algorithm>
#include <stdexcept>

namespace playrec {

namespace {

jack_client_t* OpenClient(const char* name) {
  jack_status_t status{};
  jack_client_t* c =
      jack_client_open(name, jack_options_t(JackNoStartServer | JackUseExactName), &status);
  if (!c)
    throw std::runtime_error(std::string("cannot open the JACK client \"") + name +
                             "\" (is a server running, and is the name free?)");
  return c;
}

jack_port_t* Register(jack_client_t* c, const std::string& name, const char* type,
                      unsigned long flags) {
  jack_port_t* p = jack_port_register(c, name.c_str(), type, flags, 0);
  if (!p) throw std::runtime_error("cannot register the port " + name);
  return p;
}

}  // namespace

// Only a reference to the input is kept, so it must outlive the Deck.
Deck::Deck(const Take& input, std::vector<MidiMessage> midi)
    : input_(input), midi_(std::move(midi)) {
  // Play walks the messages once, front to back, so they must be in frame order; the stable sort
  // keeps messages on the same frame in the order given.
  std::stable_sort(midi_.begin(), midi_.end(),
                   [](const MidiMessage& a, const MidiMessage& b) { return a.frame < b.frame; });
  play_ = OpenClient("play");
  rec_ = OpenClient("rec");
  for (int c = 0; c < input.channels; ++c)
    outs_.push_back(
        Register(play_, "out_" + std::to_string(c + 1), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput));
  if (!midi_.empty())
    midi_out_ = Register(play_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
  for (int c = 0; c < 2; ++c)
    ins_.push_back(
        Register(rec_, "in_" + std::to_string(c + 1), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput));
  period_ = jack_get_buffer_size(play_);
  recording_.channels = 2;
  // Allocated at full size so that Record only writes in place. A period of 256 and 1000 input
  // frames give 1256 frames, or 2512 samples.
  recording_.samples.assign(size_t(period_ + input.Frames()) * 2, 0.0f);
  jack_set_process_callback(play_, OnPlay, this);
  jack_set_process_callback(rec_, OnRecord, this);
  jack_set_freewheel_callback(play_, OnFreewheel, this);
}

Deck::~Deck() {
  Stop();
}

void Deck::Start(bool freewheel) {
  freewheel_ = freewheel;
  if (jack_activate(play_) != 0 || jack_activate(rec_) != 0)
    throw std::runtime_error("the JACK server did not start the clients");
}

void Deck::Serve() {
  if (!freewheel_ || freewheel_asked_ || !connected_.load()) return;
  if (jack_set_freewheel(play_, 1) != 0)
    throw std::runtime_error("the JACK server refused freewheel mode");
  freewheel_asked_ = true;
}

void Deck::Stop() {
  // Freewheel mode is ended while the client that asked for it is still open. Cleared flags and
  // pointers let the destructor repeat Stop harmlessly.
  if (freewheel_asked_ && play_) jack_set_freewheel(play_, 0);
  freewheel_asked_ = false;
  for (jack_client_t** c : {&play_, &rec_})
    if (*c) {
      jack_client_close(*c);
      *c = nullptr;
    }
}

std::string Deck::Waiting() const {
  if (!connected_.load()) return "for every port to be connected";
  if (freewheel_ && !freewheeling_.load()) return "for the server to freewheel";
  return "for the recording, " + std::to_string(recorded_.load()) + " frames in";
}

bool Deck::AllConnected() const {
  // A null port counts as connected, so a run without MIDI does not wait for midi_out_.
  const auto connected = [](jack_port_t* p) { return !p || jack_port_connected(p) > 0; };
  return std::all_of(outs_.begin(), outs_.end(), connected) &&
         std::all_of(ins_.begin(), ins_.end(), connected) && connected(midi_out_);
}

int Deck::OnPlay(jack_nframes_t frames, void* self) {
  static_cast<Deck*>(self)->Play(frames);
  return 0;
}

int Deck::OnRecord(jack_nframes_t frames, void* self) {
  static_cast<Deck*>(self)->Record(frames);
  return 0;
}

// The server stops its real-time periods before it tells the clients.
void Deck::OnFreewheel(int starting, void* self) {
  static_cast<Deck*>(self)->freewheeling_.store(starting != 0);
}

void Deck::Play(jack_nframes_t frames) {
  const int64_t period = played_.load();
  if (start_.load() < 0 && AllConnected()) {
    connected_.store(true);
    // The input starts in the next period, leaving this one silent as the lead-in: if period 10
    // finds everything ready, start_ becomes 11 and Record begins with period 10.
    if (!freewheel_ || freewheeling_.load()) start_.store(period + 1);
  }
  const int64_t start = start_.load();
  // The input frame this period begins at, or -1 before the start. With start 11 and 256 frames,
  // period 13 begins at 512.
  const int64_t first = start >= 0 && period >= start ? (period - start) * frames : -1;
  void* midi = midi_out_ ? jack_port_get_buffer(midi_out_, frames) : nullptr;
  // JACK keeps a MIDI buffer's old events until it is cleared, so this happens in silent periods
  // too.
  if (midi) jack_midi_clear_buffer(midi);
  for (size_t c = 0; c < outs_.size(); ++c) {
    auto* out = static_cast<float*>(jack_port_get_buffer(outs_[c], frames));
    for (jack_nframes_t i = 0; i < frames; ++i) {
      const int64_t f = first + i;
      out[i] = first >= 0 && f < input_.Frames()
                   ? input_.samples[size_t(f) * size_t(input_.channels) + c]
                   : 0.0f;
    }
  }
  // next_midi_ carries over between periods. A message at frame 600 in the period beginning at 512
  // is written at offset 88.
  for (;
       midi && first >= 0 && next_midi_ < midi_.size() && midi_[next_midi_].frame < first + frames;
       ++next_midi_) {
    const MidiMessage& m = midi_[next_midi_];
    jack_midi_event_write(midi, jack_nframes_t(std::max<int64_t>(m.frame - first, 0)),
                          m.bytes.data(), m.bytes.size());
  }
  // Stored last, so that a recorder seeing the new count also sees a start_ set in this period.
  played_.store(period + 1);
}

void Deck::Record(jack_nframes_t frames) {
  // The player has already counted this period, hence the minus one.
  const int64_t period = played_.load() - 1;
  const int64_t start = start_.load();
  if (start < 0 || period < start - 1 || done_.load()) return;
  const int64_t total = recording_.Frames();
  const int64_t at = recorded_.load();
  // Cuts the last period to what is left: of 1256 frames, the fifth period of 256 stores 232.
  const int64_t n = std::min<int64_t>(frames, total - at);
  for (size_t c = 0; c < 2; ++c) {
    const auto* in = static_cast<const float*>(jack_port_get_buffer(ins_[c], frames));
    for (int64_t i = 0; i < n; ++i) recording_.samples[size_t(at + i) * 2 + c] = in[i];
  }
  recorded_.store(at + n);
  // Set after the samples are written, so whoever sees done_ can read the whole recording; later
  // periods then return early.
  if (at + n == total) done_.store(true);
}

}  // namespace playrec
