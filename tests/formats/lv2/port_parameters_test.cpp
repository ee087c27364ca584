/*
 * Exercises the LV2 editor's copy of the parameters in both directions. Edits go from normalized
 * values to plain port values that a fake host records, and port events come back as normalized
 * values without being written out again. IDs and ports differ throughout, so the tests also pin
 * the mapping between them.
 */
#include "formats/lv2/ui/port_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "formats/lv2/test_registry.h"

namespace {

using heddle::ErrorKind;

// Stands in for the host: the callbacks find it again through the opaque pointer and log what they
// are given.
struct HostSide {
  struct Write {
    uint32_t port;
    float value;
    bool operator==(const Write&) const = default;
  };
  std::vector<Write> writes;
  std::vector<std::pair<uint32_t, bool>> touches;

  static void WriteFn(LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol,
                      const void* buffer) {
    // In LV2, protocol 0 means a plain control port value, which is a single float.
    ASSERT_EQ(size, sizeof(float));
    ASSERT_EQ(protocol, 0u);
    static_cast<HostSide*>(c)->writes.push_back({port, *static_cast<const float*>(buffer)});
  }
  static void TouchFn(LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
    static_cast<HostSide*>(h)->touches.emplace_back(port, grabbed);
  }
  // Holds the object's own address, so a HostSide must not be copied or moved while the feature is
  // in use.
  LV2UI_Touch touch{this, TouchFn};
};

TEST(Lv2PortParameters, AnEditChangesTheCopyAndWritesThePortsPlainValue) {
  const auto registry = lv2unit::TestRegistry();
  HostSide host;
  lv2::wrapper::PortParameters params(*registry, HostSide::WriteFn, &host, &host.touch);
  // Cutoff, ID 1, is port 1: 20 Hz to 20 kHz with curve 1000, so normalized 0.5 is
  // 20 + 19980 * (sqrt(1001) - 1) / 1000.
  EXPECT_FALSE(params.BeginEdit(1));
  EXPECT_FALSE(params.PerformEdit(1, 0.5));
  // Beyond the normalized range, so it is clamped to 1: the port gets 20000 and the copy becomes
  // 1.0.
  EXPECT_FALSE(params.PerformEdit(1, 7));
  EXPECT_FALSE(params.EndEdit(1));
  // About 632.16 Hz. The cast matters, because the port carries a float and the comparison is
  // exact.
  const float half = static_cast<float>(20 + 19980 * (std::sqrt(1001.0) - 1) / 1000);
  EXPECT_EQ(host.writes, (std::vector<HostSide::Write>{{1, half}, {1, 20000}}));
  EXPECT_EQ(host.touches, (std::vector<std::pair<uint32_t, bool>>{{1, true}, {1, false}}));
  EXPECT_EQ(params.Normalized(1), 1.0);
  // Gain Trim, ID 3, is port 0.
  EXPECT_FALSE(params.PerformEdit(3, 0.25));
  // -20 + 0.25 * 40 = -10. An edit is written even without a gesture around it.
  EXPECT_EQ(host.writes.back(), (HostSide::Write{0, -10}));

  host.writes.clear();
  EXPECT_TRUE(params.PerformEdit(3, NAN).Is(ErrorKind::kInvalidArgument));
  // 9 is the program selector and 4 the control that is not automatable, both registered but
  // without a port; 77 is not registered at all.
  for (const uint32_t unknown : {9u, 4u, 77u}) {
    EXPECT_EQ(params.Normalized(unknown), std::nullopt) << unknown;
    EXPECT_TRUE(params.BeginEdit(unknown).Is(ErrorKind::kInvalidArgument)) << unknown;
    EXPECT_TRUE(params.PerformEdit(unknown, 0.5).Is(ErrorKind::kInvalidArgument)) << unknown;
    EXPECT_TRUE(params.EndEdit(unknown).Is(ErrorKind::kInvalidArgument)) << unknown;
  }
  // Gain Reduction, ID 6, is the output port 2: read, never edited.
  EXPECT_EQ(params.Normalized(6), registry->Get(6)->default_value);
  EXPECT_TRUE(params.BeginEdit(6).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(params.PerformEdit(6, 0.5).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(params.EndEdit(6).Is(ErrorKind::kInvalidArgument));
  EXPECT_TRUE(host.writes.empty());
  // Still the two from Cutoff's gesture: refused gestures never reach the host.
  EXPECT_EQ(host.touches.size(), 2u);
}

TEST(Lv2PortParameters, PortEventsSetTheCopyAsThePlugInTakesThem) {
  const auto registry = lv2unit::TestRegistry();
  HostSide host;
  lv2::wrapper::PortParameters params(*registry, HostSide::WriteFn, &host, nullptr);
  params.SetPort(0, 10);
  // (10 + 20) / 40 = 0.75.
  EXPECT_EQ(params.Normalized(3), 0.75);
  params.SetPort(0, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(params.Normalized(3), 0.75) << "NaN keeps the value";
  params.SetPort(0, 1e9f);
  EXPECT_EQ(params.Normalized(3), 1.0);
  params.SetPort(0, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(params.Normalized(3), 0.0);
  params.SetPort(2, -6);
  // (-6 + 40) / 40 = 0.85.
  EXPECT_EQ(params.Normalized(6), 34.0 / 40) << "outputs follow their ports too";
  // The registry's control ports are 0 to 2, so neither index belongs to a parameter and both
  // events are ignored.
  params.SetPort(3, 5);
  params.SetPort(99, 5);
  EXPECT_EQ(params.Normalized(1), registry->Get(1)->default_value) << "no such control port";
  // Without a touch feature the gestures still succeed.
  EXPECT_FALSE(params.BeginEdit(1));
  EXPECT_FALSE(params.EndEdit(1));
  // Port events are not echoed to the host, which would otherwise get its own values back.
  EXPECT_TRUE(host.writes.empty());
}

}  // namespace
