#include "formats/lv2/transport.h"

#include <lv2/atom/util.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>

namespace lv2::wrapper {

TransportFollower::TransportFollower(const HostFeatures& host)
    : u_{host.Map(LV2_ATOM__Object),   host.Map(LV2_ATOM__Blank),
         host.Map(LV2_TIME__Position), host.Map(LV2_TIME__frame),
         host.Map(LV2_TIME__speed),    host.Map(LV2_TIME__beatsPerMinute),
         host.Map(LV2_TIME__bar),      host.Map(LV2_TIME__barBeat),
         host.Map(LV2_TIME__beat),     host.Map(LV2_TIME__beatsPerBar),
         host.Map(LV2_TIME__beatUnit), host.Map(LV2_ATOM__Double),
         host.Map(LV2_ATOM__Float),    host.Map(LV2_ATOM__Long),
         host.Map(LV2_ATOM__Int)},
      mapped_(u_.position != 0) {}

bool TransportFollower::Number(const LV2_Atom* atom, double& out) const {
  if (!atom) return false;
  const void* body = LV2_ATOM_BODY_CONST(atom);
  if (atom->type == u_.double_type && atom->size >= sizeof(double))
    out = *static_cast<const double*>(body);
  else if (atom->type == u_.float_type && atom->size >= sizeof(float))
    out = *static_cast<const float*>(body);
  else if (atom->type == u_.long_type && atom->size >= sizeof(int64_t))
    out = static_cast<double>(*static_cast<const int64_t*>(body));
  else if (atom->type == u_.int_type && atom->size >= sizeof(int32_t))
    out = *static_cast<const int32_t*>(body);
  else
    return false;
  return std::isfinite(out);
}

double TransportFollower::BeatsPerFrame(double sample_rate) const {
  return has_bpm_ && sample_rate > 0 ? speed_ * bpm_ / 60 / sample_rate : 0;
}

void TransportFollower::Read(const LV2_Atom_Object& position, int64_t at, double sample_rate) {
  const LV2_Atom *frame = nullptr, *speed = nullptr, *bpm = nullptr, *bar = nullptr,
                 *bar_beat = nullptr, *beat = nullptr, *per_bar = nullptr, *unit = nullptr;
  lv2_atom_object_get(&position, u_.frame, &frame, u_.speed, &speed, u_.bpm, &bpm, u_.bar, &bar,
                      u_.bar_beat, &bar_beat, u_.beat, &beat, u_.beats_per_bar, &per_bar,
                      u_.beat_unit, &unit, 0);
  double v = 0;
  if (Number(speed, v)) speed_ = v;
  if (Number(bpm, v) && v > 0) {
    bpm_ = v;
    has_bpm_ = true;
  }
  double b = 0, u = 0;
  if (Number(per_bar, b) && Number(unit, u) && b > 0 && u > 0) {
    beats_per_bar_ = b;
    beat_unit_ = u;
    has_meter_ = true;
  }
  double whole_bars = 0;
  if (Number(bar, whole_bars) && Number(bar_beat, v) && has_meter_) {
    beat_ = whole_bars * beats_per_bar_ + v;
    has_beat_ = true;
  } else if (Number(beat, v)) {
    beat_ = v;
    has_beat_ = true;
  }
  if (Number(frame, v)) {
    frame_ = static_cast<int64_t>(v);
    has_frame_ = true;
  }
  // The event holds the position at its own frame; the run starts that much earlier.
  beat_ -= static_cast<double>(at) * BeatsPerFrame(sample_rate);
  frame_ -= static_cast<int64_t>(std::llround(static_cast<double>(at) * speed_));
}

void TransportFollower::Take(const LV2_Atom_Sequence* events, uint32_t frames, double sample_rate,
                             heddle::process::TransportInfo& t) {
  if (mapped_ && events) {
    LV2_ATOM_SEQUENCE_FOREACH(events, ev) {
      const LV2_Atom& atom = ev->body;
      if (atom.type != u_.object && atom.type != u_.blank) continue;
      const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
      if (object.body.otype == u_.position)
        Read(object, std::clamp<int64_t>(ev->time.frames, 0, frames), sample_rate);
    }
  }
  t.is_playing = speed_ != 0;
  t.project_time_samples = frame_;
  if ((t.has_tempo = has_bpm_)) t.tempo = bpm_;
  if ((t.has_time_signature = has_meter_)) {
    t.time_sig_numerator = static_cast<int32_t>(beats_per_bar_);
    t.time_sig_denominator = static_cast<int32_t>(beat_unit_);
  }
  // The framework counts in quarter notes, the host in its beat unit.
  const double quarters = has_meter_ ? 4 / beat_unit_ : 1;
  if ((t.has_musical_time = has_beat_)) t.project_time_music = beat_ * quarters;
  if ((t.has_bar_position = has_beat_ && has_meter_))
    t.bar_position_music = std::floor(beat_ / beats_per_bar_) * beats_per_bar_ * quarters;
}

void TransportFollower::Advance(uint32_t frames, double sample_rate) {
  beat_ += static_cast<double>(frames) * BeatsPerFrame(sample_rate);
  frame_ += static_cast<int64_t>(std::llround(static_cast<double>(frames) * speed_));
}

}  // namespace lv2::wrapper
