/*
 * Feeds blocks to the audio interface and checks what reaches the recording processor. Parameter
 * changes cut a host block into sub-blocks, and the processor logs one entry for each, with its
 * length, parameter values, channel counts and transport position. Other cases cover odd
 * arguments, a full change array and a deactivated bus. The last test runs thousands of split
 * blocks under a probe that counts heap and lock calls, and the probe has a test of its own just
 * before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "formats/vst3/harness.h"
#include "hostkit/event_list.h"
#include "hostkit/parameter_changes.h"
#include "support/realtime_probe.h"

namespace vst3test {
namespace {

using hostkit::ParameterChanges;
using hostkit::PointOrder;
using vst3::kResultFalse;
using vst3::kResultOk;

TEST(Pipeline, SplitsAtEachDistinctOffset) {
  Instance inst;
  inst.Start();
  Buffers buf(512);
  ParameterChanges changes(4, 8, PointOrder::kAsAdded);
  changes.Add(0, 0, 0.25);
  changes.Add(0, 256, 0.75);
  changes.Add(1, 256, 0.5);
  buf.data.inputParameterChanges = changes.Iface();
  ASSERT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk);
  const auto& calls = inst.processor->calls;
  // The change at offset 0 needs no cut, and the two at 256 share one, so 512 samples become
  // [0,256) and [256,512).
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].num_samples, 256);
  EXPECT_EQ(calls[0].a, 0.25);
  EXPECT_EQ(calls[0].b, 0.0);
  EXPECT_EQ(calls[0].first_input, buf.in[0].data());
  EXPECT_EQ(calls[1].num_samples, 256);
  EXPECT_EQ(calls[1].a, 0.75);
  EXPECT_EQ(calls[1].b, 0.5);
  // Sub-blocks point into the host's own buffers, moved on by the start offset, so no samples are
  // copied between buffers to split a block.
  EXPECT_EQ(calls[1].first_input, buf.in[0].data() + 256);
  EXPECT_EQ(calls[1].first_output, buf.out[0].data() + 256);
  EXPECT_EQ(buf.out[1][511], 0.5f) << "pass-through reached the end of the block";
}

TEST(Pipeline, ChangeBeyondTheBlockTakesEffectAfterIt) {
  Instance inst;
  inst.Start();
  Buffers buf(512);
  ParameterChanges changes(1, 4);
  changes.Add(0, 600, 0.9);
  buf.data.inputParameterChanges = changes.Iface();
  inst.audio->vtbl->process(inst.audio, &buf.data);
  // Offset 600 lies past the 512 samples, so it causes no cut. The block runs with the old 0.0,
  // and the new value is stored by the time process returns.
  ASSERT_EQ(inst.processor->calls.size(), 1u);
  EXPECT_EQ(inst.processor->calls[0].num_samples, 512);
  EXPECT_EQ(inst.processor->calls[0].a, 0.0);
  EXPECT_EQ(inst.processor->registry.Find(0)->GetNormalized(), 0.9);
}

TEST(Pipeline, EqualOffsetsApplyInCollectionOrderAndOddValuesAreHandled) {
  Instance inst;
  inst.Start();
  Buffers buf(64);
  ParameterChanges changes(3, 8, PointOrder::kAsAdded);
  changes.Add(0, 10, 0.2);
  changes.Add(0, 10, 0.3);
  changes.Add(1, -5, std::numeric_limits<double>::quiet_NaN());
  changes.Add(1, 20, 7.0);
  changes.Add(42, 30, 0.5);  // unknown parameter
  buf.data.inputParameterChanges = changes.Iface();
  inst.audio->vtbl->process(inst.audio, &buf.data);
  const auto& calls = inst.processor->calls;
  // The point at -5 adds no sub-block, while the one for unknown ID 42 still cuts at 30 although
  // it sets nothing.
  ASSERT_EQ(calls.size(), 4u);  // [0,10) [10,20) [20,30) [30,64)
  EXPECT_EQ(calls[1].a, 0.3) << "the later value of one offset wins";
  EXPECT_EQ(calls[0].b, 0.0) << "NaN is ignored";
  EXPECT_EQ(calls[2].b, 1.0) << "values are clamped";
  // Automation reports only known IDs with finite values, clamped.
  ASSERT_EQ(inst.processor->automation.size(), 3u);
  // The three entries are 0.2, 0.3 and the clamped 1.0. Both values at offset 10 are reported,
  // though the processor runs with the later one.
  EXPECT_EQ(inst.processor->automation[2], (std::pair<uint32_t, double>{1, 1.0}));
}

TEST(Pipeline, FullChangeArrayCoalescesOrDrops) {
  Instance inst;
  inst.Start(48000, 64);  // 128 entries
  Buffers buf(64);
  ParameterChanges changes(2, 200, PointOrder::kAsAdded);
  // Parameter 0 takes all 128 entries, going through offsets 0 to 63 twice. The last one added is
  // 0.127 at offset 63, and the 0.99 below replaces it.
  for (int i = 0; i < 128; ++i) changes.Add(0, i % 64, i / 1000.0);
  changes.Add(0, 63, 0.99);  // coalesced into the last entry of parameter 0
  changes.Add(1, 5, 0.5);    // parameter 1 has no entry: dropped
  buf.data.inputParameterChanges = changes.Iface();
  inst.audio->vtbl->process(inst.audio, &buf.data);
  const Call& last = inst.processor->calls.back();
  EXPECT_EQ(last.coalesced, 1);
  EXPECT_EQ(last.dropped, 1);
  EXPECT_EQ(inst.processor->registry.Find(0)->GetNormalized(), 0.99);
  // A dropped change is lost for good: it is not applied after the block either.
  EXPECT_EQ(inst.processor->registry.Find(1)->GetNormalized(), 0.0);
}

TEST(Pipeline, DefinedResultsForOddCalls) {
  Instance inst;
  // Initialized by hand instead of through Start(), so that process can be called before
  // processing is switched on.
  ASSERT_EQ(inst.component->vtbl->initialize(inst.component, nullptr), kResultOk);
  Buffers buf(32);
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk) << "not processing";
  EXPECT_EQ(buf.out[0][0], -1.0f) << "outputs untouched before setProcessing";
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, nullptr), kResultFalse);
  EXPECT_EQ(inst.audio->vtbl->canProcessSampleSize(inst.audio, vst3::kSample32), kResultOk);
  EXPECT_EQ(inst.audio->vtbl->canProcessSampleSize(inst.audio, vst3::kSample64), kResultFalse);
  EXPECT_EQ(inst.audio->vtbl->setupProcessing(inst.audio, nullptr), kResultFalse);

  // The third field is the block size and the last the sample rate.
  vst3::ProcessSetup keep{0, 0, 0, 44100};
  ASSERT_EQ(inst.audio->vtbl->setupProcessing(inst.audio, &keep), kResultOk);
  EXPECT_EQ(inst.processor->last_max_block, 8192) << "a zero block size keeps the previous one";
  // A processor that refuses its setup turns into kResultFalse for the host. The flag is cleared
  // again afterwards, and setProcessing below still succeeds.
  inst.processor->fail_initialize = true;
  EXPECT_EQ(inst.audio->vtbl->setupProcessing(inst.audio, &keep), kResultFalse);
  inst.processor->fail_initialize = false;

  ASSERT_EQ(inst.audio->vtbl->setProcessing(inst.audio, 1), kResultOk);
  buf.data.symbolicSampleSize = vst3::kSample64;
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultFalse);
  buf.data.symbolicSampleSize = vst3::kSample32;

  // want_inputs counts the input channels the processor should see. Mapping is all or nothing: a
  // single null or absent channel of the stereo input gives 0, not 1.
  struct Case {
    const char* what;
    int num_samples;
    bool null_inputs, null_channel, mono_input;
    size_t want_inputs;
  } cases[] = {
      {"zero-length flush", 0, false, false, false, 2},
      {"one sample", 1, false, false, false, 2},
      {"odd size", 31, false, false, false, 2},
      {"negative count", -5, false, false, false, 2},
      {"no input buses", 32, true, false, false, 0},
      {"a null channel", 32, false, true, false, 0},
      {"one channel for the stereo input", 32, false, false, true, 0},
  };
  for (const Case& c : cases) {
    Buffers b(32);
    b.data.numSamples = c.num_samples;
    if (c.null_inputs) b.data.inputs = nullptr;
    if (c.null_channel) b.in_ptrs[1] = nullptr;
    if (c.mono_input) b.in_bus.numChannels = 1;
    inst.processor->calls.clear();
    EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &b.data), kResultOk) << c.what;
    // Even a block of no samples makes one processor call. A count of -5 is treated as 0.
    ASSERT_EQ(inst.processor->calls.size(), 1u) << c.what;
    EXPECT_EQ(inst.processor->calls[0].num_samples, std::max(c.num_samples, 0)) << c.what;
    EXPECT_EQ(inst.processor->calls[0].inputs, c.want_inputs) << c.what;
    EXPECT_EQ(inst.processor->calls[0].outputs, 2u) << c.what << ": the output still maps";
  }
}

TEST(Pipeline, DeactivatedInputBusIsLeftOut) {
  Instance inst;
  inst.Start();
  // The last argument is the new state, so 0 switches off input bus 0. The output bus is untouched
  // and keeps its two channels.
  ASSERT_EQ(inst.component->vtbl->activateBus(inst.component, vst3::kAudio, vst3::kInput, 0, 0),
            kResultOk);
  Buffers buf(64);
  inst.audio->vtbl->process(inst.audio, &buf.data);
  EXPECT_EQ(inst.processor->calls.back().inputs, 0u);
  EXPECT_EQ(inst.processor->calls.back().outputs, 2u);
}

TEST(Pipeline, SubBlocksSeeTheirOwnTransportPosition) {
  Instance inst;
  inst.Start(48000, 8192);
  Buffers buf(8192);
  vst3::ProcessContext pc{};
  pc.state = vst3::kPlaying | vst3::kTempoValid | (1u << 9);
  pc.tempo = 120;
  pc.projectTimeSamples = 1000;
  pc.projectTimeMusic = 2.0;
  buf.data.processContext = &pc;
  ParameterChanges changes(1, 2);
  changes.Add(0, 6000, 0.5);
  buf.data.inputParameterChanges = changes.Iface();
  inst.audio->vtbl->process(inst.audio, &buf.data);
  const auto& calls = inst.processor->calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].project_time_samples, 1000);
  EXPECT_EQ(calls[1].project_time_samples, 7000);
  // 6000 samples at 48000 Hz are 0.125 s, and 120 quarter notes a minute are 2 a second, so the
  // position moves by 0.25 from 2.0. The sample position moves from 1000 to 7000.
  EXPECT_DOUBLE_EQ(calls[1].project_time_music, 2.25);
  buf.data.inputParameterChanges = nullptr;
  // pc is passed again without a reset, so an offset left over from the second sub-block would
  // show here. With no changes the block is a single call, and calls, being a reference, shows it
  // as entry 2.
  inst.audio->vtbl->process(inst.audio, &buf.data);
  EXPECT_EQ(calls[2].project_time_samples, 1000) << "the next block sees the host's values";
  EXPECT_EQ(calls[2].project_time_music, 2.0);
}

// Proves that the probe notices these calls; without that, the zero counts in the next test would
// mean nothing.
TEST(RealtimeProbe, SeesHeapAndLockCalls) {
  testsupport::RealtimeProbe probe;
  auto* p = new std::vector<int>(100);
  delete p;
  std::mutex m;
  m.lock();
  m.unlock();
  std::shared_mutex rw;
  rw.lock_shared();
  rw.unlock_shared();
  rw.lock();
  rw.unlock();
  EXPECT_GE(probe.Counts().allocations, 2u);
  // One count each for the mutex, the shared and the exclusive lock. Unlocking is not counted.
  EXPECT_EQ(probe.Counts().locks, 3u);
}

TEST(Pipeline, SteadyStateTakesNoLockAndAllocatesNothing) {
  Instance inst;
  inst.Start(48000, 256);
  Buffers buf(256);
  ParameterChanges changes(2, 16);
  hostkit::EventList events(16);
  buf.data.inputParameterChanges = changes.Iface();
  buf.data.inputEvents = events.Iface();
  inst.processor->calls.clear();
  testsupport::RealtimeCounts counts;
  {
    // The probe covers the block loop alone, as building and starting the instance may allocate.
    // Its counts are copied out before the scope ends, so the assertions run unobserved.
    testsupport::RealtimeProbe probe;
    for (int block = 0; block < 5000; ++block) {
      changes.clear();
      events.clear();
      // Eight distinct offsets, alternating between parameters 0 and 1. Block 0 uses 0, 31, 62 up
      // to 217, and each block shifts them by 7. From block 6 on they wrap: its last is 42 + 217 =
      // 259, which becomes 3.
      for (int k = 0; k < 8; ++k) changes.Add(k % 2, (block * 7 + k * 31) % 256, (k + 1) / 9.0);
      events.AddNoteOn(block % 256, 0, 60, 0.5f);
      inst.audio->vtbl->process(inst.audio, &buf.data);
    }
    counts = probe.Counts();
  }
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.locks, 0u);
  EXPECT_GT(inst.processor->calls.size(), 5000u) << "blocks were split";
}

}  // namespace
}  // namespace vst3test
