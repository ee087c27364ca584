/*
 * Builds the random block that one process call receives. Make settles the length first, because
 * the steps after it use it; LayOut then clears data_ and sets the pointers that FillInput writes
 * through, and AttachLists and MoveTransport add the optional parts last. The audio memory and the
 * lists belong to the object and are reused, so a block is good only until the next Make.
 */
#include "cli/stress/random_block.h"

#include <algorithm>

namespace cli::stress {
namespace {

// The longest block sent, beyond-the-maximum blocks included.
constexpr int32_t kMaxFrames = 1 << 17;
// The event type whose body is a DataEvent.

// Mostly within the maximum the host set up, sometimes past it.
int32_t BlockLength(Dice& dice, int32_t max) {
  // Six rolls in ten stay within the maximum by drawing from it, and one goes past it. The fixed
  // sizes of the default ignore it, so 1024 may also be too long.
  switch (dice.Below(10)) {
    case 0:
    case 1:
    case 2:
      return dice.Below(std::min(max, 512) + 1);
    case 3:
    case 4:
      return dice.Below(max + 1);
    case 5:
      return max;
    case 6:
      return 0;
    case 7:
      return 1 + dice.Below(7);
    case 8:  // past the maximum the host set up, as some hosts do
      // For a maximum of 512 this gives 513 to 1024.
      return max + 1 + dice.Below(max);
    default:
      return dice.Pick({1, 64, 128, 256, 1024});
  }
}

}  // namespace

// The first half of the audio memory is input, the second output, with kMaxFrames samples per
// channel. kMaxChannels must be at least 3, the widest bus PickLayout makes.
RandomBlock::RandomBlock()
    : audio_(size_t(kMaxFrames) * kMaxChannels * 2),
      changes_(16, 48, hostkit::PointOrder::kAsAdded),
      events_(512),
      out_events_(256) {}

void RandomBlock::Make(Dice& dice, int32_t max_block) {
  // The cap keeps a channel inside its own stretch of memory: a maximum of 100000 could otherwise
  // yield 200000 frames, and a stretch has 131072.
  frames_ = std::min(BlockLength(dice, max_block), kMaxFrames);
  negative_ = dice.Chance(0.01);  // taken as an empty block
  LayOut(dice);
  FillInput(dice);
  FillAutomation(dice);
  FillEvents(dice);
  AttachLists(dice);
  MoveTransport(dice);
}

// Changes that were drawn but not attached never reach the plug-in, so they do not count.
bool RandomBlock::Automated() const {
  return data_.inputParameterChanges && changes_.ParameterCount() > 0;
}

bool RandomBlock::ListsBalanced() const {
  return changes_.Balanced() && events_.Refs().Balanced() && out_events_.Refs().Balanced();
}

// One input and one output bus of the usual stereo shape, then perhaps another layout.
void RandomBlock::LayOut(Dice& dice) {
  float* base = audio_.data();
  // Set anew for each block, since PickLayout may have nulled some pointers in the last one.
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    in_ptrs_[ch] = base + size_t(ch) * kMaxFrames;
    out_ptrs_[ch] = base + size_t(kMaxChannels + ch) * kMaxFrames;
  }
  in_bus_[0] = out_bus_[0] = {};
  in_bus_[0].numChannels = out_bus_[0].numChannels = 2;
  in_bus_[0].channelBuffers32 = in_ptrs_;
  out_bus_[0].channelBuffers32 = out_ptrs_;
  // The second bus shares the first one's channel pointers, so with two buses the plug-in sees the
  // same buffers twice.
  in_bus_[1] = in_bus_[0];
  out_bus_[1] = out_bus_[0];
  // Also drops the list and transport pointers of the last block; what is not attached again stays
  // null.
  data_ = {};
  data_.processMode = dice.Chance(0.9) ? 0 : dice.Pick({1, 2});
  // Only the label changes: the buffers hold 32-bit samples either way.
  data_.symbolicSampleSize = dice.Chance(0.97) ? vst3::kSample32 : vst3::kSample64;
  // A negative count lies between -1 and -1000, while frames_ keeps its length for the fills.
  data_.numSamples = negative_ ? -1 - dice.Below(1000) : frames_;
  data_.numInputs = data_.numOutputs = 1;
  data_.inputs = in_bus_;
  data_.outputs = out_bus_;
  layout_ = "stereo";
  if (dice.Chance(0.25)) PickLayout(dice);
}

void RandomBlock::PickLayout(Dice& dice) {
  switch (dice.Below(7)) {
    case 0:
      in_bus_[0].numChannels = out_bus_[0].numChannels = 1;
      layout_ = "mono";
      break;
    case 1:
      in_bus_[0].numChannels = out_bus_[0].numChannels = 3;
      layout_ = "three channels";
      break;
    case 2:
      // One input and one output channel go missing on opposite sides; FillInput skips null
      // pointers.
      in_ptrs_[1] = nullptr;
      out_ptrs_[0] = nullptr;
      layout_ = "null channel pointers";
      break;
    case 3:
      data_.numInputs = 0;
      data_.inputs = nullptr;
      layout_ = "no input bus";
      break;
    case 4:
      data_.numInputs = data_.numOutputs = 2;
      layout_ = "two buses";
      break;
    case 5:
      if (frames_ == 0) {  // a parameter flush may come without any buffers
        data_.numInputs = data_.numOutputs = 0;
        data_.inputs = data_.outputs = nullptr;
        layout_ = "flush without buses";
      } else {
        data_.numOutputs = 0;
        data_.outputs = nullptr;
        layout_ = "no output bus";
      }
      break;
    default:
      in_bus_[0].numChannels = out_bus_[0].numChannels = 0;
      in_bus_[0].channelBuffers32 = out_bus_[0].channelBuffers32 = nullptr;
      layout_ = "zero-channel buses";
      break;
  }
}

// Input: finite, at most a few times full scale.
void RandomBlock::FillInput(Dice& dice) {
  amplitude_ = dice.Pick({0.0, 1e-6, 0.1, 1.0, 4.0});
  // Shape 0 is noise, 1 a square wave and 2 a constant level. The square holds each sign for 37
  // frames: 0 to 36 are negative, 37 to 73 positive.
  const int shape = dice.Below(3);
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    if (in_ptrs_[ch])
      for (int32_t i = 0; i < frames_; ++i)
        in_ptrs_[ch][i] = float(shape == 0   ? amplitude_ * (2 * dice.Unit() - 1)
                                : shape == 1 ? amplitude_ * ((i / 37) % 2 ? 1 : -1)
                                             : amplitude_);
    // Marks the output so that CheckOutput can tell whether a processor that is not processing
    // wrote to it.
    if (out_ptrs_[ch]) std::fill(out_ptrs_[ch], out_ptrs_[ch] + frames_, kUntouched);
  }
}

void RandomBlock::FillAutomation(Dice& dice) {
  // Cleared before the early return, so a block without automation does not repeat the last one's
  // changes.
  changes_.clear();
  if (dice.Chance(0.4)) return;
  static const int32_t kOdd[] = {-1, -100, kIntMin, kIntMax};
  for (int n = dice.Below(dice.Chance(0.1) ? 800 : 12); n > 0; --n) {
    // The range includes frames_ itself, one past the last sample; the next two lines sometimes
    // replace it with an offset further out or a negative one. The points are kept as added, so
    // they may also run backwards in time.
    int32_t offset = dice.Below(frames_ + 1);
    if (dice.Chance(0.1)) offset = frames_ + dice.Below(100);
    if (dice.Chance(0.05)) offset = dice.Pick(kOdd);
    changes_.Add(dice.ParameterId(9), offset, dice.OddNormalized());
  }
}

void RandomBlock::FillEvents(Dice& dice) {
  events_.clear();
  if (dice.Chance(0.6)) return;
  // Static because the event holds only a pointer, which is read after this method has returned.
  // Sizes drawn for it are 0 to 16, never more than the array.
  static const uint8_t kSysex[16] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  for (int n = dice.Below(dice.Chance(0.05) ? 700 : 24); n > 0; --n) {
    vst3::Event e{};
    e.busIndex = dice.Chance(0.9) ? 0 : dice.Pick({1, -1, 7});
    e.sampleOffset = dice.Chance(0.9) ? dice.Below(frames_ + 1) : dice.Pick({-1, kIntMax, frames_});
    e.flags = uint16_t(dice.Bits());
    e.ppqPosition = dice.Unit() * 100;
    // Besides notes: data, poly pressure, a type that does not exist, legacy MIDI CC out.
    e.type = dice.Chance(0.85) ? dice.Pick({vst3::kNoteOnEvent, vst3::kNoteOffEvent})
                               : dice.Pick({vst3::kDataEvent, vst3::kPolyPressureEvent, uint16_t(9),
                                            vst3::kLegacyMidiCcOutEvent});
    // One time in ten the random bits are cut to 16, so channel and pitch may be negative or far
    // beyond the MIDI range.
    const int16_t channel = int16_t(dice.Chance(0.9) ? dice.Below(16) : int32_t(dice.Bits()));
    const int16_t pitch = int16_t(dice.Chance(0.9) ? dice.Below(128) : int32_t(dice.Bits()));
    const float velocity = float(dice.OddNormalized());
    if (e.type == vst3::kNoteOnEvent)
      e.noteOn = {channel, pitch, 0.0f, velocity, dice.Below(1000), dice.Pick({-1, 3, kIntMax})};
    else if (e.type == vst3::kNoteOffEvent)
      e.noteOff = {channel, pitch, velocity, -1, 0.0f};
    else if (e.type == vst3::kDataEvent)
      e.data = {uint32_t(dice.Below(17)), 0, kSysex};
    else
      for (auto& b : e.body) b = uint8_t(dice.Bits());
    events_.AddEvent(&e);
  }
}

void RandomBlock::AttachLists(Dice& dice) {
  if (dice.Chance(0.5)) data_.inputParameterChanges = changes_.Iface();
  if (dice.Chance(0.5)) data_.inputEvents = events_.Iface();
  // Removes what the plug-in sent in an earlier block, even when the list is not attached this
  // time.
  out_events_.clear();
  if (dice.Chance(0.3)) data_.outputEvents = out_events_.Iface();
}

// Mostly a playing transport that follows the blocks, sometimes one that jumps or lies.
void RandomBlock::MoveTransport(Dice& dice) {
  // Without a transport the context pointer stays null and the song position stands still.
  if (!dice.Chance(0.8)) return;
  static const double kTempos[] = {120, 0, -60, kNaN, 1e300, 1e-300, 90.5};
  transport_.state =
      uint32_t(dice.Chance(0.7) ? (vst3::kPlaying | vst3::kTempoValid) : dice.Bits() & 0x3FFFF);
  transport_.tempo = dice.Pick(kTempos);
  transport_.sampleRate = 48000;
  // Advances by this block's length, from 1000 to 1512 for 512 frames. A jump lasts: later blocks
  // go on from where it landed.
  transport_.projectTimeSamples =
      dice.Chance(0.9) ? transport_.projectTimeSamples + frames_ : int64_t(dice.Bits());
  transport_.projectTimeMusic = dice.Chance(0.9) ? dice.Unit() * 1000 : kNaN;
  transport_.continousTimeSamples = int64_t(dice.Bits() >> 1);
  transport_.timeSigNumerator = dice.Pick({4, 0, -3});
  transport_.timeSigDenominator = dice.Pick({4, 0, 8});
  transport_.samplesToNextClock = dice.Pick({0, -1, kIntMax});
  data_.processContext = &transport_;
}

}  // namespace cli::stress
