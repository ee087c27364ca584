// The host's transport state as one block sees it.
#pragma once

#include <cstdint>

namespace heddle::process {

struct TransportInfo {
  bool is_playing = false;
  bool is_recording = false;
  bool is_cycling = false;
  double tempo = 0;
  int32_t time_sig_numerator = 0;
  int32_t time_sig_denominator = 0;
  double project_time_music = 0;
  double bar_position_music = 0;
  double cycle_start_music = 0;
  double cycle_end_music = 0;
  int64_t project_time_samples = 0;
  int64_t continuous_time_samples = 0;
  int32_t samples_to_next_clock = 0;
  // Fields default to 0, so a flag is needed to tell a delivered value from a missing one, as
  // GetSamplesPerBeat does with has_tempo.
  bool has_tempo = false;
  bool has_time_signature = false;
  bool has_musical_time = false;
  bool has_bar_position = false;
  bool has_cycle = false;
  bool has_continuous_time = false;

  // At 120 beats per minute and 48000 Hz this is 60 / 120 * 48000 = 24000. A missing or
  // non-positive tempo gives 0, so callers must check before dividing by it.
  double GetSamplesPerBeat(double sample_rate) const {
    return has_tempo && tempo > 0 ? 60 / tempo * sample_rate : 0;
  }
};

}  // namespace heddle::process
