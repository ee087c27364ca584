// The block path: one clap_process handed to the instance as the VST 3 edition hands its
// process data (transport, channel pointers, parameter changes at their sample offsets, then
// the block), the editor's edits out as events. Nothing here allocates or locks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/clap/plugin.h"
#include "heddle/bus/configuration.h"

namespace clap::wrapper {

namespace {

// No note ports are declared, so the processor's notes have nowhere to go.
class NoSink final : public heddle::BlockSink {
 public:
  void ParameterChange(const heddle::process::ParameterChange&) override {}
  void OutputNote(int32_t, const heddle::midi::Event&) override {}
};

double Beats(clap_beattime t) {
  return double(t) / CLAP_FIXEDPOINT_FACTOR;
}

void FillTransport(heddle::process::TransportInfo& t, const clap_event_transport& c, double rate,
                   int64_t steady_time) {
  const uint32_t f = c.flags;
  t.is_playing = f & CLAP_TRANSPORT_IS_PLAYING;
  t.is_recording = f & CLAP_TRANSPORT_IS_RECORDING;
  t.is_cycling = f & CLAP_TRANSPORT_IS_LOOP_ACTIVE;
  if ((t.has_tempo = f & CLAP_TRANSPORT_HAS_TEMPO)) t.tempo = c.tempo;
  if ((t.has_time_signature = f & CLAP_TRANSPORT_HAS_TIME_SIGNATURE)) {
    t.time_sig_numerator = c.tsig_num;
    t.time_sig_denominator = c.tsig_denom;
  }
  const bool beats = f & CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
  if ((t.has_musical_time = beats)) t.project_time_music = Beats(c.song_pos_beats);
  if ((t.has_bar_position = beats)) t.bar_position_music = Beats(c.bar_start);
  if ((t.has_cycle = beats && t.is_cycling)) {
    t.cycle_start_music = Beats(c.loop_start_beats);
    t.cycle_end_music = Beats(c.loop_end_beats);
  }
  if (f & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE)
    t.project_time_samples =
        std::llround(double(c.song_pos_seconds) / CLAP_FIXEDPOINT_FACTOR * rate);
  if ((t.has_continuous_time = steady_time >= 0)) t.continuous_time_samples = steady_time;
}

// Whether the host's buffers give every bus of a direction its channels, 32-bit.
bool Usable(const clap_audio_buffer* buffers, uint32_t count,
            const std::vector<const heddle::bus::Info*>& buses) {
  if (buses.size() > count || (!buffers && !buses.empty())) return false;
  for (size_t i = 0; i < buses.size(); ++i) {
    const clap_audio_buffer& b = buffers[i];
    if (!b.data32 || b.channel_count != uint32_t(buses[i]->channel_count)) return false;
    for (uint32_t c = 0; c < b.channel_count; ++c)
      if (!b.data32[c]) return false;
  }
  return true;
}

}  // namespace

bool Plugin::AudioUsable(const clap_process& process) const {
  return Usable(process.audio_inputs, process.audio_inputs_count, inputs_) &&
         Usable(process.audio_outputs, process.audio_outputs_count, outputs_);
}

void Plugin::MapAudio(const clap_process& process) {
  for (size_t i = 0; i < inputs_.size(); ++i)
    instance_->MapAudioBus(heddle::bus::kInput, i, inputs_[i]->channel_count,
                           process.audio_inputs[i].data32);
  for (size_t i = 0; i < outputs_.size(); ++i)
    instance_->MapAudioBus(heddle::bus::kOutput, i, outputs_[i]->channel_count,
                           process.audio_outputs[i].data32);
}

// Buffers the host hands wrongly still let the block's parameter events through; the host is
// told that there is no audio.
clap_process_status Plugin::Process(const clap_process& process) {
  if (!active_ || !processing_) return CLAP_PROCESS_ERROR;
  const uint32_t frames = process.frames_count;
  if (frames > max_frames_) return CLAP_PROCESS_ERROR;
  heddle::Instance& in = *instance_;
  const bool audio = AudioUsable(process);
  in.BeginBlock(audio ? int32_t(frames) : 0);
  if (audio) MapAudio(process);
  if (process.transport)
    FillTransport(in.Transport(), *process.transport, sample_rate_, process.steady_time);
  AddParameterEvents(process.in_events, audio ? frames : 0);
  NoSink sink;
  in.RunBlock(sink);
  SendEdits(process.out_events);
  if (!audio) return CLAP_PROCESS_ERROR;
  // Carla hands the first output with its own mask set; every sample here is ours.
  for (size_t i = 0; i < outputs_.size(); ++i) process.audio_outputs[i].constant_mask = 0;
  return CLAP_PROCESS_CONTINUE;
}

void Plugin::Flush(const clap_input_events* in, const clap_output_events* out) {
  instance_->BeginBlock(0);
  AddParameterEvents(in, 0);
  NoSink sink;
  instance_->RunBlock(sink);
  SendEdits(out);
}

void Plugin::AddParameterEvents(const clap_input_events* in, uint32_t frames) {
  const uint32_t count = in && in->size && in->get ? in->size(in) : 0;
  if (count == 0) return;
  for (size_t i = 0; i < params_.Count(); ++i) block_values_[i] = params_.At(i)->GetNormalized();
  for (uint32_t i = 0; i < count; ++i) {
    const clap_event_header* h = in->get(in, i);
    if (!h || h->space_id != CLAP_CORE_EVENT_SPACE_ID || h->type != CLAP_EVENT_PARAM_VALUE ||
        h->size < sizeof(clap_event_param_value))
      continue;
    clap_event_param_value event;
    std::memcpy(&event, h, sizeof event);
    AddParameterValue(event, frames);
  }
}

// Qtractor sends each change twice in one block, with note and port 0: an event whose key and
// channel are -1 is taken as global, and a value that does not move its parameter is no change,
// as in the LV2 edition. Events past the block apply at its end.
void Plugin::AddParameterValue(const clap_event_param_value& event, uint32_t frames) {
  if (event.key != -1 || event.channel != -1 || !std::isfinite(event.value)) return;
  const std::optional<size_t> index = params_.IndexOf(event.param_id);
  if (!index) return;
  const double normalized = params_.At(*index)->Normalize(event.value);
  if (normalized == block_values_[*index]) return;
  block_values_[*index] = normalized;
  instance_->AddParameterChange(event.param_id, normalized,
                                int32_t(std::min(event.header.time, frames)));
}

void Plugin::SendEdits(const clap_output_events* out) {
  if (!out || !out->try_push) return;
  while (const Edit* e = edits_.Front()) {
    bool pushed;
    if (e->kind == Edit::kValue) {
      clap_event_param_value v;
      std::memset(&v, 0, sizeof v);
      v.header = {sizeof v, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE,
                  CLAP_EVENT_IS_LIVE};
      v.param_id = e->id;
      v.note_id = -1;
      v.port_index = v.channel = v.key = -1;
      v.value = e->plain;
      pushed = out->try_push(out, &v.header);
    } else {
      clap_event_param_gesture g;
      std::memset(&g, 0, sizeof g);
      const uint16_t type =
          e->kind == Edit::kBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
      g.header = {sizeof g, 0, CLAP_CORE_EVENT_SPACE_ID, type, CLAP_EVENT_IS_LIVE};
      g.param_id = e->id;
      pushed = out->try_push(out, &g.header);
    }
    // What the host did not take goes with the next block.
    if (!pushed) return;
    edits_.Pop();
  }
}

}  // namespace clap::wrapper
