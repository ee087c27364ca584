#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/realtime_probe.h"

namespace {

// The plug-in under test through the whole C path: automation on every parameter it lists, a
// program switch every 100 blocks where it has programs, notes, a playing transport and
// thousands of blocks, not one heap call or mutex; the host is told of the programs only
// afterwards, by a controller call.
TEST(RealtimeABI, ProcessesWithoutHeapOrLocks) {
  auto plugin = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  plugin->Initialize();
  const int block = 256;
  plugin->SetupProcessing(48000, block);
  plugin->Activate();
  const std::vector<hostkit::ParamInfo> params = plugin->Parameters();
  std::vector<vst3::ParamID> automated, programs;
  for (const hostkit::ParamInfo& p : params)
    (p.flags & vst3::kIsProgramChange ? programs : automated).push_back(p.id);
  vst3::ProcessContext& transport = plugin->ProcessContext();
  transport.state = vst3::kPlaying | vst3::kTempoValid | vst3::kProjectTimeMusicValid;
  transport.tempo = 120;
  std::vector<float> in_l(block), in_r(block), out_l(block), out_r(block);
  const float* in[2] = {in_l.data(), in_r.data()};
  float* out[2] = {out_l.data(), out_r.data()};
  hostkit::ParameterChanges changes(static_cast<int32_t>(params.size()), 8);
  hostkit::EventList events(8);
  testsupport::RealtimeCounts counts;
  double energy = 0;
  {
    testsupport::RealtimeProbe probe;
    for (int b = 0; b < 4000; ++b) {
      for (int i = 0; i < block; ++i) in_l[i] = in_r[i] = 0.3f * std::sin(0.05f * (b * block + i));
      changes.clear();
      events.clear();
      for (size_t k = 0; k < automated.size(); ++k)
        changes.Add(automated[k], static_cast<int32_t>((b * 13 + k * 29) % block),
                    static_cast<double>((b + k) % 17) / 16.0);
      for (vst3::ParamID id : programs) changes.Add(id, b % block, (b / 100) % 2);
      events.AddNoteOn(b % block, 0, 64, 0.8f);
      transport.projectTimeMusic = b * block / 24000.0;
      plugin->Process(in, out, block, &changes, &events);
      for (float s : out_l) energy += s * s;
    }
    counts = probe.Counts();
  }
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.locks, 0u);
  EXPECT_TRUE(plugin->Handler().Calls().empty());
  if (!programs.empty()) {
    plugin->Normalized(programs[0]);
    EXPECT_EQ(plugin->Handler().Calls().size(), 1u) << "the programs applied, told once";
  }
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 0) << "the plug-in made sound";
  plugin->Close();
}

}  // namespace
