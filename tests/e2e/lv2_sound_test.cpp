// The LV2 edition against the VST 3 edition, both loaded from their built bundles: the same
// blocks and the same settings give the same samples, bit for bit, and a restored state sounds
// exactly as the instance it was saved from.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "e2e/lv2_host.h"
#include "hostkit/guitar_signal.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/skip.h"

namespace {

using lv2test::kControls;

constexpr double kRate = 48000;
constexpr int32_t kMaxBlock = 8192;
// The program-change parameter of two programs: normalized 0 and 1 select them.
constexpr uint32_t kProgramParameter = 8;

// One host block: its length and the control values the host sets before it.
struct Block {
  uint32_t frames;
  std::map<uint32_t, float> set;
};

const std::vector<float>& Guitar() {
  static const std::vector<float> kGuitar = hostkit::GuitarSignal(2.5, kRate);
  return kGuitar;
}

// The right channel plays the guitar a little later, so that stereo differs from mono.
float In(size_t frame, int channel) {
  const std::vector<float>& g = Guitar();
  return g[(frame + static_cast<size_t>(channel) * 331) % g.size()];
}

// The LV2 instance's output, left and right interleaved.
std::vector<float> RenderLv2(lv2test::Instance& p, const std::vector<Block>& score) {
  std::vector<float> out;
  size_t frame = 0;
  for (const Block& b : score) {
    for (const auto& [port, value] : b.set) p.controls[port] = value;
    for (uint32_t i = 0; i < b.frames; ++i) {
      p.in_l[i] = In(frame + i, 0);
      p.in_r[i] = In(frame + i, 1);
    }
    p.Run(b.frames);
    for (uint32_t i = 0; i < b.frames; ++i) {
      out.push_back(p.out_l[i]);
      out.push_back(p.out_r[i]);
    }
    frame += b.frames;
  }
  return out;
}

std::vector<float> RenderLv2(const std::vector<Block>& score) {
  lv2test::Instance p(kRate, {});
  p.Activate();
  return RenderLv2(p, score);
}

// The VST 3 edition as a host sends the same settings: a change at offset 0 of the block for
// every control whose value moved, in ID order, with the value the plug-in normalizes; a
// factory program, when given, is selected first. The state blob at the end goes to `state`
// when given.
std::vector<float> RenderVst3(const std::vector<Block>& score,
                              std::vector<uint8_t>* state = nullptr,
                              std::optional<int> program = std::nullopt) {
  auto plugin = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  plugin->Initialize();
  plugin->SetupProcessing(kRate, kMaxBlock);
  plugin->Activate();
  std::vector<float> in_l(kMaxBlock), in_r(kMaxBlock), out_l(kMaxBlock), out_r(kMaxBlock);
  const float* in[2] = {in_l.data(), in_r.data()};
  float* out_ptrs[2] = {out_l.data(), out_r.data()};
  hostkit::ParameterChanges changes(kControls + 1, 1);
  std::vector<float> taken = {0, 0, 0, 0, 0, 100, 0, -75}, out;
  size_t frame = 0;
  for (const Block& b : score) {
    changes.clear();
    if (program && frame == 0) changes.Add(kProgramParameter, 0, *program);
    for (const auto& [id, value] : b.set) {
      if (std::isnan(value) || value == taken[id]) continue;
      taken[id] = value;
      changes.Add(id, 0, plugin->PlainToNormalized(id, value));
    }
    for (uint32_t i = 0; i < b.frames; ++i) {
      in_l[i] = In(frame + i, 0);
      in_r[i] = In(frame + i, 1);
    }
    EXPECT_EQ(plugin->Process(in, out_ptrs, int32_t(b.frames), &changes), vst3::kResultOk);
    for (uint32_t i = 0; i < b.frames; ++i) {
      out.push_back(out_l[i]);
      out.push_back(out_r[i]);
    }
    frame += b.frames;
  }
  if (state) *state = plugin->GetState();
  plugin->Close();
  return out;
}

// Index of the first sample that differs, if any.
std::optional<size_t> FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return std::min(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return i;
  return std::nullopt;
}

double Energy(const std::vector<float>& v) {
  double e = 0;
  for (float s : v) e += double(s) * s;
  return e;
}

// Settings moving between blocks of odd lengths: every model, mono and stereo, soft and hard
// drive (the trim history), a NaN that must change nothing, values beyond the ranges that
// clamp, and an empty block that only carries changes.
std::vector<Block> MovingScore(uint32_t block) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Block> score = {
      {block, {{1, -30}, {3, -6}}},
      {block, {{0, 1}, {4, 1}}},
      {0, {{3, 2}}},
      {block, {{0, 2}, {1, nan}, {5, 800}}},
      {block, {{0, 3}, {1, 55}, {2, 40}, {4, 0}}},
      {block, {{0, 4}, {6, 60}, {7, -40}}},
      {block, {{0, 5}, {1, 500}, {4, 1}}},
      {block, {{0, 6}, {1, -1e9f}, {3, -25}}},
      {block, {{0, 0}, {5, 2}}},
  };
  // Long enough for the cabinets' combs and the guitar's strums.
  for (int i = 0; i < 3; ++i) score.push_back({block * 7 + 13, {}});
  return score;
}

class Lv2Sound : public testing::Test {
 protected:
  void SetUp() override {
    if (!hostkit::FindTestBundle())
      TARNEL_SKIP_MISSING() << "TARNEL_BUNDLE does not name a built bundle";
    ASSERT_NE(lv2test::Descriptor(), nullptr) << "the LV2 bundle is not built";
  }
};

TEST_F(Lv2Sound, EveryBlockSizeSoundsBitForBitAsTheVst3Edition) {
  for (const uint32_t block : {1u, 64u, 257u, 1024u}) {
    const std::vector<Block> score = MovingScore(block);
    const std::vector<float> lv2 = RenderLv2(score), vst3 = RenderVst3(score);
    EXPECT_GT(Energy(lv2), 1) << "block " << block << ": the amplifier made sound";
    const auto diff = FirstDifference(lv2, vst3);
    EXPECT_FALSE(diff) << "block " << block << ": first difference at sample " << *diff << ": "
                       << lv2[*diff] << " and " << vst3[*diff];
  }
}

TEST_F(Lv2Sound, TheSavedStateIsTheVst3EditionsStateBlob) {
  lv2test::UridMap map;
  lv2test::Instance p(kRate, {map.Feature()});
  p.Activate();
  const std::vector<Block> score = MovingScore(64);
  RenderLv2(p, score);
  lv2test::Properties state;
  ASSERT_EQ(p.Save(state), LV2_STATE_SUCCESS);
  std::vector<uint8_t> vst3_state;
  RenderVst3(score, &vst3_state);
  EXPECT_EQ(state[map.Map(lv2test::kStateKey)].bytes, vst3_state);
}

// A trim history: Output first, then Model and Drive (flags 9), which a replay of the same
// values in port order would not give (flags 11). Blocks of `frames` frames.
std::vector<Block> History(uint32_t frames = 256) {
  return {{frames, {{3, -3}}}, {frames, {{0, 3}, {1, -30}}}, {frames, {{7, -40}}}};
}
const std::vector<Block> kAfterwards = {{512, {}}, {512, {}}, {4096, {}}};

// One host's URIDs for saving and restoring.
lv2test::UridMap& HostMap() {
  static lv2test::UridMap map;
  return map;
}

std::vector<float> SavedAndRestored(bool ports_first, lv2test::Properties& state) {
  lv2test::Instance fresh(kRate, {HostMap().Feature()});
  for (const Block& b : History())
    for (const auto& [port, value] : b.set) fresh.controls[port] = value;
  if (ports_first) {
    EXPECT_EQ(fresh.Restore(state), LV2_STATE_SUCCESS);
  }
  fresh.Activate();
  if (!ports_first) {
    EXPECT_EQ(fresh.Restore(state), LV2_STATE_SUCCESS);
  }
  return RenderLv2(fresh, kAfterwards);
}

TEST_F(Lv2Sound, ARestoredStateSoundsAsTheInstanceItWasSavedFrom) {
  lv2test::UridMap& map = HostMap();
  lv2test::Instance original(kRate, {map.Feature()});
  original.Activate();
  RenderLv2(original, History());
  EXPECT_EQ(original.monitors[0], 9.0f);
  lv2test::Properties state;
  ASSERT_EQ(original.Save(state), LV2_STATE_SUCCESS);
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(state.begin()->first, map.Map(lv2test::kStateKey));
  EXPECT_EQ(state.begin()->second.type, map.Map(LV2_ATOM__Chunk));

  // What the original's settings play from a fresh start, as a state knows nothing of the
  // sound still ringing in the cabinet: the same history without audio.
  lv2test::Instance twin(kRate, {});
  twin.Activate();
  RenderLv2(twin, History(0));
  const std::vector<float> expected = RenderLv2(twin, kAfterwards);

  // The host may set the ports before the state or after it; the edits are never replayed.
  for (const bool ports_first : {true, false}) {
    const auto diff = FirstDifference(SavedAndRestored(ports_first, state), expected);
    EXPECT_FALSE(diff) << (ports_first ? "ports first" : "state first")
                       << ": first difference at sample " << *diff;
  }

  lv2test::Instance ports_only(kRate, {});
  for (const Block& b : History())
    for (const auto& [port, value] : b.set) ports_only.controls[port] = value;
  ports_only.Activate();
  const std::vector<float> replayed = RenderLv2(ports_only, kAfterwards);
  EXPECT_EQ(ports_only.monitors[0], 11.0f);
  EXPECT_TRUE(FirstDifference(replayed, expected)) << "the trim history shapes the sound";
}

// A host loading a factory preset sets the ports and restores a state without the property;
// after any edits that sounds as the VST 3 edition's fresh instance selecting the program.
TEST_F(Lv2Sound, AFactoryPresetSoundsAsTheVst3EditionsProgramSelection) {
  const std::array<std::array<float, kControls>, 2> kPrograms = {{
      {0, 0, 0, 0, 0, 100, 0, -75},
      {3, 43.5f, 41, 3.9f, 0, 565, 9, -75},
  }};
  for (int program = 0; program < 2; ++program) {
    lv2test::Instance p(kRate, {HostMap().Feature()});
    p.Activate();
    RenderLv2(p, History(0));
    for (uint32_t c = 0; c < kControls; ++c) p.controls[c] = kPrograms[size_t(program)][c];
    lv2test::Properties ports_only;
    EXPECT_EQ(p.Restore(ports_only), LV2_STATE_SUCCESS);
    const std::vector<float> lv2 = RenderLv2(p, kAfterwards);
    const std::vector<float> vst3 = RenderVst3(kAfterwards, nullptr, program);
    EXPECT_GT(Energy(lv2), 1);
    const auto diff = FirstDifference(lv2, vst3);
    EXPECT_FALSE(diff) << "program " << program << ": first difference at sample " << *diff;
  }
}

}  // namespace
