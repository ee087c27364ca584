#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "heddle/bus/configuration.h"
#include "heddle/bus/host.h"
#include "heddle/bus/info.h"

namespace heddle::bus {
namespace {

TEST(Stereo, Counts) {
  Configuration c = Stereo();
  struct Case {
    int32_t media_type, direction, count;
  } cases[] = {{kAudio, kInput, 1}, {kAudio, kOutput, 1}, {kEvent, kInput, 0}, {kEvent, kOutput, 0},
               {2, kInput, 0},      {-1, kOutput, 0},     {kAudio, 2, 0}};
  for (const auto& k : cases) {
    EXPECT_EQ(c.GetBusCount(k.media_type, k.direction), k.count)
        << k.media_type << "/" << k.direction;
    EXPECT_EQ(HostBusCount(&c, k.media_type, k.direction), k.count);
    EXPECT_EQ(HostBusCount(nullptr, k.media_type, k.direction), 0);
  }
}

TEST(Stereo, HostBusInfo) {
  Configuration c = Stereo();
  struct Case {
    int32_t direction;
    const char* name;
  } cases[] = {{kInput, "Stereo In"}, {kOutput, "Stereo Out"}};
  for (const auto& k : cases) {
    std::optional<BusInfo> info = HostBusInfo(&c, kAudio, k.direction, 0);
    ASSERT_TRUE(info) << k.name;
    EXPECT_EQ(info->media_type, kAudio);
    EXPECT_EQ(info->direction, k.direction);
    EXPECT_EQ(info->channel_count, 2);
    EXPECT_EQ(info->name, k.name);
    EXPECT_EQ(info->bus_type, kMain);
    EXPECT_EQ(info->flags, kDefaultActive);
  }
  struct Missing {
    int32_t media_type, direction, index;
  } missing[] = {{kAudio, kInput, 1},
                 {kEvent, kOutput, 0},
                 {kAudio, kInput, -1},
                 {2, kInput, 0},
                 {kAudio, 5, 0}};
  for (const auto& m : missing)
    EXPECT_FALSE(HostBusInfo(&c, m.media_type, m.direction, m.index))
        << m.media_type << "/" << m.direction << "/" << m.index;
  EXPECT_FALSE(HostBusInfo(nullptr, kAudio, kInput, 0));
}

TEST(Activation, SharedFlagAndUnchangedDefault) {
  Configuration c = Stereo();
  std::optional<Info> before = c.GetBusInfo(kAudio, kInput, 0);
  ASSERT_TRUE(before);
  ASSERT_FALSE(HostActivateBus(&c, kAudio, kInput, 0, false));
  EXPECT_FALSE(before->Active()) << "an earlier copy sees the change through the shared flag";
  EXPECT_TRUE(before->is_active) << "but keeps its own snapshot";
  std::optional<Info> after = c.GetBusInfo(kAudio, kInput, 0);
  EXPECT_FALSE(after->is_active);
  EXPECT_TRUE(after->DefaultActive());
  EXPECT_EQ(HostBusInfo(&c, kAudio, kInput, 0)->flags, kDefaultActive);
  EXPECT_TRUE(c.GetBusInfo(kAudio, kOutput, 0)->Active()) << "each bus has its own flag";
  ASSERT_FALSE(c.SetBusActive(kAudio, kInput, 0, true));
  EXPECT_TRUE(before->Active());
}

TEST(Activation, MissingBus) {
  Configuration c = Stereo();
  Error err = c.SetBusActive(kEvent, kInput, 0, true);
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "bus not found: mediaType=1, direction=0, index=0");
  EXPECT_TRUE(err.Is(kErrBusNotFound));
  Error early = HostActivateBus(nullptr, kAudio, kInput, 0, false);
  EXPECT_TRUE(early.Is(kErrBusNotFound));
  EXPECT_EQ(early.Text(), "bus not found: mediaType=0, direction=0, index=0");
}

TEST(Activation, WithoutSharedFlag) {
  Info info;
  info.is_active = true;
  EXPECT_TRUE(info.Active());
  EXPECT_TRUE(info.DefaultActive());
  info.SetActive(false);
  EXPECT_FALSE(info.Active());
  EXPECT_FALSE(info.DefaultActive()) << "without a shared flag the default follows IsActive";
  Configuration c({info}, {});
  ASSERT_FALSE(c.SetBusActive(kAudio, kInput, 0, true));
  EXPECT_TRUE(c.GetBusInfo(kAudio, kInput, 0)->Active());
  EXPECT_EQ(HostBusInfo(&c, kAudio, kInput, 0)->flags, kDefaultActive);
}

TEST(Lookup, IndexCountsOnlyTheDirection) {
  Configuration c({NewInfo(kAudio, kOutput, 2, "Main Out", kMain, true),
                   NewInfo(kAudio, kInput, 2, "Main In", kMain, true),
                   NewInfo(kAudio, kOutput, 1, "Aux Out", kAux, false),
                   NewInfo(kAudio, kInput, 6, "Side In", kAux, false)},
                  {NewInfo(kEvent, kInput, 16, "MIDI In", kMain, true)});
  struct Case {
    int32_t media_type, direction, index;
    const char* name;
  } cases[] = {{kAudio, kOutput, 0, "Main Out"},
               {kAudio, kOutput, 1, "Aux Out"},
               {kAudio, kInput, 0, "Main In"},
               {kAudio, kInput, 1, "Side In"},
               {kEvent, kInput, 0, "MIDI In"}};
  for (const auto& k : cases) {
    std::optional<BusInfo> info = HostBusInfo(&c, k.media_type, k.direction, k.index);
    ASSERT_TRUE(info) << k.name;
    EXPECT_EQ(info->name, k.name);
  }
  EXPECT_EQ(HostBusInfo(&c, kAudio, kOutput, 1)->flags, 0u);
  EXPECT_EQ(HostBusInfo(&c, kAudio, kOutput, 1)->bus_type, kAux);
  EXPECT_FALSE(HostBusInfo(&c, kAudio, kOutput, 2));
  EXPECT_EQ(c.AudioBusCount(kInput), 2);
  EXPECT_EQ(c.GetBusCount(kEvent, kInput), 1);
  EXPECT_EQ(c.GetBusCount(kEvent, kOutput), 0);

  Result<uint64_t> side = HostBusArrangement(&c, kInput, 1);
  ASSERT_TRUE(side.Ok());
  EXPECT_EQ(*side, 63u);
  const uint64_t ins[] = {3, 63}, outs[] = {3, 0x80000};
  EXPECT_FALSE(HostSetBusArrangements(&c, ins, outs));
  const uint64_t swapped[] = {63, 3};
  EXPECT_TRUE(HostSetBusArrangements(&c, swapped, outs));
}

TEST(Arrangement, FromChannelCount) {
  struct Case {
    int32_t channels;
    uint64_t arrangement;
  } cases[] = {
      {0, 0},
      {1, 0x80000},
      {2, 3},
      {3, 7},
      {4, 51},
      {5, 55},
      {6, 63},
      {7, 1591},
      {8, 1599},
      {9, 511},
      {16, 0xffff},
      {63, (uint64_t{1} << 63) - 1},
      {64, ~uint64_t{0}},
      {1000, ~uint64_t{0}},
  };
  for (const auto& k : cases) {
    std::optional<uint64_t> a = SpeakerArrangement(k.channels);
    ASSERT_TRUE(a) << k.channels;
    EXPECT_EQ(*a, k.arrangement) << k.channels;
    Configuration c({NewInfo(kAudio, kOutput, k.channels, "Out", kMain, true)}, {});
    Result<uint64_t> reported = HostBusArrangement(&c, kOutput, 0);
    ASSERT_TRUE(reported.Ok());
    EXPECT_EQ(*reported, k.arrangement);
  }
  EXPECT_FALSE(SpeakerArrangement(-1));
  Configuration negative({NewInfo(kAudio, kOutput, -2, "Broken", kMain, true)}, {});
  EXPECT_FALSE(HostBusArrangement(&negative, kOutput, 0).Ok());
  const uint64_t any[] = {0};
  EXPECT_TRUE(HostSetBusArrangements(&negative, {}, any)) << "a bus without arrangement refuses";
}

TEST(Arrangement, GetOnStereo) {
  Configuration c = Stereo();
  Result<uint64_t> out = HostBusArrangement(&c, kOutput, 0);
  ASSERT_TRUE(out.Ok());
  EXPECT_EQ(*out, 3u);
  EXPECT_FALSE(HostBusArrangement(&c, kOutput, 1).Ok());
  EXPECT_FALSE(HostBusArrangement(&c, 2, 0).Ok());
  EXPECT_FALSE(HostBusArrangement(nullptr, kOutput, 0).Ok());
}

TEST(Arrangement, SetOnStereo) {
  Configuration c = Stereo();
  using List = std::vector<uint64_t>;
  struct Case {
    const char* what;
    List inputs, outputs;
    bool accept;
  } cases[] = {
      {"stereo in and out", {3}, {3}, true},  {"mono in", {0x80000}, {3}, false},
      {"mono out", {3}, {0x80000}, false},    {"no inputs", {}, {3}, false},
      {"no outputs", {3}, {}, false},         {"extra input bus", {3, 3}, {3}, false},
      {"surround out", {3}, {63}, false},     {"extra speaker bit", {3 | 0x80000}, {3}, false},
      {"one speaker short", {1}, {3}, false},
  };
  for (const auto& k : cases) {
    Error err = HostSetBusArrangements(&c, k.inputs, k.outputs);
    EXPECT_EQ(!err, k.accept) << k.what << ": " << err.Text();
    if (err) {
      EXPECT_TRUE(err.Is(ErrorKind::kInvalidArgument)) << k.what;
    }
  }
  EXPECT_EQ(c.GetBusInfo(kAudio, kInput, 0)->channel_count, 2) << "nothing changes";
  EXPECT_FALSE(HostSetBusArrangements(nullptr, {}, {}));
  const uint64_t stereo[] = {3};
  EXPECT_TRUE(HostSetBusArrangements(nullptr, stereo, {}));
}

TEST(Arrangement, HostLists) {
  const uint64_t stereo[] = {3};
  struct Case {
    const char* what;
    const uint64_t* pointer;
    int32_t count;
    bool valid;
    size_t size;
  } cases[] = {
      {"negative count", stereo, -1, false, 0},
      {"null with a count", nullptr, 1, false, 0},
      {"null and empty", nullptr, 0, true, 0},
      {"pointer and empty", stereo, 0, true, 0},
      {"one", stereo, 1, true, 1},
  };
  for (const auto& k : cases) {
    auto list = HostArrangementList(k.pointer, k.count);
    ASSERT_EQ(list.has_value(), k.valid) << k.what;
    if (list) {
      EXPECT_EQ(list->size(), k.size) << k.what;
    }
  }
  auto ins = HostArrangementList(stereo, 1), outs = HostArrangementList(stereo, 1);
  Configuration c = Stereo();
  EXPECT_FALSE(HostSetBusArrangements(&c, *ins, *outs));
}

}  // namespace
}  // namespace heddle::bus
