// Two JACK clients that play one file and record another in step: "play" sends the input's
// channels (and MIDI messages at their frames) and "rec" records two channels. Each period
// goes through whatever is connected between them, so "rec" hears in a period what "play" sent
// in the same period.
//
// The recording starts one period before the input: that period holds what the clients in
// between made on their own, which lines the recording up with a render of theirs. It starts
// once every port of both clients is connected and, in freewheel mode, once the server
// freewheels: only there does every client run every period whatever the load. The server
// goes into freewheel mode only after the connections, as a client it started meanwhile
// would stall its first periods.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace playrec {

struct MidiMessage {
  int64_t frame = 0;  // from the input's first frame
  std::vector<uint8_t> bytes;
};

struct Take {
  int channels = 0;
  std::vector<float> samples;  // interleaved
  int64_t Frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

class Deck {
 public:
  // Throws std::runtime_error with a message for the user.
  Deck(const Take& input, std::vector<MidiMessage> midi);
  ~Deck();
  Deck(const Deck&) = delete;
  Deck& operator=(const Deck&) = delete;

  // Activates the clients; the recording waits for the connections.
  void Start(bool freewheel);
  // Call until Done: puts the server into freewheel mode once everything is connected.
  void Serve();
  bool Done() const { return done_.load(); }
  // Where a recording that does not finish waits, for the user.
  std::string Waiting() const;
  uint32_t Period() const { return period_; }
  // Two channels: one period before the input, then as long as the input.
  const Take& Recording() const { return recording_; }
  void Stop();

 private:
  static int OnPlay(jack_nframes_t frames, void* self);
  static int OnRecord(jack_nframes_t frames, void* self);
  static void OnFreewheel(int starting, void* self);
  bool AllConnected() const;
  void Play(jack_nframes_t frames);
  void Record(jack_nframes_t frames);

  const Take& input_;
  std::vector<MidiMessage> midi_;  // by frame
  jack_client_t* play_ = nullptr;
  jack_client_t* rec_ = nullptr;
  std::vector<jack_port_t*> outs_, ins_;
  jack_port_t* midi_out_ = nullptr;
  uint32_t period_ = 0;
  bool freewheel_ = false;  // wanted
  bool freewheel_asked_ = false;
  std::atomic<bool> connected_{false};
  std::atomic<bool> freewheeling_{false};

  // The player counts its periods; the recorder, which runs after it in the same period,
  // reads the count.
  std::atomic<int64_t> played_{0};
  std::atomic<int64_t> start_{-1};  // the period the input starts in
  size_t next_midi_ = 0;
  Take recording_;
  std::atomic<int64_t> recorded_{0};  // frames
  std::atomic<bool> done_{false};
};

}  // namespace playrec
