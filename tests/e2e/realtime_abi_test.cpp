#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/realtime_probe.h"

namespace {

// The amplifier through the whole C path: automation on every control, program and model
// switches and notes, thousands of blocks, not one heap call or mutex; the host is told of
// the programs only afterwards, by a controller call.
TEST(RealtimeABI, AmplifierProcessesWithoutHeapOrLocks) {
  auto plugin = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  plugin->Initialize();
  const int block = 256;
  plugin->SetupProcessing(48000, block);
  plugin->Activate();
  std::vector<float> in_l(block), in_r(block), out_l(block), out_r(block);
  const float* in[2] = {in_l.data(), in_r.data()};
  float* out[2] = {out_l.data(), out_r.data()};
  hostkit::ParameterChanges changes(9, 8);
  hostkit::EventList events(8);
  testsupport::RealtimeCounts counts;
  double energy = 0;
  {
    testsupport::RealtimeProbe probe;
    for (int b = 0; b < 4000; ++b) {
      for (int i = 0; i < block; ++i) in_l[i] = in_r[i] = 0.3f * std::sin(0.05f * (b * block + i));
      changes.clear();
      events.clear();
      for (uint32_t id = 0; id < 8; ++id)
        changes.Add(id, (b * 13 + id * 29) % block, ((b + id) % 17) / 16.0);
      changes.Add(8, b % block, (b / 100) % 2);  // the other program every 100 blocks
      events.AddNoteOn(b % block, 0, 64, 0.8f);
      plugin->Process(in, out, block, &changes, &events);
      for (float s : out_l) energy += s * s;
    }
    counts = probe.Counts();
  }
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.locks, 0u);
  EXPECT_TRUE(plugin->Handler().Calls().empty());
  plugin->Normalized(8);
  EXPECT_EQ(plugin->Handler().Calls().size(), 1u);
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 0) << "the amplifier made sound";
  plugin->Close();
}

}  // namespace
