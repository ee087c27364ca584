/*
 * Sends notes through the whole plugin: hostkit lists go into ProcessData, process cuts the block
 * at the parameter changes, and EchoProcessor notes what each sub-block received before sending it
 * back out. The tests then compare the processor's record, reached through the harness, with the
 * output list the host would see. The last test repeats this under a probe that counts allocations
 * and locks.
 */
#include <gtest/gtest.h>

#include "formats/vst3/harness.h"
#include "heddle/bus/info.h"
#include "hostkit/event_list.h"
#include "hostkit/parameter_changes.h"
#include "support/realtime_probe.h"

namespace vst3test {
namespace {

using vst3::kResultOk;

// One delivered event and the sub-block it came in; start + offset is its place in the host's
// block, as in 100 + 50 = 150.
struct Seen {
  int start;  // sub-block start in the block, from the transport shift-free count
  int num_samples;
  int offset;  // event offset as the processor saw it
  uint8_t note;
};

// Declares event buses both ways and sends every input note straight back out.
class EchoProcessor : public RecordingProcessor {
 public:
  EchoProcessor() {
    using namespace heddle::bus;
    buses = Configuration(
        {Info(kAudio, kInput, 2, "In", kMain, true), Info(kAudio, kOutput, 2, "Out", kMain, true)},
        {Info(kEvent, kInput, 16, "Notes In", kMain, true),
         Info(kEvent, kOutput, 16, "Notes Out", kMain, true)});
    // Reserved up front, and ProcessAudio never pushes beyond the capacity, so recording allocates
    // nothing while the probe runs. The largest case needs 20 * 10000 = 200000 entries.
    seen.reserve(250000);
  }
  void ProcessAudio(heddle::process::Context& ctx) override {
    // Input events are appended, so anything left from the previous sub-block would be echoed
    // again.
    scratch.clear();
    ctx.AppendInputEvents(scratch);
    for (const heddle::midi::Event& e : scratch) {
      if (seen.size() < seen.capacity())
        seen.push_back({position, ctx.NumSamples(), e.offset, e.Note()});
      ctx.AddOutputEvent(e);
    }
    // Never reset, so it matches the place in the block only during the first process call.
    position += ctx.NumSamples();
  }
  std::vector<Seen> seen;
  heddle::midi::EventList scratch{20000};
  int position = 0;
};

// An echo instance processing blocks of up to 256 samples.
struct EchoInstance : Instance<EchoProcessor> {
  EchoInstance() { Start(48000, 256); }
};

TEST(MidiPipeline, NotesReachTheirSubBlockAndComeBackAtBlockOffsets) {
  EchoInstance inst;
  Buffers buf(256);
  hostkit::ParameterChanges changes(1, 4);
  // Changes at 0, 17 and 100 cut the 256 samples into pieces of 17, 83 and 156.
  for (int offset : {0, 17, 100}) changes.Add(0, offset, offset / 256.0);
  hostkit::EventList in(8), out(8);
  in.AddNoteOn(5, 0, 60, 0.5f);
  in.AddNoteOn(17, 0, 61, 0.5f);
  in.AddNoteOff(150, 0, 62, 0.0f);
  in.AddNoteOn(300, 0, 63, 0.5f);  // beyond the block: never delivered
  in.AddNoteOn(-3, 0, 64, 0.5f);   // negative: never delivered
  buf.data.inputParameterChanges = changes.Iface();
  buf.data.inputEvents = in.Iface();
  buf.data.outputEvents = out.Iface();
  ASSERT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk);

  const auto& seen = inst.processor->seen;
  ASSERT_EQ(seen.size(), 3u);
  struct Want {
    // A note exactly on a cut belongs to the piece that begins there: 17 arrives at offset 0 of
    // the second one.
    int start, num_samples, offset;
    uint8_t note;
  } want[] = {{0, 17, 5, 60}, {17, 83, 0, 61}, {100, 156, 50, 62}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].start, want[i].start) << i;
    EXPECT_EQ(seen[i].num_samples, want[i].num_samples) << i;
    EXPECT_EQ(seen[i].offset, want[i].offset) << i;
    EXPECT_EQ(seen[i].note, want[i].note) << i;
  }
  ASSERT_EQ(out.EventCount(), 3);
  int offsets[3];
  for (int i = 0; i < 3; ++i) {
    vst3::Event e;
    out.GetEvent(i, &e);
    offsets[i] = e.sampleOffset;
  }
  // Echoed offsets must be counted from the block's start again, so 50 in the third piece comes
  // out as 150.
  EXPECT_EQ(offsets[0], 5);
  EXPECT_EQ(offsets[1], 17);
  EXPECT_EQ(offsets[2], 150);
  vst3::Event off;
  out.GetEvent(2, &off);
  EXPECT_EQ(off.type, vst3::kNoteOffEvent);
}

TEST(MidiPipeline, OnlyNotesArriveAndEqualOffsetsKeepHostOrder) {
  EchoInstance inst;
  Buffers buf(256);
  hostkit::EventList in(8);
  in.AddNoteOn(5, 0, 60, 0.5f);
  vst3::Event pressure{};
  pressure.type = 3;  // poly pressure
  pressure.sampleOffset = 2;
  pressure.polyPressure = {0, 70, 0.5f, -1};
  in.AddEvent(&pressure);
  in.AddNoteOff(2, 0, 61, 0.0f);
  in.AddNoteOn(2, 0, 62, 1.0f);
  buf.data.inputEvents = in.Iface();
  ASSERT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk);
  std::vector<uint8_t> notes;
  for (const Seen& s : inst.processor->seen) notes.push_back(s.note);
  // Ordered by offset: 61 and 62 share offset 2 and stay in the order added, and 60, added first,
  // comes last at 5.
  EXPECT_EQ(notes, (std::vector<uint8_t>{61, 62, 60}));
}

TEST(MidiPipeline, ManyEventsPerBlockAllocateNothing) {
  EchoInstance inst;
  Buffers buf(256);
  hostkit::EventList in(10000), out(10000);
  buf.data.inputEvents = in.Iface();
  buf.data.outputEvents = out.Iface();
  for (int count : {128, 10000}) {
    in.clear();
    // Spreads the notes over the block in rising order: 128 notes land on every second sample,
    // while 10000 put about 39 on each.
    for (int i = 0; i < count; ++i) in.AddNoteOn(i * 256 / count, 0, i % 128, 0.5f);
    testsupport::RealtimeCounts counts;
    inst.processor->seen.clear();
    {
      // The probe's scope holds only the process loop; the expectations come after it because they
      // may allocate themselves.
      testsupport::RealtimeProbe probe;
      for (int b = 0; b < 20; ++b) {
        // Emptied for each block, so the count checked at the end is that of the last block alone.
        out.clear();
        inst.audio->vtbl->process(inst.audio, &buf.data);
      }
      counts = probe.Counts();
    }
    EXPECT_EQ(counts.allocations, 0u) << count;
    EXPECT_EQ(counts.locks, 0u) << count;
    EXPECT_EQ(inst.processor->seen.size(), 20u * count) << "every event delivered";
    // The output side keeps its 128-note room; the rest is dropped, nothing corrupted.
    EXPECT_EQ(out.EventCount(), std::min(count, 128));
  }
}

}  // namespace
}  // namespace vst3test
