/*
 * Pins how parameters and buses become the LV2 port list. Symbols are derived from names, and the
 * order and index of the ports follow from the registry, the buses and the transport flag. Hosts
 * address ports by index and symbol, so a change in either breaks sessions already saved.
 */
#include "formats/lv2/ports.h"

#include <gtest/gtest.h>

#include "formats/lv2/test_registry.h"
#include "heddle/bus/configuration.h"

namespace {

using lv2::wrapper::Port;
using lv2::wrapper::PortKind;

TEST(Lv2Ports, SymbolsAreLowerCaseWordsJoinedByUnderscores) {
  struct Case {
    const char* name;
    const char* symbol;
  };
  // Each run of other characters becomes one underscore, and none is left at the ends. A symbol
  // must not start with a digit, so "4x12 >" gets one in front, and an empty name still yields a
  // valid symbol.
  for (const Case& c : {Case{"HPF Frequency", "hpf_frequency"}, Case{"Drive", "drive"},
                        Case{"  Stereo  In - Left ", "stereo_in_left"}, Case{"MB 8\"", "mb_8"},
                        Case{"4x12 >", "_4x12"}, Case{"", "_"}, Case{"Gain (dB)", "gain_db"}})
    EXPECT_EQ(lv2::wrapper::Symbol(c.name), c.symbol) << c.name;
}

TEST(Lv2Ports, ControlsOutputsAudioChannelsBusByBusThenTheTransport) {
  const auto registry = lv2unit::TestRegistry();
  // The side chain is declared after the output, yet its port comes before the output's: all audio
  // inputs go first.
  const heddle::bus::Configuration buses(
      {{heddle::bus::kAudio, heddle::bus::kInput, 2, "Stereo In", heddle::bus::kMain, true},
       {heddle::bus::kAudio, heddle::bus::kOutput, 2, "Stereo Out", heddle::bus::kMain, true},
       {heddle::bus::kAudio, heddle::bus::kInput, 1, "Side Chain", heddle::bus::kAux, false}},
      {});
  const std::vector<Port> ports = lv2::wrapper::Ports(*registry, &buses, true);
  struct Expected {
    PortKind kind;
    const char* symbol;
    const char* name;
  };
  const std::vector<Expected> expected = {
      {PortKind::kControlInput, "gain_trim", "Gain Trim"},
      {PortKind::kControlInput, "cutoff", "Cutoff"},
      {PortKind::kControlOutput, "gain_reduction", "Gain Reduction"},
      {PortKind::kAudioInput, "stereo_in_left", "Stereo In Left"},
      {PortKind::kAudioInput, "stereo_in_right", "Stereo In Right"},
      {PortKind::kAudioInput, "side_chain_1", "Side Chain 1"},
      {PortKind::kAudioOutput, "stereo_out_left", "Stereo Out Left"},
      {PortKind::kAudioOutput, "stereo_out_right", "Stereo Out Right"},
      {PortKind::kTransport, "transport", "Transport"},
  };
  // Has to stop the test on a mismatch, as the loop indexes both lists.
  ASSERT_EQ(ports.size(), expected.size());
  for (size_t i = 0; i < ports.size(); ++i) {
    EXPECT_EQ(ports[i].index, i);
    EXPECT_EQ(ports[i].kind, expected[i].kind) << i;
    EXPECT_EQ(ports[i].symbol, expected[i].symbol) << i;
    EXPECT_EQ(ports[i].name, expected[i].name) << i;
  }
  // Registered as 3, 9, 6, 1, 4. Without the two that get no port, inputs come first (3, 1), then
  // the output (6).
  EXPECT_EQ(ports[0].parameter->id, 3u) << "registration order, not ID order";
  EXPECT_EQ(ports[1].parameter->id, 1u);
  EXPECT_EQ(ports[2].parameter->id, 6u);
  EXPECT_EQ(ports[4].group, "Stereo In");
  // Channels count from 0, so this is the right one.
  EXPECT_EQ(ports[4].channel, 1);
  EXPECT_EQ(ports[5].channel_count, 1);

  EXPECT_EQ(lv2::wrapper::Ports(*registry, nullptr, false).size(), 3u) << "no buses, no audio";
}

}  // namespace
