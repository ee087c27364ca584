#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/realtime_probe.h"

namespace {

// The amplifier through the whole C path: automation on every control, model switches and
// notes, thousands of blocks, not one heap call or mutex.
TEST(RealtimeABI, AmplifierProcessesWithoutHeapOrLocks) {
  auto plugin = hostkit::Plugin::create(hostkit::openTestBundle());
  plugin->initialize();
  const int block = 256;
  plugin->setupProcessing(48000, block);
  plugin->activate();
  std::vector<float> inL(block), inR(block), outL(block), outR(block);
  const float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  hostkit::ParameterChanges changes(9, 8);
  hostkit::EventList events(8);
  testsupport::RealtimeCounts counts;
  double energy = 0;
  {
    testsupport::RealtimeProbe probe;
    for (int b = 0; b < 4000; ++b) {
      for (int i = 0; i < block; ++i) inL[i] = inR[i] = 0.3f * std::sin(0.05f * (b * block + i));
      changes.clear();
      events.clear();
      for (uint32_t id = 0; id < 8; ++id)
        changes.add(id, (b * 13 + id * 29) % block, ((b + id) % 17) / 16.0);
      events.addNoteOn(b % block, 0, 64, 0.8f);
      plugin->process(in, out, block, &changes, &events);
      for (float s : outL) energy += s * s;
    }
    counts = probe.counts();
  }
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.mutexLocks, 0u);
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 0) << "the amplifier made sound";
  plugin->close();
}

}  // namespace
