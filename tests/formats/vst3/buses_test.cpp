// The host's bus records and speaker arrangements from a bus configuration.
#include "formats/vst3/buses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vst3/text.h"

namespace vst3::wrapper {
namespace {

using heddle::Error;
using heddle::ErrorKind;
using heddle::bus::Configuration;
using heddle::bus::Info;
namespace bus = heddle::bus;

// Audio buses go in the configuration's first list and event buses in the second. The index counts
// within one media type and direction, so "Aux Out" is audio output 1 while "Notes" starts again
// at 0 as the first event input.
TEST(BusInfo, RecordOfEachBus) {
  Configuration c({Info(bus::kAudio, bus::kOutput, 2, "Main Out", bus::kMain, true),
                   Info(bus::kAudio, bus::kOutput, 1, "Aux Out", bus::kAux, false)},
                  {Info(bus::kEvent, bus::kInput, 16, "Notes", bus::kMain, true)});
  struct Case {
    int32_t media_type, direction, index;
    int32_t channels;
    const char* name;
    int32_t type;
    uint32_t flags;
  } cases[] = {{kAudio, kOutput, 0, 2, "Main Out", kMain, kDefaultActive},
               {kAudio, kOutput, 1, 1, "Aux Out", kAux, 0},
               {kEvent, kInput, 0, 16, "Notes", kMain, kDefaultActive}};
  for (const auto& k : cases) {
    BusInfo info{};
    // The assertion ends the test when a record is not filled, so the checks below never read the
    // zeroed one.
    ASSERT_TRUE(FillBusInfo(&c, k.media_type, k.direction, k.index, info)) << k.name;
    EXPECT_EQ(info.mediaType, k.media_type);
    EXPECT_EQ(info.direction, k.direction);
    EXPECT_EQ(info.channelCount, k.channels);
    EXPECT_EQ(TakeString128(info.name), k.name);
    EXPECT_EQ(info.busType, k.type);
    EXPECT_EQ(info.flags, k.flags);
  }
  // The returned Error converts to true on failure, so ASSERT_FALSE means that the call succeeded.
  // Switching off a bus that is active by default makes its state and its default differ, which is
  // what the flag check below needs.
  ASSERT_FALSE(c.SetBusActive(bus::kAudio, bus::kOutput, 0, false));
  BusInfo after{};
  ASSERT_TRUE(FillBusInfo(&c, bus::kAudio, bus::kOutput, 0, after));
  EXPECT_EQ(after.flags, kDefaultActive) << "the flag is the default, not the current state";
  // With two audio outputs, index 2 is the first one past the end. A null configuration gets the
  // same plain false.
  BusInfo untouched{};
  EXPECT_FALSE(FillBusInfo(&c, bus::kAudio, bus::kOutput, 2, untouched));
  EXPECT_FALSE(FillBusInfo(nullptr, bus::kAudio, bus::kOutput, 0, untouched));
}

// An arrangement is a mask with one bit per speaker, so the number of set bits equals the channel
// count: 51 is 110011 in binary, four bits for four channels. Mono is the single bit 0x80000, not
// bit 0. From nine channels on the mask is simply the lowest bits, 511 for nine, and it stays at
// all 64 bits for any larger count such as 1000.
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
  // Every count is checked twice, once from the bare number and once as the only output bus of a
  // configuration, so the two paths cannot drift apart.
  for (const auto& k : cases) {
    std::optional<SpeakerArrangement> a = ArrangementOf(k.channels);
    // This tests that a value is present, not that it is nonzero: zero channels must yield an
    // arrangement, and that arrangement is 0.
    ASSERT_TRUE(a) << k.channels;
    EXPECT_EQ(*a, k.arrangement) << k.channels;
    Configuration c({Info(bus::kAudio, bus::kOutput, k.channels, "Out", bus::kMain, true)}, {});
    heddle::Result<SpeakerArrangement> reported = BusArrangement(&c, kOutput, 0);
    ASSERT_TRUE(reported.Ok());
    EXPECT_EQ(*reported, k.arrangement);
  }
  // A negative count has no arrangement at all, which is a different answer from the empty
  // arrangement 0.
  EXPECT_FALSE(ArrangementOf(-1));
  Configuration negative({Info(bus::kAudio, bus::kOutput, -2, "Broken", bus::kMain, true)}, {});
  EXPECT_FALSE(BusArrangement(&negative, kOutput, 0).Ok());
  // One arrangement is offered for the one output and none for the absent inputs, so the list
  // lengths match and the refusal can only come from the bus itself.
  const SpeakerArrangement any[] = {0};
  EXPECT_TRUE(SetBusArrangements(&negative, {}, any)) << "a bus without arrangement refuses";
}

// The stereo configuration has one audio output, whose mask is 3. Output 1, direction 2 and a null
// configuration each give an error rather than an empty arrangement.
TEST(Arrangement, GetOnStereo) {
  Configuration c = heddle::bus::Stereo();
  heddle::Result<SpeakerArrangement> out = BusArrangement(&c, kOutput, 0);
  ASSERT_TRUE(out.Ok());
  EXPECT_EQ(*out, 3u);
  EXPECT_FALSE(BusArrangement(&c, kOutput, 1).Ok());
  EXPECT_FALSE(BusArrangement(&c, 2, 0).Ok());
  EXPECT_FALSE(BusArrangement(nullptr, kOutput, 0).Ok());
}

// A proposal is accepted only if it names exactly the arrangements that the buses already have; it
// never reshapes them. The masks are compared whole, so 0x80003, which contains stereo, is refused
// just like the mask 1, which lacks a speaker.
TEST(Arrangement, SetOnStereo) {
  Configuration c = heddle::bus::Stereo();
  using List = std::vector<SpeakerArrangement>;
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
  // One configuration serves all rows, and a refusal must leave it as it was.
  for (const auto& k : cases) {
    Error err = SetBusArrangements(&c, k.inputs, k.outputs);
    EXPECT_EQ(!err, k.accept) << k.what << ": " << err.Text();
    if (err) {
      EXPECT_TRUE(err.Is(ErrorKind::kInvalidArgument)) << k.what;
    }
  }
  EXPECT_EQ(c.GetBusInfo(bus::kAudio, bus::kInput, 0)->channel_count, 2) << "nothing changes";
  // A null configuration counts as one without buses: two empty lists match it, and a list with
  // one arrangement does not.
  EXPECT_FALSE(SetBusArrangements(nullptr, {}, {}));
  const SpeakerArrangement stereo[] = {3};
  EXPECT_TRUE(SetBusArrangements(nullptr, stereo, {}));
}

// Inputs and outputs are interleaved on purpose. Indices count per direction, so "Side In", the
// fourth entry, is input 1.
TEST(Arrangement, MixedBusesMatchInBusOrder) {
  Configuration c({Info(bus::kAudio, bus::kOutput, 2, "Main Out", bus::kMain, true),
                   Info(bus::kAudio, bus::kInput, 2, "Main In", bus::kMain, true),
                   Info(bus::kAudio, bus::kOutput, 1, "Aux Out", bus::kAux, false),
                   Info(bus::kAudio, bus::kInput, 6, "Side In", bus::kAux, false)},
                  {});
  heddle::Result<SpeakerArrangement> side = BusArrangement(&c, kInput, 1);
  ASSERT_TRUE(side.Ok());
  EXPECT_EQ(*side, 63u);
  // The swapped list holds the right masks in the wrong order. It must fail, because each position
  // is compared with the bus of that index: 63 meets the stereo "Main In".
  const SpeakerArrangement ins[] = {3, 63}, outs[] = {3, 0x80000}, swapped[] = {63, 3};
  EXPECT_FALSE(SetBusArrangements(&c, ins, outs));
  EXPECT_TRUE(SetBusArrangements(&c, swapped, outs));
}

// A host passes a pointer and a count. Null is valid only with a count of 0, and a negative count
// is refused even when the pointer is good. Zero with a real pointer is an empty list, not an
// error.
TEST(Arrangement, HostLists) {
  const SpeakerArrangement stereo[] = {3};
  struct Case {
    const char* what;
    const SpeakerArrangement* pointer;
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
    auto list = ArrangementList(k.pointer, k.count);
    ASSERT_EQ(list.has_value(), k.valid) << k.what;
    if (list) {
      EXPECT_EQ(list->size(), k.size) << k.what;
    }
  }
}

TEST(BusKinds, NumbersVst3DoesNotDefineFindNoBus) {
  heddle::bus::Configuration c = heddle::bus::Stereo();
  struct {
    int32_t media_type, direction, count;
  } cases[] = {{kAudio, kInput, 1}, {kAudio, kOutput, 1}, {kEvent, kInput, 0},
               {2, kInput, 0},      {-1, kOutput, 0},     {kAudio, 2, 0}};
  // The count and the record of bus 0 have to agree: a record is filled exactly when the count is
  // above zero. Unknown media types or directions count 0, just like the event input that the
  // stereo configuration lacks.
  for (const auto& k : cases) {
    EXPECT_EQ(BusCount(&c, k.media_type, k.direction), k.count)
        << k.media_type << "/" << k.direction;
    BusInfo info{};
    EXPECT_EQ(FillBusInfo(&c, k.media_type, k.direction, 0, info), k.count > 0);
  }
  // The first two calls must return an error and the third must not, since an Error is true when
  // it holds a failure.
  EXPECT_TRUE(SetBusActive(&c, 2, kInput, 0, false).Is(heddle::bus::kErrBusNotFound));
  EXPECT_TRUE(SetBusActive(nullptr, kAudio, kInput, 0, false));
  EXPECT_FALSE(SetBusActive(&c, kAudio, kInput, 0, false));
  // Reading the bus back shows that the call changed the configuration itself and did not merely
  // report success.
  EXPECT_FALSE(c.GetBusInfo(heddle::bus::kAudio, heddle::bus::kInput, 0)->Active());
}

}  // namespace
}  // namespace vst3::wrapper
