// The host's time positions, as LV2 hosts send them, become the block's transport; between
// positions the song moves on at the host's speed.
#include "formats/lv2/transport.h"

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <vector>

#include "hostkit/lv2_features.h"

namespace {

using heddle::process::TransportInfo;
using lv2::wrapper::TransportFollower;

struct Position {
  uint32_t frame;  // within the run
  double speed, bpm;
  int64_t bar;
  double bar_beat;
  double beats_per_bar, beat_unit;
};

// One run's event sequence, as a host's forge writes it.
class Sequence {
 public:
  explicit Sequence(hostkit::lv2::UridMap& map) : map_(map) {
    lv2_atom_forge_init(&forge_, &urid_map_);
  }
  const LV2_Atom_Sequence* Of(const std::vector<Position>& positions) {
    lv2_atom_forge_set_buffer(&forge_, buffer_.data(), buffer_.size());
    LV2_Atom_Forge_Frame seq;
    lv2_atom_forge_sequence_head(&forge_, &seq, 0);
    for (const Position& p : positions) {
      lv2_atom_forge_frame_time(&forge_, p.frame);
      LV2_Atom_Forge_Frame obj;
      lv2_atom_forge_object(&forge_, &obj, 0, Map(LV2_TIME__Position));
      lv2_atom_forge_key(&forge_, Map(LV2_TIME__speed));
      lv2_atom_forge_float(&forge_, static_cast<float>(p.speed));
      lv2_atom_forge_key(&forge_, Map(LV2_TIME__beatsPerMinute));
      lv2_atom_forge_float(&forge_, static_cast<float>(p.bpm));
      lv2_atom_forge_key(&forge_, Map(LV2_TIME__bar));
      lv2_atom_forge_long(&forge_, p.bar);
      lv2_atom_forge_key(&forge_, Map(LV2_TIME__barBeat));
      lv2_atom_forge_float(&forge_, static_cast<float>(p.bar_beat));
      lv2_atom_forge_key(&forge_, Map(LV2_TIME__beatsPerBar));
      lv2_atom_forge_float(&forge_, static_cast<float>(p.beats_per_bar));
      lv2_atom_forge_key(&forge_, Map(LV2_TIME__beatUnit));
      lv2_atom_forge_int(&forge_, static_cast<int32_t>(p.beat_unit));
      lv2_atom_forge_pop(&forge_, &obj);
    }
    lv2_atom_forge_pop(&forge_, &seq);
    return reinterpret_cast<const LV2_Atom_Sequence*>(buffer_.data());
  }

 private:
  LV2_URID Map(const char* uri) { return map_.Map(uri); }
  static LV2_URID MapFn(LV2_URID_Map_Handle h, const char* uri) {
    return static_cast<Sequence*>(h)->Map(uri);
  }
  hostkit::lv2::UridMap& map_;
  LV2_URID_Map urid_map_{this, MapFn};
  LV2_Atom_Forge forge_{};
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(4096);
};

struct TransportTest : ::testing::Test {
  hostkit::lv2::UridMap map;
  const LV2_Feature* features[2] = {map.Feature(), nullptr};
  lv2::wrapper::HostFeatures host{features};
  TransportFollower follower{host};
  Sequence events{map};
  TransportInfo t;
};

TEST_F(TransportTest, APositionIsTheRunsTransportInQuarterNotes) {
  // Bar 2, beat 1.5 of 6/8 at 90 eighth notes a minute, playing.
  follower.Take(events.Of({{0, 1, 90, 2, 1.5, 6, 8}}), 256, 48000, t);
  EXPECT_TRUE(t.is_playing);
  EXPECT_TRUE(t.has_tempo);
  EXPECT_EQ(t.tempo, 90);
  EXPECT_TRUE(t.has_time_signature);
  EXPECT_EQ(t.time_sig_numerator, 6);
  EXPECT_EQ(t.time_sig_denominator, 8);
  ASSERT_TRUE(t.has_musical_time);
  EXPECT_DOUBLE_EQ(t.project_time_music, (2 * 6 + 1.5) * 4 / 8);
  ASSERT_TRUE(t.has_bar_position);
  EXPECT_DOUBLE_EQ(t.bar_position_music, 2 * 6 * 4.0 / 8);
}

TEST_F(TransportTest, BetweenPositionsTheSongMovesOnAtTheHostsSpeed) {
  follower.Take(events.Of({{0, 1, 120, 0, 0, 4, 4}}), 24000, 48000, t);
  // Half a second at 120 quarter notes a minute is one beat on.
  follower.Advance(24000, 48000);
  follower.Take(nullptr, 24000, 48000, t);
  EXPECT_DOUBLE_EQ(t.project_time_music, 1);
  // Stopped: nothing moves, and nothing plays.
  follower.Take(events.Of({{0, 0, 120, 1, 0, 4, 4}}), 24000, 48000, t);
  follower.Advance(24000, 48000);
  follower.Take(nullptr, 24000, 48000, t);
  EXPECT_FALSE(t.is_playing);
  EXPECT_DOUBLE_EQ(t.project_time_music, 4);
}

TEST_F(TransportTest, APositionInsideTheRunIsWoundBackToItsStart) {
  // The host says beat 2 at frame 12000 of the run: at 120 a minute that is beat 1.5 at its
  // start. A frame past the run counts as its end.
  follower.Take(events.Of({{12000, 1, 120, 0, 2, 4, 4}}), 24000, 48000, t);
  EXPECT_DOUBLE_EQ(t.project_time_music, 1.5);
  follower.Take(events.Of({{90000, 1, 120, 0, 2, 4, 4}}), 24000, 48000, t);
  EXPECT_DOUBLE_EQ(t.project_time_music, 1);
}

TEST(Transport, AHostWithoutAUridMapGivesNone) {
  lv2::wrapper::HostFeatures host(nullptr);
  TransportFollower follower(host);
  TransportInfo t;
  follower.Take(nullptr, 64, 48000, t);
  EXPECT_FALSE(t.is_playing);
  EXPECT_FALSE(t.has_tempo);
  EXPECT_FALSE(t.has_musical_time);
}

}  // namespace
