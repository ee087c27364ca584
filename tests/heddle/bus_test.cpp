/*
 * Checks how a bus configuration counts, finds and activates its buses. Buses are addressed by
 * media type, direction and an index within that pair. The activation tests follow one flag
 * through copies of Info: copies from a configuration made by Stereo share the live flag, while
 * is_active stays as it was when copied. An Info built without a shared flag has only is_active to
 * go by.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "heddle/bus/configuration.h"
#include "heddle/bus/info.h"

namespace heddle::bus {
namespace {

TEST(Stereo, CountsAndBuses) {
  Configuration c = Stereo();
  struct Case {
    MediaType media_type;
    Direction direction;
    int32_t count;
  } cases[] = {
      {kAudio, kInput, 1}, {kAudio, kOutput, 1}, {kEvent, kInput, 0}, {kEvent, kOutput, 0}};
  for (const auto& k : cases)
    EXPECT_EQ(c.GetBusCount(k.media_type, k.direction), k.count)
        << k.media_type << "/" << k.direction;
  struct Bus {
    Direction direction;
    const char* name;
  } buses[] = {{kInput, "Stereo In"}, {kOutput, "Stereo Out"}};
  for (const auto& k : buses) {
    std::optional<Info> info = c.GetBusInfo(kAudio, k.direction, 0);
    ASSERT_TRUE(info) << k.name;
    EXPECT_EQ(info->media_type, kAudio);
    EXPECT_EQ(info->direction, k.direction);
    EXPECT_EQ(info->channel_count, 2);
    EXPECT_EQ(info->name, k.name);
    EXPECT_EQ(info->bus_type, kMain);
    EXPECT_TRUE(info->Active());
    EXPECT_TRUE(info->DefaultActive());
  }
  struct Missing {
    MediaType media_type;
    Direction direction;
    int32_t index;
  } missing[] = {{kAudio, kInput, 1}, {kEvent, kOutput, 0}, {kAudio, kInput, -1}};
  // Covers the first index past the end, a media type without buses, and a negative index, which
  // must be refused rather than used.
  for (const auto& m : missing)
    EXPECT_FALSE(c.GetBusInfo(m.media_type, m.direction, m.index))
        << m.media_type << "/" << m.direction << "/" << m.index;
}

TEST(Activation, SharedFlagAndUnchangedDefault) {
  Configuration c = Stereo();
  std::optional<Info> before = c.GetBusInfo(kAudio, kInput, 0);
  ASSERT_TRUE(before);
  // An Error tests true when it holds a failure, so ASSERT_FALSE means that the call succeeded.
  ASSERT_FALSE(c.SetBusActive(kAudio, kInput, 0, false));
  EXPECT_FALSE(before->Active()) << "an earlier copy sees the change through the shared flag";
  EXPECT_TRUE(before->is_active) << "but keeps its own snapshot";
  std::optional<Info> after = c.GetBusInfo(kAudio, kInput, 0);
  // A copy taken after the change starts with the new state, while the default still tells how the
  // bus was set up.
  EXPECT_FALSE(after->is_active);
  EXPECT_TRUE(after->DefaultActive());
  EXPECT_TRUE(c.GetBusInfo(kAudio, kOutput, 0)->Active()) << "each bus has its own flag";
  ASSERT_FALSE(c.SetBusActive(kAudio, kInput, 0, true));
  EXPECT_TRUE(before->Active());
}

TEST(Activation, MissingBus) {
  Configuration c = Stereo();
  Error err = c.SetBusActive(kEvent, kInput, 0, true);
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "bus not found: event input bus 0");
  // The error can be matched by kind as well as by its text, which names the media type, direction
  // and index asked for.
  EXPECT_TRUE(err.Is(kErrBusNotFound));
}

TEST(Activation, WithoutSharedFlag) {
  // No media type or direction is set here; the lookups below find this bus as audio input 0.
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
  // The Info went in inactive, so a true default shows that it moved along with the activation.
  EXPECT_TRUE(c.GetBusInfo(kAudio, kInput, 0)->DefaultActive());
}

TEST(Lookup, IndexCountsOnlyTheDirection) {
  // Inputs and outputs are interleaved on purpose. Aux Out is third in the list but audio output
  // 1, because the input between the two outputs is not counted.
  Configuration c({Info(kAudio, kOutput, 2, "Main Out", kMain, true),
                   Info(kAudio, kInput, 2, "Main In", kMain, true),
                   Info(kAudio, kOutput, 1, "Aux Out", kAux, false),
                   Info(kAudio, kInput, 6, "Side In", kAux, false)},
                  {Info(kEvent, kInput, 16, "MIDI In", kMain, true)});
  struct Case {
    MediaType media_type;
    Direction direction;
    int32_t index;
    const char* name;
  } cases[] = {{kAudio, kOutput, 0, "Main Out"},
               {kAudio, kOutput, 1, "Aux Out"},
               {kAudio, kInput, 0, "Main In"},
               {kAudio, kInput, 1, "Side In"},
               {kEvent, kInput, 0, "MIDI In"}};
  for (const auto& k : cases) {
    // FindBus gives a pointer, null when nothing matches, where GetBusInfo gives an optional copy.
    const Info* info = c.FindBus(k.media_type, k.direction, k.index);
    ASSERT_NE(info, nullptr) << k.name;
    EXPECT_EQ(info->name, k.name);
  }
  EXPECT_FALSE(c.GetBusInfo(kAudio, kOutput, 1)->DefaultActive());
  EXPECT_EQ(c.GetBusInfo(kAudio, kOutput, 1)->bus_type, kAux);
  // The two audio outputs have indexes 0 and 1, so 2 is the first without a bus, though the list
  // holds four audio buses.
  EXPECT_EQ(c.FindBus(kAudio, kOutput, 2), nullptr);
  EXPECT_EQ(c.GetBusCount(kAudio, kInput), 2);
  EXPECT_EQ(c.GetBusCount(kEvent, kInput), 1);
  EXPECT_EQ(c.GetBusCount(kEvent, kOutput), 0);
}

}  // namespace
}  // namespace heddle::bus
