// What the framework offers beyond what the amplifier uses, through the C tables: the
// processing-state hook, output event room, MIDI controller mapping, latency changes, the
// transport a host need not fill in and the host-visible presence of each.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "formats/vst3/harness.h"
#include "heddle/bus/info.h"
#include "hostkit/component_handler.h"
#include "hostkit/event_list.h"
#include "hostkit/memory_stream.h"

namespace vst3test {
namespace {

using namespace vst3;

// Stereo with a note input and output; maps controller 7 to parameter 1 and pitch bend to
// parameter 0; its latency is the one byte of its custom state.
class CapableProcessor : public heddle::Processor {
 public:
  CapableProcessor() {
    namespace bus = heddle::bus;
    // There is one bus of each media type and direction. The mapping test relies on this: event
    // input 1 must not exist there, and the 16 channels make 15 the last valid one.
    buses = bus::Configuration(
        {bus::Info(bus::kAudio, bus::kInput, 2, "In", bus::kMain, true),
         bus::Info(bus::kAudio, bus::kOutput, 2, "Out", bus::kMain, true)},
        {bus::Info(bus::kEvent, bus::kInput, 16, "Notes In", bus::kMain, true),
         bus::Info(bus::kEvent, bus::kOutput, 16, "Notes Out", bus::kMain, true)});
    (void)registry.Add(
        {heddle::param::Continuous(0, "A").Build(), heddle::param::Continuous(1, "B").Build()});
  }
  heddle::Error Initialize(double, int32_t) override { return {}; }
  // Echoes the input events to the output. The list is cleared first because AppendInputEvents
  // adds to what is there; without that, events of earlier blocks would be sent again.
  void ProcessAudio(heddle::process::Context& ctx) override {
    ++blocks;
    scratch.clear();
    ctx.AppendInputEvents(scratch);
    for (const heddle::midi::Event& e : scratch) ctx.AddOutputEvent(e);
  }
  heddle::bus::Configuration* GetBuses() override { return &buses; }
  heddle::param::Registry* GetParameters() override { return &registry; }

  // The call is recorded before the answer is chosen, so refused calls show up in processing_calls
  // too.
  heddle::Error SetProcessing(bool on) override {
    processing_calls.push_back(on);
    return refuse_processing ? heddle::Errorf("not now") : heddle::Error();
  }
  // Asks for two events per sample: a block of 256 gives room for 512, above the 400 that the
  // output event test sends.
  int OutputEventCapacity(int32_t max_block_size) override {
    capacity_asked_for = max_block_size;
    return 2 * max_block_size;
  }

  bool MapsMidiControllers() const override { return true; }
  // The channel is ignored, so controller 7 gives parameter 1 on every channel. There are three
  // ways to end up unmapped: no value, kNoParamId, or an id such as 42 that the registry does not
  // hold, which the caller has to reject itself.
  std::optional<uint32_t> MidiControllerAssignment(int32_t, int16_t, int16_t controller) override {
    switch (controller) {
      case 7:
        return 1;
      case kPitchBend:
        return 0;
      case 1:
        return kNoParamId;
      case 2:
        return 42;  // no such parameter
      default:
        return std::nullopt;
    }
  }

  int32_t GetLatencySamples() override { return latency; }
  // The callback is kept so that a test can fire it by hand; assigning latency alone notifies
  // nobody.
  void SetLatencyChangeNotifier(std::function<void()> notify) override {
    latency_changed = std::move(notify);
  }
  bool HasCustomState() const override { return true; }
  // One byte holds the whole state, so only latencies from 0 to 255 survive a save and a load.
  heddle::Error SaveCustomState(heddle::state::Writer& w) override {
    const uint8_t chunk[1] = {static_cast<uint8_t>(latency)};
    return w.Write(chunk);
  }
  heddle::Error LoadCustomState(heddle::state::Reader& r) override {
    uint8_t chunk[1];
    // A failed read returns before the assignment, so a state that is too short leaves the latency
    // unchanged.
    if (heddle::Error err = heddle::state::ReadExactly(r, chunk)) return err;
    latency = chunk[0];
    return {};
  }

  heddle::bus::Configuration buses;
  heddle::param::Registry registry;
  heddle::midi::EventList scratch{1000};
  std::vector<bool> processing_calls;
  bool refuse_processing = false;
  int32_t capacity_asked_for = 0;
  int32_t latency = 0;
  std::function<void()> latency_changed;
  int blocks = 0;
};

using Capable = Instance<CapableProcessor>;

// Neither instance is set up before the query, so whether the interface is offered must already
// follow from the processor itself.
TEST(Capabilities, MidiMappingIsOfferedOnlyByAMapper) {
  Instance<> plain;
  EXPECT_EQ(plain.Query(IMidiMapping_iid), nullptr);
  EXPECT_EQ(plain.Query(IUnitInfo_iid), nullptr) << "no factory programs";
  Capable capable;
  EXPECT_NE(capable.Query(IMidiMapping_iid), nullptr);
}

// A host may skip filling the transport only for a processor that reads none.
TEST(Capabilities, ContextRequirementsAreOfferedOnlyWithoutTransport) {
  Instance<> reads_transport;
  EXPECT_EQ(reads_transport.Query(IProcessContextRequirements_iid), nullptr);
  Capable capable;
  auto* needs =
      static_cast<IProcessContextRequirements*>(capable.Query(IProcessContextRequirements_iid));
  ASSERT_NE(needs, nullptr);
  // Zero is a mask without any requirement in it: the host need not fill in anything.
  EXPECT_EQ(needs->vtbl->getProcessContextRequirements(needs), 0u);
}

TEST(Capabilities, MidiControllerAssignmentThroughTheTable) {
  Capable held;
  // The interface can be fetched before the setup, but controller 7 maps to nothing until then.
  // The same call succeeds in the table below.
  auto* mapping = static_cast<IMidiMapping*>(held.Query(IMidiMapping_iid));
  ASSERT_NE(mapping, nullptr);
  // The value 77 is none of the ids the processor returns, so a write to it would be noticed.
  ParamID id = 77;
  EXPECT_EQ(mapping->vtbl->getMidiControllerAssignment(mapping, 0, 0, 7, &id), kResultFalse)
      << "no buses before initialize";
  held.Setup(48000, 256);
  struct Case {
    int32_t bus;
    int16_t channel, controller;
    std::optional<ParamID> mapped;
  } cases[] = {
      {0, 0, 7, 1},
      {0, 15, 7, 1},
      {0, 0, kPitchBend, 0},
      {0, 16, 7, std::nullopt},  // only 16 channels
      {0, -1, 7, std::nullopt},  // read as 65535
      {1, 0, 7, std::nullopt},   // one event input bus
      {-1, 0, 7, std::nullopt},
      {0, 0, kCountCtrlNumber, std::nullopt},
      {0, 0, 1, std::nullopt},  // the mapper names no parameter
      {0, 0, 2, std::nullopt},  // nor one that exists
      {0, 0, 3, std::nullopt},  // not mapped
  };
  for (const Case& c : cases) {
    // Reset for each row, since an id left by a mapped row would hide a stray write in the next
    // one.
    id = 77;
    const tresult r =
        mapping->vtbl->getMidiControllerAssignment(mapping, c.bus, c.channel, c.controller, &id);
    // The optional is tested for presence, not for its number: pitch bend maps to parameter 0,
    // which is a valid id.
    EXPECT_EQ(r, c.mapped ? kResultOk : kResultFalse)
        << c.bus << "/" << c.channel << "/" << c.controller;
    EXPECT_EQ(id, c.mapped.value_or(77)) << "written only when mapped";
  }
  // Controller 7 is mapped here, so the null destination is the only reason for the different
  // result.
  EXPECT_EQ(mapping->vtbl->getMidiControllerAssignment(mapping, 0, 0, 7, nullptr),
            kInvalidArgument);
}

// The processor's answer decides whether the wrapper starts processing. If it refuses, the host
// gets kResultFalse and later blocks do not reach the processor.
TEST(Capabilities, ProcessingHookRunsFirstAndARefusalKeepsTheFlag) {
  Capable held;
  held.Setup(48000, 64);
  CapableProcessor& p = *held.processor;
  Buffers buf(64);
  p.refuse_processing = true;
  EXPECT_EQ(held.audio->vtbl->setProcessing(held.audio, 1), kResultFalse);
  // A block that arrives while not processing is still answered with kResultOk. The output sample
  // is expected at -1 and not 0, so such a block is not silenced either.
  EXPECT_EQ(held.audio->vtbl->process(held.audio, &buf.data), kResultOk);
  EXPECT_EQ(p.blocks, 0) << "still not processing";
  EXPECT_EQ(buf.out[0][0], -1.0f);

  p.refuse_processing = false;
  EXPECT_EQ(held.audio->vtbl->setProcessing(held.audio, 1), kResultOk);
  EXPECT_EQ(held.audio->vtbl->process(held.audio, &buf.data), kResultOk);
  EXPECT_EQ(p.blocks, 1);
  EXPECT_EQ(held.audio->vtbl->setProcessing(held.audio, 0), kResultOk);
  // The first true is the refused call: the hook was asked although the flag did not change.
  EXPECT_EQ(p.processing_calls, (std::vector<bool>{true, true, false}));
}

TEST(Capabilities, OutputEventRoomFollowsTheCapacityHook) {
  Capable held;
  held.Setup(48000, 256);
  CapableProcessor& p = *held.processor;
  // The setup alone has already asked for the capacity, with the maximum block size given to it,
  // before processing is switched on.
  EXPECT_EQ(p.capacity_asked_for, 256);
  ASSERT_EQ(held.audio->vtbl->setProcessing(held.audio, 1), kResultOk);
  Buffers buf(256);
  hostkit::EventList in(1000), out(1000);
  // Integer division spreads 400 notes over the block in rising order: note 0 falls on sample 0
  // and note 399 on 399 * 256 / 400 = 255, the last sample. The modulo keeps pitches within 0 to
  // 127.
  for (int i = 0; i < 400; ++i) in.AddNoteOn(i * 256 / 400, 0, i % 128, 0.5f);
  buf.data.inputEvents = in.Iface();
  buf.data.outputEvents = out.Iface();
  ASSERT_EQ(held.audio->vtbl->process(held.audio, &buf.data), kResultOk);
  EXPECT_EQ(out.EventCount(), 400) << "beyond the 128 a processor gets without the hook";
}

// A restart reaches the handler in two ways: the processor calls its notifier, or loading a state
// leaves it with another latency than before.
TEST(Capabilities, LatencyChangesReachTheHostAsARestart) {
  hostkit::ComponentHandler handler;
  Capable held;
  CapableProcessor& p = *held.processor;
  ASSERT_EQ(held.controller->vtbl->setComponentHandler(held.controller, handler.Iface()),
            kResultOk);
  const hostkit::HandlerCall restart{hostkit::HandlerCall::kRestartComponent, 0, 0, kLatencyChanged,
                                     ""};

  p.latency = 32;
  // The notifier must be installed without any setup, as this test does none. Calling an empty
  // std::function would throw.
  ASSERT_TRUE(p.latency_changed);
  p.latency_changed();
  EXPECT_EQ(handler.Calls(), std::vector<hostkit::HandlerCall>{restart});
  EXPECT_EQ(held.audio->vtbl->getLatencySamples(held.audio), 32u);

  hostkit::MemoryStream saved;
  ASSERT_EQ(held.component->vtbl->getState(held.component, saved.Iface()), kResultOk);
  hostkit::MemoryStream same(saved.Bytes());
  // The saved byte is 32 and the latency is still 32, so this load must not cause a second
  // restart.
  ASSERT_EQ(held.component->vtbl->setState(held.component, same.Iface()), kResultOk);
  EXPECT_EQ(handler.Calls().size(), 1u) << "a load that keeps the latency";

  // Set without the notifier, so the handler hears nothing yet. The load then moves the latency
  // from 0 to 32, and that change is what adds the second restart.
  p.latency = 0;
  hostkit::MemoryStream back(saved.Bytes());
  // The state goes in through the controller this time and still reaches the same processor, as
  // the restored latency shows.
  ASSERT_EQ(held.controller->vtbl->setComponentState(held.controller, back.Iface()), kResultOk);
  EXPECT_EQ(p.latency, 32);
  EXPECT_EQ(handler.Calls(), (std::vector<hostkit::HandlerCall>{restart, restart}));
  // Detaches the handler while both objects exist; it was declared before the instance and is
  // destroyed after it.
  held.controller->vtbl->setComponentHandler(held.controller, nullptr);
}

}  // namespace
}  // namespace vst3test
