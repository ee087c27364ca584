/*
 * Feeds JACK periods to the plug-in instance and keeps set-up apart from playing. Start prepares
 * the instance and then clears paused_, after which Process runs blocks on the audio thread; Stop
 * sets paused_ again and waits until that thread is out. Flush belongs after Stop, as it runs
 * blocks on the caller's thread.
 */
#include "formats/standalone/player.h"

#include <algorithm>
#include <thread>

#include "heddle/programs/factory_programs.h"

namespace standalone {

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;

// The results of a block other than audio have nowhere to go.
class NoSink final : public heddle::BlockSink {
 public:
  void ParameterChange(const heddle::process::ParameterChange&) override {}
  void OutputNote(int32_t, const heddle::midi::Event&) override {}
};

void Silence(const Period& period) {
  for (float* out : period.out)
    if (out) std::fill_n(out, period.frames, 0.0f);
}

}  // namespace

Player::Player(heddle::Instance& instance, EditQueue& edits, std::vector<Edit> start_values,
               std::vector<ControllerMapping> controllers)
    : instance_(instance),
      edits_(edits),
      start_values_(std::move(start_values)),
      controllers_(std::move(controllers)) {
  // Without factory programs program_parameter_ stays empty, and Program Change messages are
  // ignored.
  if (const heddle::programs::FactoryPrograms* programs = instance_.Programs()) {
    program_parameter_ = programs->List().parameter_id;
    program_count_ = static_cast<int32_t>(programs->List().names.size());
  }
}

heddle::Error Player::Start(double sample_rate, uint32_t max_frames) {
  Stop();
  if (heddle::Error err = instance_.SetupProcessing(sample_rate, static_cast<int32_t>(max_frames)))
    return err;
  if (heddle::Error err = instance_.SetActive(true)) return err;
  if (heddle::Error err = instance_.SetProcessing(true)) return err;
  running_ = true;
  max_frames_ = max_frames;
  // Cleared last, so the audio thread finds the instance and max_frames_ ready. An error return
  // above leaves it set, and the output stays silent.
  paused_.store(false);
  return {};
}

void Player::Stop() {
  // Stop sets paused_ and then reads busy_, while Process sets busy_ and then reads paused_. With
  // the default sequentially consistent order at least one of them sees the other; a weaker order
  // could let both pass.
  paused_.store(true);
  while (busy_.load()) std::this_thread::yield();
  if (!running_) return;
  running_ = false;
  // Nothing a host could do about a refusal here either; the next set-up starts afresh.
  (void)instance_.SetProcessing(false);
  (void)instance_.SetActive(false);
}

void Player::Process(const Period& period) {
  busy_.store(true);
  // The server may raise the period size before Start has run for it: set up for 256 frames, a
  // period of 512 is silence. max_frames_ is read only once paused_ is seen clear, as Start writes
  // it while paused.
  if (paused_.load() || period.frames > max_frames_) {
    busy_.store(false);
    Silence(period);
    return;
  }
  instance_.BeginBlock(static_cast<int32_t>(period.frames));
  std::array<float*, 2> in = period.in, out = period.out;
  instance_.MapAudioBus(heddle::bus::kInput, 0, 2, in.data());
  instance_.MapAudioBus(heddle::bus::kOutput, 0, 2, out.data());
  AddChanges();
  for (const MidiMessage& m : period.midi) AddMidi(m);
  NoSink sink;
  instance_.RunBlock(sink);
  busy_.store(false);
}

void Player::AddChanges() {
  // started_ outlives Stop and Start, so new settings do not send the start values again over
  // later edits.
  if (!started_) {
    for (const Edit& v : start_values_) instance_.AddParameterChange(v.id, v.value, 0);
    started_ = true;
  }
  // A host hands an editor's edit to the block after it, at the block's start.
  edits_.Drain(kEditsPerPeriod,
               [&](const Edit& e) { instance_.AddParameterChange(e.id, e.value, 0); });
}

void Player::Flush() {
  edits_.Flush();
  // Without a period played yet, one round runs even with no edits queued, to deliver the start
  // values. Each round drains at most kEditsPerPeriod, so a long queue takes several.
  while (!started_ || edits_.Queued()) {
    instance_.BeginBlock(0);
    AddChanges();
    NoSink sink;
    instance_.RunBlock(sink);
    edits_.Flush();
  }
}

// Any channel: a practice amp listens to whatever the pedalboard sends.
void Player::AddMidi(const MidiMessage& m) {
  const int32_t offset = static_cast<int32_t>(m.frame);
  // The low four bits are the channel: 0xB3 and 0xB0 both count as Control Change.
  switch (m.status & 0xF0) {
    case kProgramChange:
      if (program_parameter_ && m.data1 < program_count_) {
        // Programs are spread evenly over 0 to 1: number 3 of 5 gives 3 / 4 = 0.75. A single
        // program gives 0 and avoids dividing by zero.
        const double normalized = program_count_ > 1 ? double(m.data1) / (program_count_ - 1) : 0;
        instance_.AddParameterChange(*program_parameter_, normalized, offset);
      }
      break;
    case kControlChange:
      // The loop goes on after a match, so one controller can move several parameters. Data 127
      // gives exactly 1.
      for (const ControllerMapping& c : controllers_)
        if (c.controller == m.data1)
          instance_.AddParameterChange(c.parameter, m.data2 / 127.0, offset);
      break;
    default:
      break;
  }
}

}  // namespace standalone
