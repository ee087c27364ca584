// The tremolo's sound, driven as every format drives it: through a heddle::Instance.
#include "tremolo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "heddle/param/registry.h"
#include "heddle/plugin/instance.h"

namespace {

constexpr double kRate = 48000;

class NoSink final : public heddle::BlockSink {
 public:
  void ParameterChange(const heddle::process::ParameterChange&) override {}
  void OutputNote(int32_t, const heddle::midi::Event&) override {}
};

struct Tremolo : ::testing::Test {
  void SetUp() override {
    instance = heddle::Instance::Create(std::make_unique<tremolo::Tremolo>()).value();
    ASSERT_FALSE(instance->Initialize());
    ASSERT_FALSE(instance->SetupProcessing(kRate, 16384));
    ASSERT_FALSE(instance->SetActive(true));
    ASSERT_FALSE(instance->SetProcessing(true));
  }
  heddle::param::Parameter& Param(tremolo::Param id) { return *instance->FindParameter(id); }
  // Plain values, as a host sends them with a block.
  void Set(tremolo::Param id, double plain) { pending.push_back({id, Param(id).Normalize(plain)}); }
  // One block of the given input; its transport, when given, as the host's.
  void Run(const std::vector<float>& left, const std::vector<float>& right,
           const heddle::process::TransportInfo* transport = nullptr) {
    const auto n = static_cast<int32_t>(left.size());
    out = {std::vector<float>(left.size()), std::vector<float>(left.size())};
    const float* in[2] = {left.data(), right.data()};
    float* outs[2] = {out[0].data(), out[1].data()};
    instance->BeginBlock(n);
    if (transport) instance->Transport() = *transport;
    instance->MapAudioBus(heddle::bus::kInput, 0, 2, const_cast<float* const*>(in));
    instance->MapAudioBus(heddle::bus::kOutput, 0, 2, outs);
    for (const auto& [id, value] : pending) instance->AddParameterChange(id, value, 0);
    pending.clear();
    NoSink sink;
    instance->RunBlock(sink);
  }

  std::shared_ptr<heddle::Instance> instance;
  std::vector<std::pair<uint32_t, double>> pending;
  std::array<std::vector<float>, 2> out;
};

TEST_F(Tremolo, WithoutDepthTheSoundPassesUntouched) {
  Set(tremolo::kDepth, 0);
  std::vector<float> left(4096), right(4096);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] = std::sin(0.01f * float(i));
    right[i] = std::cos(0.02f * float(i));
  }
  Run(left, right);
  EXPECT_EQ(out[0], left);
  EXPECT_EQ(out[1], right);
}

// At 10 Hz a cycle is 4800 frames: the square wave at full depth lets the first half through and
// silences the second, with a glide of about a millisecond at each edge.
TEST_F(Tremolo, ASquareAtFullDepthGatesEachHalfCycle) {
  Set(tremolo::kRate, 10);
  Set(tremolo::kDepth, 100);
  Set(tremolo::kShape, 2);
  const std::vector<float> ones(4800, 1.0f);
  Run(ones, ones);
  for (size_t i = 0; i < 2400 - 1; ++i) ASSERT_NEAR(out[0][i], 1, 1e-6) << i;
  for (size_t i = 2400 + 960; i < 4800; ++i) ASSERT_LT(out[0][i], 1e-6) << i;
  EXPECT_EQ(out[0], out[1]) << "both channels share the gain";
  EXPECT_LT(Param(tremolo::kGain).GetPlain(), 1e-4) << "the meter shows the gain at the end";
}

TEST_F(Tremolo, SpreadDelaysTheRightChannelAndIsTheTail) {
  Set(tremolo::kDepth, 0);
  Set(tremolo::kSpread, 10);
  std::vector<float> left(1000), right(1000);
  left[0] = right[0] = 1;
  Run(left, right);
  EXPECT_EQ(out[0], left);
  // 10 ms at 48 kHz.
  for (size_t i = 0; i < right.size(); ++i) ASSERT_EQ(out[1][i], i == 480 ? 1 : 0) << i;
  EXPECT_EQ(instance->GetProcessor().GetTailSamples(), 480);
}

// Locked to the tempo, one quarter note a cycle: the song's position sets the phase, so half a
// quarter note in, the square wave is in its silent half; at 120 a minute that half lasts a
// quarter of a second.
TEST_F(Tremolo, WithSyncTheSongsPositionAndTempoSetThePhase) {
  Set(tremolo::kDepth, 100);
  Set(tremolo::kShape, 2);
  Set(tremolo::kSync, 1);
  Set(tremolo::kBeats, 2);
  heddle::process::TransportInfo song;
  song.is_playing = song.has_tempo = song.has_musical_time = true;
  song.tempo = 120;
  song.project_time_music = 0.5;
  const std::vector<float> ones(24000, 1.0f);
  Run(ones, ones, &song);
  for (size_t i = 960; i < 12000; ++i) ASSERT_LT(out[0][i], 1e-6) << i;
  // Rising, the glide settles within a few float32 steps of 1.
  for (size_t i = 12000 + 960; i < 24000; ++i) ASSERT_NEAR(out[0][i], 1, 1e-5) << i;
  song.project_time_music = 0;
  Run(ones, ones, &song);
  EXPECT_NEAR(out[0][5000], 1, 1e-5) << "the position moved back: sound again";
}

}  // namespace
