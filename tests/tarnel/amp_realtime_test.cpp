// The audio path allocates nothing, including when the settings change between blocks.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "support/realtime_probe.h"
#include "tarnel/dsp/amp_core.h"

namespace tarnel::dsp {
namespace {

// Runs 200 blocks of 256 frames through one AmpCore and then reads the probe's allocation and lock
// counts. Buffers and span vectors are built before the probe, so the loop creates none of its
// own.
TEST(AudioPath, AllocatesNothingPerBlock) {
  AmpCore core;
  ASSERT_FALSE(core.Initialize(48000, 256));
  std::vector<float> left(256, 0.25f), right(256, -0.25f), out_l(256), out_r(256);
  const std::vector<std::span<const float>> in{left, right};
  const std::vector<std::span<float>> out{out_l, out_r};
  Values values{0, 0, 0, 0, 0, 100, 0, -75};

  testsupport::RealtimeProbe probe;
  for (int b = 0; b < 200; ++b) {
    // Periods 7, 5 and 2 share no factor, so 70 blocks meet every pairing of model, drive and
    // process.
    values[Control::kModel] = b % 7;
    values[Control::kDrive] = (b % 5) * 50.0 - 100;
    values[Control::kProcess] = b % 2;
    values[Control::kHpfFrequency] = 100 + b;
    if (b % 17 == 0) core.reset.store(true);
    core.ProcessAudio(in, out, 256, values);
  }
  EXPECT_EQ(probe.Counts().allocations, 0u);
  EXPECT_EQ(probe.Counts().locks, 0u);
}

}  // namespace
}  // namespace tarnel::dsp
