// The host's transport as an LV2 host tells it: time:Position objects on the plug-in's atom
// input, sent when something changes. Between them the position moves on at the host's speed,
// so every run starts from where the last one ended.
#pragma once

#include <lv2/atom/atom.h>

#include <cstdint>

#include "formats/lv2/host_features.h"
#include "heddle/process/transport.h"

namespace lv2::wrapper {

class TransportFollower {
 public:
  explicit TransportFollower(const HostFeatures& host);

  // The position events of a run of frames, which may be null; fills t with the state at the
  // run's start.
  void Take(const LV2_Atom_Sequence* events, uint32_t frames, double sample_rate,
            heddle::process::TransportInfo& t);
  // The run of frames is over.
  void Advance(uint32_t frames, double sample_rate);

 private:
  // Mapped once: the host's map need not be safe on the audio thread.
  struct Urids {
    LV2_URID object, blank, position, frame, speed, bpm, bar, bar_beat, beat, beats_per_bar,
        beat_unit, double_type, float_type, long_type, int_type;
  };
  void Read(const LV2_Atom_Object& position, int64_t at, double sample_rate);
  // A number of any of the atom's numeric types; false for another atom or none.
  bool Number(const LV2_Atom* atom, double& out) const;
  // Host beats per frame at the current speed; 0 without a tempo.
  double BeatsPerFrame(double sample_rate) const;

  Urids u_;
  bool mapped_ = false;
  double speed_ = 0;
  int64_t frame_ = 0;
  double bpm_ = 0;
  double beat_ = 0;  // in the host's beat unit, from the song's start
  double beats_per_bar_ = 0, beat_unit_ = 0;
  bool has_frame_ = false, has_bpm_ = false, has_beat_ = false, has_meter_ = false;
};

}  // namespace lv2::wrapper
