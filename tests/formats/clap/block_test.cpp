// The CLAP wrapper's block path with a processor that records what each sub-block sees: the
// host's transport as the framework's, and the block split at each parameter event's time as
// the VST 3 edition splits it.
#include <gtest/gtest.h>

#include <vector>

#include "formats/clap/abi.h"
#include "heddle/bus/configuration.h"
#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/export.h"
#include "heddle/process/context.h"
#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"
#include "support/test_description.h"

// The symbol a CLAP host looks up by name, hence the C linkage.
extern "C" const clap::clap_plugin_entry clap_entry;

namespace {

using namespace clap;

// One ProcessAudio call: its length, the plain gain in force and its own copy of the transport,
// which stays readable after the call.
struct SubBlock {
  int32_t frames;
  double gain;
  heddle::process::TransportInfo transport;
};
// Global because the factory creates the processor and the tests never hold a pointer to it. It
// outlives each plug-in, so it has to be cleared between uses.
std::vector<SubBlock> recorded;

class Recording : public heddle::Processor {
 public:
  // The range -1 to 1 differs from the normalized 0 to 1, so a mix-up of plain and normalized
  // values would show: plain 0.25 is normalized 0.625.
  Recording() : buses_(heddle::bus::Stereo()) {
    (void)registry_.Add({heddle::param::Continuous(5, "Gain").Range(-1, 1).Build()});
  }
  heddle::Error Initialize(double, int32_t) override { return {}; }
  void ProcessAudio(heddle::process::Context& ctx) override {
    recorded.push_back({ctx.NumSamples(), registry_.Find(5)->GetPlain(), ctx.transport});
  }
  heddle::bus::Configuration* GetBuses() override { return &buses_; }
  heddle::param::Registry* GetParameters() override { return &registry_; }
  bool UsesTransport() const override { return true; }

 private:
  heddle::bus::Configuration buses_;
  heddle::param::Registry registry_;
};

// Static storage, so that the description can go on referring to it after the lambda has returned.
constexpr std::string_view kFeatures[] = {"audio-effect"};
constexpr heddle::Description kTest = [] {
  heddle::Description d = testsupport::kTestDescription;
  d.clap.features = kFeatures;
  return d;
}();

class Block : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(clap_entry.init("test.clap"));
    // The factory is available only after the entry's init, and the plug-in must be initialized,
    // activated and started in that order before it may process.
    const auto* f =
        static_cast<const clap_plugin_factory*>(clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
    plugin_ = f->create_plugin(f, host_.Record(), "test.plugin");
    ASSERT_NE(plugin_, nullptr);
    // The && stops at the first step that fails. The limit of 512 frames matches audio_ and the
    // longest block the tests send.
    ASSERT_TRUE(plugin_->init(plugin_) && plugin_->activate(plugin_, 44100, 1, 512) &&
                plugin_->start_processing(plugin_));
    recorded.clear();
  }
  void TearDown() override {
    plugin_->deactivate(plugin_);
    plugin_->destroy(plugin_);
    clap_entry.deinit();
  }
  hostkit::ClapHost host_;
  const clap_plugin* plugin_ = nullptr;
  hostkit::ClapAudio audio_{512};
};

TEST_F(Block, TheHostsTransportReachesTheProcessor) {
  clap_event_transport t{};
  // The braces above zero the rest of the struct, so flags not set below, such as recording, stay
  // off.
  t.header = {sizeof t, 0, 0, CLAP_EVENT_TRANSPORT, 0};
  t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
            CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_HAS_TIME_SIGNATURE |
            CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_IS_LOOP_ACTIVE;
  t.tempo = 90;
  // CLAP sends beats and seconds as fixed point with 31 fractional bits, so n << 31 is exactly n.
  t.song_pos_beats = 6LL << 31;  // 6 beats: 4 s at 90 BPM
  t.song_pos_seconds = 4LL << 31;
  t.bar_start = 4LL << 31;
  t.loop_start_beats = 2LL << 31;
  t.loop_end_beats = 10LL << 31;
  t.tsig_num = 3;
  t.tsig_denom = 8;
  audio_.Record().transport = &t;
  audio_.Process(plugin_, 256);  // fills the rest of the record; its transport is used next
  // Drops what the call above recorded, so the count of one below belongs to the second call.
  recorded.clear();
  // A shallow copy: its buffer pointers still lead into audio_, and only the steady time differs.
  clap_process record = audio_.Record();
  record.steady_time = 256;
  ASSERT_EQ(plugin_->process(plugin_, &record), CLAP_PROCESS_CONTINUE);
  ASSERT_EQ(recorded.size(), 1u);
  const heddle::process::TransportInfo& r = recorded[0].transport;
  EXPECT_TRUE(r.is_playing && r.is_cycling && !r.is_recording);
  EXPECT_TRUE(r.has_tempo && r.has_musical_time && r.has_bar_position && r.has_cycle);
  EXPECT_EQ(r.tempo, 90);
  EXPECT_EQ(r.project_time_music, 6);
  EXPECT_EQ(r.bar_position_music, 4);
  EXPECT_EQ(r.cycle_start_music, 2);
  EXPECT_EQ(r.cycle_end_music, 10);
  EXPECT_EQ(r.time_sig_numerator, 3);
  EXPECT_EQ(r.time_sig_denominator, 8);
  // Derived from the seconds and the activation rate: 4 * 44100 = 176400.
  EXPECT_EQ(r.project_time_samples, 4 * 44100);
  EXPECT_TRUE(r.has_continuous_time);
  EXPECT_EQ(r.continuous_time_samples, 256) << "the host's steady time";
}

TEST_F(Block, ParameterEventsSplitTheBlockAtTheirTimes) {
  hostkit::ClapInputEvents events;
  // An event at frame 0 sets the value for the first piece and does not cut off an empty one.
  events.AddParamValue(0, 5, 0.25);
  events.AddParamValue(100, 5, -0.5);
  events.AddParamValue(100, 5, -0.75);  // the same time: the later one has the last word
  events.AddParamValue(300, 5, 1);
  ASSERT_EQ(audio_.Process(plugin_, 512, &events), CLAP_PROCESS_CONTINUE);
  ASSERT_EQ(recorded.size(), 3u);
  // The pieces are 0 to 100, 100 to 300 and 300 to 512, and their lengths add up to 512. The two
  // events at 100 make one cut, not a piece of no length.
  const std::vector<std::pair<int32_t, double>> expected = {{100, 0.25}, {200, -0.75}, {212, 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(recorded[i].frames, expected[i].first) << i;
    EXPECT_NEAR(recorded[i].gain, expected[i].second, 1e-12) << i;
  }
  recorded.clear();
  // No event list is passed this time, and the record's transport was never set in this test.
  ASSERT_EQ(audio_.Process(plugin_, 512), CLAP_PROCESS_CONTINUE);
  ASSERT_EQ(recorded.size(), 1u) << "a block without events is one piece";
  EXPECT_FALSE(recorded[0].transport.has_tempo) << "no transport, nothing of one";
}

}  // namespace

// Makes Recording, described by kTest, the plug-in that the entry's factory creates for the
// fixture.
HEDDLE_EXPORT_PLUGIN(kTest, Recording)
