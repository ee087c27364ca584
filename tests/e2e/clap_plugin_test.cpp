// The CLAP edition loaded from Tarnel.clap as a host loads it: what it lists, its parameters
// against the VST 3 edition's host texts, its answers to a host that misbehaves, its state
// streams, presets, reset, and a block path that neither allocates nor locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"
#include "hostkit/clap_streams.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/realtime_probe.h"

namespace {

using namespace clap;
using hostkit::ClapAudio;
using hostkit::ClapHost;
using hostkit::ClapHostOffers;
using hostkit::ClapInputEvents;
using hostkit::ClapInstance;
using hostkit::ClapOutputEvents;

constexpr double kRate = 48000;
constexpr uint32_t kBlock = 256;
// Serves as a bad input, and as the starting value of variables a call should fill: NaN compares
// unequal to everything, itself included, so a call that reports success without writing its
// result still fails the comparison that follows.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<hostkit::ClapLibrary> Library() {
  // Opened at the first call and held by the static until the program exits, so the fixture's
  // instances and the tests that reach the factories directly all work on one loaded library.
  static const std::shared_ptr<hostkit::ClapLibrary> kLibrary =
      hostkit::ClapLibrary::Open(TARNEL_CLAP_FILE);
  return kLibrary;
}

// A guitar-like test tone in both channels, different per block.
void FillInput(ClapAudio& audio, uint32_t frames, int block) {
  for (uint32_t i = 0; i < frames; ++i) {
    // Time runs on from block to block, so calls with the same frame count and rising block
    // numbers join without a jump: block 2 of 256 frames starts at sample 512, or about 10.7 ms.
    // It is counted at kRate whatever rate the plug-in was activated with, which is enough where
    // two outputs are only compared with each other.
    const double t = double(block * int(frames) + int(i)) / kRate;
    // A 196 Hz sine whose decay restarts every half second, like a string plucked again. Over that
    // half second the envelope falls from 0.4 to 0.4 * exp(-1.5), about 0.09, so the engine sees
    // both loud and quiet input.
    audio.In(0)[i] =
        float(0.4 * std::sin(2 * std::numbers::pi * 196 * t) * std::exp(-3 * std::fmod(t, 0.5)));
    audio.In(1)[i] = audio.In(0)[i];
  }
}

// Gives each test a fresh host and an instance created on it but not yet initialised. Tests pick
// their own starting point: Init for main-thread work, Start where audio has to run, or neither to
// probe calls made too early.
class ClapPlugin : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<ClapHost>();
    plugin_ = std::make_unique<ClapInstance>(Library(), *host_);
  }
  const clap_plugin* Raw() const { return plugin_->Raw(); }
  const clap_plugin_params& Params() const {
    return plugin_->Need<clap_plugin_params>(CLAP_EXT_PARAMS);
  }
  double Value(clap_id id) const {
    // ASSERT macros need a function returning void, so a refused read is recorded with EXPECT and
    // NaN is returned; the caller's own comparison then fails as well instead of passing on a
    // leftover value.
    double v = kNaN;
    EXPECT_TRUE(Params().get_value(Raw(), id, &v)) << id;
    return v;
  }
  // A VST 3 instance of the same plug-in, for its host texts and values.
  static std::unique_ptr<hostkit::Plugin> Vst3() {
    // Each call makes a separate instance, initialised but not activated, so nothing carries over
    // between tests. Tests that want sound from it set up processing and activate it themselves,
    // and each test closes it as its last step.
    auto p = hostkit::Plugin::Create(hostkit::OpenTestBundle());
    p->Initialize();
    return p;
  }

  // Declared before plugin_ because members are destroyed in reverse order: the instance was
  // created on this host and has to go first, while the host's callbacks still exist.
  std::unique_ptr<ClapHost> host_;
  std::unique_ptr<ClapInstance> plugin_;
};

// Needs no fixture: the descriptor and the factories belong to the library and are answered before
// any instance exists, which is how a scanning host reads them.
TEST(ClapEntry, DescribesTheAmpFromItsOneDescription) {
  const clap_plugin_descriptor& d = Library()->Descriptor();
  EXPECT_STREQ(d.id, "audio.quellmark.tarnel");
  EXPECT_STREQ(d.name, "Tarnel");
  EXPECT_STREQ(d.vendor, "Quellmark");
  EXPECT_STREQ(d.url, "https://quellmark.audio");
  EXPECT_STREQ(d.version, "1.0.0");
  EXPECT_NE(std::string(d.description).find("guitar pre-amplifier"), std::string::npos);
  std::vector<std::string> features;
  // The feature list is an array of C strings ended by a null pointer. Copying it into a vector
  // lets the comparison cover order and length too, so an extra or missing feature fails.
  for (const char* const* f = d.features; *f; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "distortion", "stereo", "mono"}));
  EXPECT_TRUE(VersionIsCompatible(d.clap_version));
  const clap_plugin_factory& f = Library()->PluginFactory();
  EXPECT_EQ(f.get_plugin_count(&f), 1u);
  // With one plug-in, index 1 is the first one out of range and gets null instead of a descriptor.
  EXPECT_EQ(f.get_plugin_descriptor(&f, 1), nullptr);
  // Hosts may init again before deinit; each init is matched by one deinit.
  EXPECT_TRUE(Library()->Entry().init(TARNEL_CLAP_FILE));
  Library()->Entry().deinit();
  for (const char* id :
       {"clap.preset-discovery-factory/2", "clap.preset-discovery-factory/draft-2"})
    EXPECT_NE(Library()->Factory(id), nullptr) << id;
  EXPECT_EQ(Library()->Factory("clap.plugin-invalidation-factory/1"), nullptr);
  EXPECT_EQ(Library()->Factory(nullptr), nullptr);
}

TEST_F(ClapPlugin, OffersTheExtensionsOfAStereoEffectWithAnEditor) {
  EXPECT_EQ(plugin_->Extension<void>(CLAP_EXT_PARAMS), nullptr) << "nothing before init";
  ASSERT_TRUE(plugin_->Init());
  // Holds identifiers that must be answered next to ones that must not. Preset loading is offered
  // under its current and its draft/2 identifier, while draft/0 is refused, so the version suffix
  // counts as part of the match.
  constexpr struct {
    const char* id;
    bool offered;
  } kCases[] = {
      {"clap.audio-ports", true},
      {"clap.params", true},
      {"clap.state", true},
      {"clap.latency", true},
      {"clap.tail", true},
      {"clap.render", true},
      {"clap.gui", true},
      {"clap.timer-support", true},
      {"clap.posix-fd-support", true},
      {"clap.preset-load/2", true},
      {"clap.preset-load.draft/2", true},
      {"clap.preset-load.draft/0", false},
      {"clap.note-ports", false},
      {"clap.state-context/2", false},
      {"", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(plugin_->Extension<void>(c.id) != nullptr, c.offered) << c.id;
  EXPECT_EQ(plugin_->Extension<void>(nullptr), nullptr);
  // Carla uses the GUI only when every function is there.
  const auto& gui = plugin_->Need<clap_plugin_gui>(CLAP_EXT_GUI);
  // The GUI record consists of function pointers alone, so it can be walked as an array of
  // pointers. The slot count comes from the record's size, so functions are covered without being
  // named here. This relies on function and object pointers having the same size, as they do on
  // POSIX systems.
  const auto* slots = reinterpret_cast<void* const*>(&gui);
  for (size_t i = 0; i < sizeof gui / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << i;
  EXPECT_TRUE(gui.is_api_supported(Raw(), "x11", false));
  // The last argument asks for a floating window. Only embedding into an X11 parent is offered, so
  // the same API is refused once floating is requested.
  EXPECT_FALSE(gui.is_api_supported(Raw(), "x11", true));
  EXPECT_FALSE(gui.is_api_supported(Raw(), "wayland", false));
  EXPECT_FALSE(gui.can_resize(Raw())) << "a fixed size, asked before create";
}

TEST_F(ClapPlugin, AudioPortsAreOneStereoPairInPlace) {
  ASSERT_TRUE(plugin_->Init());
  const auto& ports = plugin_->Need<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
  for (const bool input : {true, false}) {
    ASSERT_EQ(ports.count(Raw(), input), 1u);
    clap_audio_port_info info;
    ASSERT_TRUE(ports.get(Raw(), 0, input, &info));
    EXPECT_EQ(info.id, 0u);
    EXPECT_STREQ(info.name, input ? "Stereo In" : "Stereo Out");
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN) << "32-bit only";
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, "stereo");
    // Names the port on the opposite side that may share this one's buffers. Both directions
    // answer 0, so input and output form one pair, and a host may pass the same memory for both,
    // as SessionTwistsDoNotChangeTheSound does.
    EXPECT_EQ(info.in_place_pair, 0u);
    EXPECT_FALSE(ports.get(Raw(), 1, input, &info));
  }
  const auto& latency = plugin_->Need<clap_plugin_latency>(CLAP_EXT_LATENCY);
  EXPECT_EQ(latency.get(Raw()), 0u) << "valid before activation";
  EXPECT_EQ(plugin_->Need<clap_plugin_tail>(CLAP_EXT_TAIL).get(Raw()), 0u);
  const auto& render = plugin_->Need<clap_plugin_render>(CLAP_EXT_RENDER);
  EXPECT_FALSE(render.has_hard_realtime_requirement(Raw()));
  EXPECT_TRUE(render.set(Raw(), CLAP_RENDER_OFFLINE));
  EXPECT_TRUE(render.set(Raw(), CLAP_RENDER_REALTIME));
  // Neither of the two render modes. The mode set just before is valid, so the refusal is due to
  // the value alone.
  EXPECT_FALSE(render.set(Raw(), 7));
}

// The eight controls in the VST 3 edition's order under its IDs, with its ranges in plain
// units and its texts; Model and Process are stepped over their labels.
TEST_F(ClapPlugin, ParametersAreTheVst3EditionsControlsInPlainUnits) {
  ASSERT_TRUE(plugin_->Init());
  auto vst3 = Vst3();
  const std::vector<hostkit::ParamInfo> vst3_params = vst3->Parameters();
  ASSERT_EQ(Params().count(Raw()), 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    clap_param_info info;
    ASSERT_TRUE(Params().get_info(Raw(), i, &info));
    // For these eight controls the CLAP index, the CLAP ID and the position in the VST 3 list are
    // the same number, which is why i serves as all three in the calls below.
    const hostkit::ParamInfo& v = vst3_params[i];
    EXPECT_EQ(info.id, i);
    EXPECT_EQ(info.id, v.id);
    EXPECT_EQ(info.name, v.title);
    EXPECT_STREQ(info.module, "");
    const bool stepped = i == 0 || i == 4;
    EXPECT_EQ(info.flags, CLAP_PARAM_IS_AUTOMATABLE |
                              (stepped ? CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM : 0u))
        << info.name;
    EXPECT_EQ(info.min_value, vst3->NormalizedToPlain(i, 0)) << info.name;
    EXPECT_EQ(info.max_value, vst3->NormalizedToPlain(i, 1)) << info.name;
    EXPECT_EQ(info.default_value, vst3->NormalizedToPlain(i, v.default_normalized)) << info.name;
    EXPECT_EQ(Value(i), info.default_value) << info.name;
    // Every plain value's text is the VST 3 text of its normalized value, and reads back.
    for (double n = 0; n <= 1; n += 1.0 / 12) {
      // The loop's twelfths need not land on a step, so a stepped control is rounded to a whole
      // value first. The expected text then goes back through the normalized value of that rounded
      // number, so both editions are asked about the same step.
      const double plain =
          stepped ? std::round(vst3->NormalizedToPlain(i, n)) : vst3->NormalizedToPlain(i, n);
      const std::string expected = vst3->ValueText(i, vst3->PlainToNormalized(i, plain));
      char text[256];
      ASSERT_TRUE(Params().value_to_text(Raw(), i, plain, text, sizeof text)) << info.name;
      EXPECT_EQ(text, expected) << info.name << " at " << plain;
      double back = kNaN;
      ASSERT_TRUE(Params().text_to_value(Raw(), i, text, &back)) << text;
      // The value read back is judged by its text, not by its number: a text carries only so many
      // digits, so back may differ slightly from plain and still be right, as long as it displays
      // the same.
      EXPECT_EQ(vst3->ValueText(i, vst3->PlainToNormalized(i, back)), expected) << text;
    }
  }
  clap_param_info info;
  // Eight parameters make 7 the last index, so 8 must be refused; the IDs below show that the
  // controls left out of the list cannot be reached by ID either.
  EXPECT_FALSE(Params().get_info(Raw(), 8, &info)) << "no program selector, no outputs";
  for (clap_id hidden : {8u, 9u, 10u, 99u}) {
    double v = 0;
    EXPECT_FALSE(Params().get_value(Raw(), hidden, &v)) << hidden;
  }
  vst3->Close();
}

// A VST 3 state can hold Model between its steps; CLAP is told the step the engine plays,
// whose label the texts show, so that value, text and sound agree.
TEST_F(ClapPlugin, ModelBetweenStepsReadsAsTheStepItSoundsAs) {
  ASSERT_TRUE(plugin_->Init());
  auto vst3 = Vst3();
  // Seven steps span the range, so the step is the normalized value times 6, rounded to nearest:
  // 0.55 gives 3.3 and step 3, 0.6 gives 3.6 and step 4. The pair 0.07 (0.42, step 0) and 0.09
  // (0.54, step 1) sits on both sides of a boundary; cutting the range into seven equal parts
  // would put 0.09 in step 0.
  constexpr struct {
    double normalized;
    double step;
  } kCases[] = {{0.55, 3}, {0.6, 4}, {0.07, 0}, {0.09, 1}, {0.999, 6}};
  for (const auto& c : kCases) {
    vst3->SetNormalized(0, c.normalized);
    // Both editions read and write the same state bytes, so the VST 3 instance can produce a value
    // between steps and hand it over. Saving again must return those very bytes: 0.55 must not
    // come back as 0.5, the exact position of step 3.
    ASSERT_TRUE(plugin_->LoadState(vst3->GetState()));
    EXPECT_EQ(Value(0), c.step) << c.normalized;
    char text[256];
    ASSERT_TRUE(Params().value_to_text(Raw(), 0, Value(0), text, sizeof text));
    EXPECT_EQ(text, vst3->ValueText(0, c.normalized)) << c.normalized;
    EXPECT_EQ(plugin_->SaveState(), vst3->GetState()) << "the stored value stays as it was";
  }
  vst3->Close();
}

// One host mistake each: a defined answer, and the instance still works afterwards.
TEST_F(ClapPlugin, BadCallsGetDefinedAnswers) {
  const clap_plugin_factory& f = Library()->PluginFactory();
  EXPECT_EQ(f.create_plugin(&f, host_->Record(), "audio.quellmark.other"), nullptr);
  EXPECT_EQ(f.create_plugin(&f, host_->Record(), nullptr), nullptr);
  EXPECT_EQ(f.create_plugin(&f, nullptr, "audio.quellmark.tarnel"), nullptr);
  EXPECT_FALSE(plugin_->Activate(kRate, 1, kBlock)) << "before init";
  ASSERT_TRUE(plugin_->Init());
  EXPECT_FALSE(plugin_->Init()) << "init twice";
  ClapAudio audio(kBlock);
  EXPECT_EQ(audio.Process(Raw(), kBlock), CLAP_PROCESS_ERROR) << "before activate";
  // Each row breaks one condition: a rate that is zero, negative, NaN or infinite, a minimum block
  // above the maximum, an empty block range, and a maximum of 2147483648 frames, one more than a
  // signed 32-bit count can hold.
  constexpr struct {
    double rate;
    uint32_t min, max;
  } kActivations[] = {
      {0, 1, kBlock},          {-48000, 1, kBlock},         {kNaN, 1, kBlock},
      {INFINITY, 1, kBlock},   {kRate, kBlock + 1, kBlock}, {kRate, 0, 0},
      {kRate, 1, 0x80000000u},
  };
  for (const auto& a : kActivations)
    EXPECT_FALSE(plugin_->Activate(a.rate, a.min, a.max)) << a.rate << " " << a.min << " " << a.max;
  // The same instance must still activate after all the refusals, so a refused call may leave
  // nothing half set up. The activation made here stays in force for the rest of the test.
  ASSERT_TRUE(plugin_->Activate(kRate, 1, kBlock));
  EXPECT_FALSE(plugin_->Activate(kRate, 1, kBlock)) << "activate twice";
  EXPECT_EQ(audio.Process(Raw(), kBlock), CLAP_PROCESS_ERROR) << "before start_processing";
  ASSERT_TRUE(plugin_->StartProcessing());

  // Each entry damages one field of a record that is otherwise complete, so an error can only come
  // from that field. The last one asks for 257 frames where the activation allowed 256.
  const std::function<void(ClapAudio&)> spoilers[] = {
      [](ClapAudio& a) { a.OutputPort().channel_count = 1; },
      [](ClapAudio& a) { a.InputPort().channel_count = 3; },
      [](ClapAudio& a) { a.OutputPort().data32 = nullptr; },
      [](ClapAudio& a) { a.InputPort().data32 = nullptr; },
      [](ClapAudio& a) { a.OutputPort().data32[1] = nullptr; },
      [](ClapAudio& a) { a.Record().audio_outputs = nullptr; },
      [](ClapAudio& a) { a.Record().audio_inputs_count = 0; },
      [](ClapAudio& a) { a.Record().frames_count = kBlock + 1; },
  };
  for (size_t i = 0; i < std::size(spoilers); ++i) {
    // A new ClapAudio for each case keeps the damage from adding up; with a shared one, later
    // cases would fail for an earlier reason.
    ClapAudio spoiled(kBlock);
    spoiled.Process(Raw(), 0);  // fills the record
    spoilers[i](spoiled);
    // The damaged record goes straight to the plug-in's process function. Going through
    // ClapAudio::Process again would fill the record anew and could undo the damage.
    const clap_process record = spoiled.Record();
    EXPECT_EQ(Raw()->process(Raw(), &record), CLAP_PROCESS_ERROR) << "case " << i;
  }
  EXPECT_EQ(Raw()->process(Raw(), nullptr), CLAP_PROCESS_ERROR);
  FillInput(audio, kBlock, 0);
  // The undamaged buffers play in the same activation, without a restart, which shows that the
  // errors did not stop processing.
  EXPECT_EQ(audio.Process(Raw(), kBlock), CLAP_PROCESS_CONTINUE) << "still working";
  // A set bit would tell the host that the channel holds one constant value and need not be read,
  // so a block with a tone in it must leave both bits clear.
  EXPECT_EQ(audio.OutputPort().constant_mask, 0u) << "real audio was written";

  double v = 0;
  char text[8];
  EXPECT_FALSE(Params().text_to_value(Raw(), 1, "loud", &v));
  EXPECT_FALSE(Params().text_to_value(Raw(), 1, nullptr, &v));
  EXPECT_FALSE(Params().text_to_value(Raw(), 42, "1", &v));
  EXPECT_FALSE(Params().value_to_text(Raw(), 42, 1, text, sizeof text));
  EXPECT_FALSE(Params().value_to_text(Raw(), 1, kNaN, text, sizeof text));
  // A capacity of zero leaves no room even for the terminating null, so the call has to fail
  // without touching the buffer.
  EXPECT_FALSE(Params().value_to_text(Raw(), 5, 100, text, 0));
  EXPECT_FALSE(Params().get_value(Raw(), 1, nullptr));
}

// Events a host should not send change nothing; events out of order or past the block still
// apply, in time order, the late ones at the block's end.
TEST_F(ClapPlugin, ParameterEventsThatCannotApplyChangeNothing) {
  plugin_->Start(kRate, kBlock);
  ClapAudio audio(kBlock);
  // The saved state is the witness for all the events below: it covers every control and the trim
  // history at once, so one comparison of bytes shows that none of them left a trace.
  const std::vector<uint8_t> before = plugin_->SaveState();
  ClapInputEvents events;
  events.AddParamValue(0, 8, 1);     // the program selector, not a CLAP parameter
  events.AddParamValue(0, 9, 3);     // an output
  events.AddParamValue(0, 77, 3);    // unknown
  events.AddParamValue(0, 1, kNaN);  // no number
  events.AddParamValue(0, 1, INFINITY);
  clap_event_param_value per_key;
  std::memset(&per_key, 0, sizeof per_key);
  // The header's fields are size, time, event space, type and flags; space 0 is CLAP's own.
  // Clearing the whole record first keeps padding and unused fields defined.
  per_key.header = {sizeof per_key, 0, 0, CLAP_EVENT_PARAM_VALUE, 0};
  per_key.param_id = 1;
  // In CLAP -1 means any note or any port. Key 60 on channel 0 below is what narrows this event to
  // a single note and makes it inapplicable.
  per_key.note_id = per_key.port_index = -1;
  per_key.key = 60;
  per_key.channel = 0;
  per_key.value = 40;  // one note's value: the amp has no notes
  events.Add(per_key.header);
  clap_event_param_value other_space = per_key;
  other_space.header.space_id = 7;
  // Key and channel go back to -1 so that the foreign space is the only thing wrong with this
  // event; otherwise it could be dropped for being per note, and the space check would go
  // untested.
  other_space.key = other_space.channel = -1;
  events.Add(other_space.header);
  EXPECT_EQ(audio.Process(Raw(), kBlock, &events), CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(plugin_->SaveState(), before);

  events.Clear();
  // Drive is sent at sample 200 first and at sample 10 second. Applied in list order it would end
  // at -30; applied in time order it ends at 30. The third event lies at 1256, far past the
  // 256-frame block, and must still take effect.
  events.AddParamValue(200, 1, 30);
  events.AddParamValue(10, 1, -30);
  events.AddParamValue(kBlock + 1000, 3, -6);
  EXPECT_EQ(audio.Process(Raw(), kBlock, &events), CLAP_PROCESS_CONTINUE);
  EXPECT_NEAR(Value(1), 30, 1e-9) << "the later event in time has the last word";
  EXPECT_NEAR(Value(3), -6, 1e-9);
}

// Before activation a host's changes come through flush, on the main thread; they apply as the
// same events in the first block would.
TEST_F(ClapPlugin, FlushBeforeActivationTakesTheHostsValues) {
  ASSERT_TRUE(plugin_->Init());
  ClapInputEvents events;
  events.AddParamValue(0, 0, 2);
  events.AddParamValue(0, 1, -50);
  ClapOutputEvents out;
  Params().flush(Raw(), events.List(), out.List());
  EXPECT_EQ(Value(0), 2);
  EXPECT_NEAR(Value(1), -50, 1e-9);
  EXPECT_TRUE(out.Events().empty()) << "nothing was edited";
  ASSERT_TRUE(plugin_->Activate(kRate, 1, kBlock) && plugin_->StartProcessing());

  ClapInstance other(Library(), *host_);
  other.Start(kRate, kBlock);
  ClapAudio audio(kBlock);
  // A block of zero frames applies the events without running any audio, so the two instances can
  // differ only in how the values reached them: through flush before activation, or through
  // process after it.
  audio.Process(other.Raw(), 0, &events);
  EXPECT_EQ(plugin_->SaveState(), other.SaveState()) << "values and trim history alike";
}

// Qtractor sends each change twice in a block, with note and port 0: applied once, the trim
// history is the same as from one event.
TEST_F(ClapPlugin, QtractorsDuplicatedEventsApplyOnce) {
  // Plays eight blocks on a newly created instance and returns the left channel together with the
  // final state, so that two runs can be compared in both sound and stored history.
  auto play = [](ClapInstance& p, bool twice) {
    p.Start(kRate, kBlock);
    ClapAudio audio(kBlock);
    ClapInputEvents events;
    std::vector<float> out;
    const double drives[] = {-40, 30, -20, 50};
    for (int b = 0; b < 8; ++b) {
      events.Clear();
      // Only even blocks carry events, so blocks 0, 2, 4 and 6 set Drive to -40, 30, -20 and 50,
      // and each value then has an odd block to play on undisturbed. With twice set, the same
      // event is listed two times at the same offset.
      for (int copy = 0; copy < (twice ? 2 : 1) && b % 2 == 0; ++copy) {
        clap_event_param_value e;
        std::memset(&e, 0, sizeof e);
        e.header = {sizeof e, 0, 0, CLAP_EVENT_PARAM_VALUE, 0};
        e.param_id = 1;
        e.note_id = e.port_index = 0;
        e.channel = e.key = -1;
        e.value = drives[b / 2];
        events.Add(e.header);
      }
      FillInput(audio, kBlock, b);
      EXPECT_EQ(audio.Process(p.Raw(), kBlock, &events), CLAP_PROCESS_CONTINUE);
      out.insert(out.end(), audio.Out(0), audio.Out(0) + kBlock);
    }
    return std::make_pair(out, p.SaveState());
  };
  // A second instance is needed because the state keeps a history: replaying on the first one
  // would start from what the first run left behind.
  ClapInstance other(Library(), *host_);
  const auto once = play(*plugin_, false), twice = play(other, true);
  EXPECT_EQ(twice.second, once.second);
  EXPECT_TRUE(twice.first == once.first) << "the same sound";
}

// The state crosses streams that give a byte at a time; a stream that fails or ends early
// leaves the instance exactly as it was.
TEST_F(ClapPlugin, StateStreamsThatMisbehaveLeaveTheStateWhole) {
  ClapInstance source(Library(), *host_);
  source.Start(kRate, kBlock);
  ClapAudio audio(kBlock);
  ClapInputEvents events;
  for (const auto& [id, v] : std::vector<std::pair<clap_id, double>>{{0, 4}, {1, 60}, {3, -3}})
    events.AddParamValue(0, id, v);
  audio.Process(source.Raw(), kBlock, &events);
  const std::vector<uint8_t> blob = source.SaveState();
  // The bad streams below depend on this size: 270 is the offset of the last byte, so a stream
  // failing there has delivered everything but one. If the state format grows, that case has to
  // move with it.
  ASSERT_EQ(blob.size(), 271u);

  ASSERT_TRUE(plugin_->Init());
  const std::vector<uint8_t> fresh = plugin_->SaveState();
  const auto& state = plugin_->Need<clap_plugin_state>(CLAP_EXT_STATE);
  // A failing stream reports an error, while the one that ends early simply has no more to give
  // after 270 bytes. The loader has to notice the second kind itself, by finding the state
  // incomplete.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    uint64_t chunk;
    std::optional<uint64_t> fail_after;
  } bad_streams[] = {
      {"a stream that fails at once", blob, 64, 0},
      {"a stream that fails half-way", blob, 64, 128},
      {"a stream that fails at the last byte", blob, 1, 270},
      {"a stream that ends early", {blob.begin(), blob.end() - 1}, 7, std::nullopt},
      {"an empty stream", {}, 64, std::nullopt},
  };
  for (const auto& c : bad_streams) {
    hostkit::ClapIStream in(c.bytes, c.chunk, c.fail_after);
    EXPECT_FALSE(state.load(Raw(), in.Stream())) << c.what;
    // Checked after each stream, as all of them load into the same instance: values applied before
    // the whole state had arrived would show here and be pinned on the right case.
    EXPECT_EQ(plugin_->SaveState(), fresh) << c.what;
  }
  EXPECT_FALSE(state.load(Raw(), nullptr));
  EXPECT_TRUE(plugin_->LoadState(blob, 1)) << "a byte per read";
  EXPECT_EQ(plugin_->SaveState(), blob);
  EXPECT_EQ(Value(0), 4);
  EXPECT_GE(host_->Calls().rescans_values, 1) << "the host hears of the loaded values";

  // Takes 3 bytes a write, so the 271 bytes need 91 writes, the last with a single byte. The save
  // has to carry on from the count each write accepted instead of assuming everything went out.
  hostkit::ClapOStream trickle(3);
  ASSERT_TRUE(state.save(Raw(), trickle.Stream()));
  EXPECT_EQ(trickle.Bytes(), blob);
  // Fails after 100 of the 271 bytes; a save that got only part of the state out must report
  // failure, or the host would keep a truncated state.
  hostkit::ClapOStream failing(16, 100);
  EXPECT_FALSE(state.save(Raw(), failing.Stream()));
  EXPECT_FALSE(state.save(Raw(), nullptr));
}

// Reset clears the engine as deactivating and activating the VST 3 edition does.
TEST_F(ClapPlugin, ResetSoundsAsTheVst3EditionsReactivation) {
  plugin_->Start(kRate, kBlock);
  auto vst3 = Vst3();
  vst3->SetupProcessing(kRate, kBlock);
  vst3->Activate();
  ClapAudio audio(kBlock);
  std::vector<float> vst3_out_l(kBlock), vst3_out_r(kBlock);
  float* vst3_out[2] = {vst3_out_l.data(), vst3_out_r.data()};
  // Feeds the same input to both editions and tells whether their left outputs match bit for bit.
  // Both engines must see every block, in the same order, because what they play depends on what
  // came before.
  auto block = [&](int b) {
    FillInput(audio, kBlock, b);
    const float* in[2] = {audio.In(0), audio.In(1)};
    EXPECT_EQ(vst3->Process(in, vst3_out, int32_t(kBlock)), vst3::kResultOk);
    EXPECT_EQ(audio.Process(Raw(), kBlock), CLAP_PROCESS_CONTINUE);
    return std::memcmp(audio.Out(0), vst3_out_l.data(), kBlock * sizeof(float)) == 0;
  };
  // These blocks give both engines a past. Without it a reset that did nothing would pass, since
  // there would be nothing to clear.
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(block(b)) << b;
  Raw()->reset(Raw());
  vst3->Deactivate();
  vst3->Activate();
  float energy = 0;
  for (int b = 6; b < 10; ++b) {
    EXPECT_TRUE(block(b)) << b;
    for (uint32_t i = 0; i < kBlock; ++i) energy += std::fabs(audio.Out(0)[i]);
  }
  // Guards the comparisons above: two silent outputs would also be identical.
  EXPECT_GT(energy, 1);
  // Qtractor deactivates without stopping; a new activation plays again.
  Raw()->deactivate(Raw());
  ASSERT_TRUE(Raw()->activate(Raw(), 44100, 64, kBlock));
  // Being in the processing state does not survive the deactivation, even though it was never
  // stopped: the new activation refuses audio until start_processing is called again.
  EXPECT_EQ(audio.Process(Raw(), kBlock), CLAP_PROCESS_ERROR) << "not yet processing";
  ASSERT_TRUE(Raw()->start_processing(Raw()));
  EXPECT_EQ(audio.Process(Raw(), kBlock), CLAP_PROCESS_CONTINUE);
  vst3->Close();
}

// Round after round a host reactivates at another rate and largest block. One instance is hosted
// plainly, its twin with every twist a host may add: buffers shared by input and output, offline
// rendering, a constant mask on silent input, flushes without events between blocks. The twists
// change nothing of the sound.
TEST_F(ClapPlugin, SessionTwistsDoNotChangeTheSound) {
  ClapInstance twin(Library(), *host_);
  ASSERT_TRUE(plugin_->Init() && twin.Init());
  const auto& render = twin.Need<clap_plugin_render>(CLAP_EXT_RENDER);
  const auto& params = twin.Need<clap_plugin_params>(CLAP_EXT_PARAMS);
  ClapInputEvents none;
  ClapOutputEvents out;
  // The largest blocks run from a single frame through 64 and 1024 to 257, which is no multiple of
  // the usual sizes. Every process call below uses the full size, so the twin may be activated
  // with its minimum equal to its maximum.
  const struct {
    double rate;
    uint32_t max_block;
  } kRounds[] = {{44100, 64}, {96000, 1}, {48000, 1024}, {192000, 257}};
  int block = 0;
  for (const auto& r : kRounds) {
    plugin_->Deactivate();
    twin.Deactivate();
    ASSERT_TRUE(render.set(twin.Raw(), block % 2 ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME));
    ASSERT_TRUE(plugin_->Activate(r.rate, 1, r.max_block) && plugin_->StartProcessing());
    ASSERT_TRUE(twin.Activate(r.rate, r.max_block, r.max_block) && twin.StartProcessing());
    ClapAudio plain(r.max_block), twisted(r.max_block);
    // From here on the twin writes its output over its own input. That is why the input is copied
    // in anew for each block and why the comparisons below read twisted.In, not twisted.Out.
    twisted.OutputPort().data32 = twisted.InputPort().data32;
    for (int b = 0; b < 12; ++b, ++block) {
      // Blocks 3, 7 and 11 of each round are silent. The zeros are really written as well, so the
      // mask set below is a true hint, and both instances get the same samples whether or not the
      // plug-in makes use of it.
      const bool silent = b % 4 == 3;
      FillInput(plain, r.max_block, block);
      if (silent) std::fill_n(plain.In(0), r.max_block, 0.0f);
      if (silent) std::fill_n(plain.In(1), r.max_block, 0.0f);
      std::copy_n(plain.In(0), r.max_block, twisted.In(0));
      std::copy_n(plain.In(1), r.max_block, twisted.In(1));
      twisted.InputPort().constant_mask = silent ? 0x3 : 0;
      params.flush(twin.Raw(), none.List(), out.List());
      ASSERT_EQ(plain.Process(plugin_->Raw(), r.max_block), CLAP_PROCESS_CONTINUE);
      ASSERT_EQ(twisted.Process(twin.Raw(), r.max_block), CLAP_PROCESS_CONTINUE);
      ASSERT_EQ(std::memcmp(plain.Out(0), twisted.In(0), r.max_block * sizeof(float)), 0)
          << r.rate << " Hz, block " << block;
      ASSERT_EQ(std::memcmp(plain.Out(1), twisted.In(1), r.max_block * sizeof(float)), 0)
          << r.rate << " Hz, block " << block;
    }
  }
}

// The two factory programs, listed without an instance and loaded by index or name, select
// what the VST 3 edition's program parameter selects.
TEST_F(ClapPlugin, FactoryProgramsAreDiscoveredAndLoaded) {
  const auto* factory = static_cast<const clap_preset_discovery_factory*>(
      Library()->Factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->count(factory), 1u);
  const clap_preset_discovery_provider_descriptor* d = factory->get_descriptor(factory, 0);
  ASSERT_NE(d, nullptr);
  // Collects what the provider reports. The callbacks below are C function pointers and so cannot
  // capture anything; they find this record through the user data pointer of the indexer or the
  // receiver.
  struct Found {
    std::vector<std::string> locations, presets, keys, plugin_ids;
  } found;
  // Zeroed, so callbacks not set below are null; a provider that came to need another one would
  // need it set here too.
  clap_preset_discovery_indexer indexer{};
  indexer.indexer_data = &found;
  indexer.declare_location = [](const clap_preset_discovery_indexer* ix,
                                const clap_preset_discovery_location* l) {
    auto* f = static_cast<Found*>(ix->indexer_data);
    // Packs three facts into one string to compare: name, whether a path was given, and kind. The
    // programs live inside the plug-in, so the location is null and the expected result is
    // "Factory Programs@plugin1".
    f->locations.push_back(std::string(l->name) + (l->location ? "@file" : "@plugin") +
                           std::to_string(l->kind));
    return true;
  };
  EXPECT_EQ(factory->create(factory, &indexer, "another.provider"), nullptr);
  // The calls have a fixed order: create with the advertised ID, init, during which the locations
  // are declared, then get_metadata, then destroy. What was found is kept as string copies and can
  // be compared after the provider is gone.
  const clap_preset_discovery_provider* provider = factory->create(factory, &indexer, d->id);
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->init(provider));
  EXPECT_EQ(found.locations, std::vector<std::string>{"Factory Programs@plugin1"});
  clap_preset_discovery_metadata_receiver receiver{};
  receiver.receiver_data = &found;
  receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver* r, const char* name,
                             const char* key) {
    static_cast<Found*>(r->receiver_data)->presets.push_back(name);
    static_cast<Found*>(r->receiver_data)->keys.push_back(key);
    return true;
  };
  receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver* r,
                              const clap_universal_plugin_id* id) {
    static_cast<Found*>(r->receiver_data)
        ->plugin_ids.push_back(std::string(id->abi) + ":" + id->id);
  };
  ASSERT_TRUE(
      provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &receiver));
  provider->destroy(provider);
  EXPECT_EQ(found.presets, (std::vector<std::string>{"Tarnel", "High Gain"}));
  EXPECT_EQ(found.keys, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(found.plugin_ids, std::vector<std::string>(2, "clap:audio.quellmark.tarnel"));

  ASSERT_TRUE(plugin_->Init());
  const auto& load = plugin_->Need<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  auto vst3 = Vst3();
  // Parameter 8 is the VST 3 program selector; with two programs its ends, 1.0 and 0.0, select the
  // second and the first. It gives the reference that both ways of loading, by index and by name,
  // are compared with.
  vst3->SetNormalized(8, 1.0);
  ASSERT_TRUE(load.from_location(Raw(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "1"));
  for (clap_id id = 0; id < 8; ++id)
    EXPECT_NEAR(Value(id), vst3->NormalizedToPlain(id, vst3->Normalized(id)), 1e-9) << id;
  EXPECT_EQ(plugin_->SaveState(), vst3->GetState());
  EXPECT_EQ(host_->Calls().presets_loaded, 1);
  EXPECT_GE(host_->Calls().rescans_values, 1);
  ASSERT_TRUE(load.from_location(Raw(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Tarnel"));
  vst3->SetNormalized(8, 0.0);
  EXPECT_EQ(plugin_->SaveState(), vst3->GetState());
  for (const char* key : {"2", "-1", "High", "", "1x"})
    EXPECT_FALSE(load.from_location(Raw(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key))
        << key;
  EXPECT_FALSE(load.from_location(Raw(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
  EXPECT_FALSE(load.from_location(Raw(), CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/x", "0"));
  // One report for each refused load: five bad keys, the null key and the file location make
  // seven. The successful loads add none.
  EXPECT_EQ(host_->Calls().preset_errors, 7);
  vst3->Close();
}

// While processing, a loaded program waits for the next block, and the host hears of its values
// at its next main-thread call, never from the audio thread.
TEST_F(ClapPlugin, AProgramLoadedWhileProcessingAppliesAtTheNextBlock) {
  plugin_->Start(kRate, kBlock);
  const auto& load = plugin_->Need<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  ASSERT_TRUE(load.from_location(Raw(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "1"));
  EXPECT_EQ(Value(0), 0) << "not yet";
  // The count is kept after the load and compared as a difference, so that only a rescan made by
  // the block or by the main-thread call is measured.
  const int rescans = host_->Calls().rescans_values;
  EXPECT_EQ(host_->Calls().request_callback, 1);
  ClapAudio audio(kBlock);
  audio.Process(Raw(), kBlock);
  EXPECT_EQ(host_->Calls().rescans_values, rescans) << "not from the audio thread";
  // Stands for the host answering the callback requested at load time. Only now may the plug-in
  // announce the values that the block has put in place.
  Raw()->on_main_thread(Raw());
  EXPECT_EQ(host_->Calls().rescans_values, rescans + 1);
  EXPECT_EQ(Value(0), 3) << "High Gain's model";
  EXPECT_NEAR(Value(1), 43.5, 1e-9);
}

TEST_F(ClapPlugin, HostWithoutExtensionsStillDescribesAndPlays) {
  // Every extension switch is turned off, so the plug-in finds none of these services at the host
  // and has to do without logging, rescans and timers.
  ClapHostOffers none{};
  none.log = none.thread_check = none.params = none.state = none.latency = false;
  none.gui = none.timers = none.fds = none.preset_load = false;
  ClapHost bare(none);
  ClapInstance p(Library(), bare);
  p.Start(kRate, kBlock);
  const auto& gui = p.Need<clap_plugin_gui>(CLAP_EXT_GUI);
  EXPECT_TRUE(gui.is_api_supported(p.Raw(), "x11", false)) << "what a scanning host lists";
  // The API is still listed as supported, since that needs no host services, but an actual editor
  // depends on host timers and is refused at creation.
  EXPECT_FALSE(gui.create(p.Raw(), "x11", false)) << "no timers to tick the editor";
  ClapAudio audio(kBlock);
  ClapInputEvents events;
  events.AddParamValue(0, 3, 6);
  FillInput(audio, kBlock, 0);
  EXPECT_EQ(audio.Process(p.Raw(), kBlock, &events), CLAP_PROCESS_CONTINUE);
  double v = 0;
  EXPECT_TRUE(p.Need<clap_plugin_params>(CLAP_EXT_PARAMS).get_value(p.Raw(), 3, &v));
  EXPECT_NEAR(v, 6, 1e-9);
}

TEST_F(ClapPlugin, AMainThreadCallFromAnotherThreadIsLoggedOnce) {
  ASSERT_TRUE(plugin_->Init());
  // No second thread is started: the host is switched to present the calling thread as the audio
  // thread, which is all the plug-in's own thread check can go by. It is switched back before the
  // log is read.
  host_->SetAudioThread(true);
  plugin_->SaveState();
  plugin_->SaveState();
  host_->SetAudioThread(false);
  const std::vector<std::string> lines = host_->LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "5 heddle: clap_plugin_state.save called off the main thread");
}

// The whole C path under automation of every control at changing offsets, flushes between
// blocks and the state read on the main thread: not one heap call or lock on the audio thread.
TEST_F(ClapPlugin, ProcessAndFlushNeitherAllocateNorLock) {
  plugin_->Start(kRate, kBlock);
  ClapAudio audio(kBlock);
  // Both lists are given room for 64 events before the probe starts, well above the eight sent per
  // block, so that the test's own bookkeeping does not show up in the counts.
  ClapInputEvents events(64);
  ClapOutputEvents out(64);
  const auto& params = Params();
  testsupport::RealtimeCounts counts;
  double energy = 0;
  {
    // Everything in this scope is counted, the test's code included, so the loop has to stay clear
    // of the heap as well: fixed arrays, ready buffers, and the params extension looked up
    // beforehand.
    testsupport::RealtimeProbe probe;
    for (int b = 0; b < 4000; ++b) {
      events.Clear();
      for (uint32_t id = 0; id < 8; ++id) {
        // Plain values over each range.
        const double lo[] = {0, -100, -100, -20, 0, 2, 0, -120};
        const double hi[] = {6, 100, 100, 20, 1, 20000, 100, -20};
        // Sweeps each range in sixteenths, both ends included, with every control one step ahead
        // of the one before. At b = 3, control 1 gets 4/16, so -100 + 0.25 * 200 = -50. Controls 0
        // and 4 are rounded to whole steps: 1.5 on the first becomes 2.
        const double u = ((b + id) % 17) / 16.0;
        const double plain = id == 0 || id == 4 ? std::round(lo[id] + u * (hi[id] - lo[id]))
                                                : lo[id] + u * (hi[id] - lo[id]);
        // The offsets move with the block and wrap within it, so they are not always in order: in
        // block 10, control 4 lands at 246 and control 5 at 275 - 256 = 19. Sorting them must not
        // need memory either.
        events.AddParamValue((b * 13 + id * 29) % kBlock, id, plain);
      }
      FillInput(audio, kBlock, b);
      EXPECT_EQ(audio.Process(Raw(), kBlock, &events, &out), CLAP_PROCESS_CONTINUE);
      if (b % 100 == 0) params.flush(Raw(), events.List(), out.List());
      for (uint32_t i = 0; i < kBlock; ++i) energy += audio.Out(0)[i] * audio.Out(0)[i];
    }
    // Read while the probe is still alive and copied out, so the assertions below run outside the
    // measured scope.
    counts = probe.Counts();
  }
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.locks, 0u);
  // One NaN or infinite sample would carry through the sum, so this single check covers the left
  // channel of all 4000 blocks; the next one rules out that the engine was merely silent.
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 0);
}

}  // namespace
