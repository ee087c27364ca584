// The LV2 edition's plug-in library through its one export, as an LV2 host drives it: what it
// refuses, what it does with unconnected ports and odd control values, what its monitors
// show, which states it refuses, and its audio path without heap or locks.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "e2e/lv2_host.h"
#include "support/realtime_probe.h"

namespace {

using lv2test::Instance;

// Tests build Instances, whose ports are bound to arrays they own, then set control values,
// activate, run blocks and read back samples, monitors or log lines. A control value written to
// the array reaches the plug-in at the next run, so edits and runs alternate. Where no absolute
// sound is known, two instances get the same input and must agree bit for bit. The instances of a
// test share the fixture's URID map and log, so tests clear the logged lines before the step they
// check.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

class Lv2Plugin : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may dereference the
  // descriptor without checking it.
  void SetUp() override { ASSERT_NE(lv2test::Descriptor(), nullptr) << "Tarnel.lv2 is not built"; }
  lv2test::UridMap map_;
  // Built from map_, so it must stay declared after it: members are initialized in declaration
  // order.
  lv2test::Log log_{map_};
};

// frames of a sine into both inputs, then the run; the left output's samples.
std::vector<float> Play(Instance& p, uint32_t frames, int blocks = 1) {
  std::vector<float> out;
  for (int b = 0; b < blocks; ++b) {
    // The phase runs on across the blocks of one call: with 256 frames, block 1 starts at 0.01 *
    // 256 = 2.56. Each new call starts again at 0. frames may not exceed Instance::kFrames, the
    // length of the arrays.
    for (uint32_t i = 0; i < frames; ++i)
      p.in_l[i] = p.in_r[i] = 0.3f * std::sin(0.01f * float(b * frames + i));
    p.Run(frames);
    // Copied after every run, since the next one writes over the same array.
    out.insert(out.end(), p.out_l.begin(), p.out_l.begin() + frames);
  }
  return out;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Stricter than comparing floats: 0.0 and -0.0 differ, while NaNs with equal bits match. The
  // size test comes first so that memcmp never reads past b.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(Lv2Plugin, ExportsOneDescriptorWithTheStateInterface) {
  const LV2_Descriptor* d = lv2test::Descriptor();
  EXPECT_STREQ(d->URI, lv2test::kPluginUri);
  // A null at index 1 tells a host that enumerates descriptors to stop.
  EXPECT_EQ(lv2test::Descriptor(1), nullptr);
  EXPECT_NE(d->extension_data(LV2_STATE__interface), nullptr);
  EXPECT_EQ(d->extension_data("http://lv2plug.in/ns/ext/worker#interface"), nullptr);
  EXPECT_EQ(d->extension_data(nullptr), nullptr);
  EXPECT_EQ(dlsym(lv2test::Library("Tarnel.so"), "lv2ui_descriptor"), nullptr);
}

TEST_F(Lv2Plugin, RefusesSampleRatesOutsideWhatTheAmplifierRunsAt) {
  struct Case {
    double rate;
    const char* shown;
  };
  // 1e39 is finite as a double but above the largest float, about 3.4e38, and is reported like an
  // infinite rate. 768001 is just past 768000, which is accepted below.
  for (const Case& c :
       {Case{0, "0"}, Case{-48000, "-48000"}, Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
        Case{1e39, "+Inf"}, Case{INFINITY, "+Inf"}, Case{768001, "768001"}}) {
    log_.errors.clear();
    Instance p(c.rate, {map_.Feature(), log_.Feature()});
    // A refused instantiation leaves the handle null, which makes the Instance false and its
    // destructor do nothing.
    EXPECT_FALSE(p) << c.rate;
    ASSERT_EQ(log_.errors.size(), 1u) << c.rate;
    EXPECT_EQ(log_.errors[0], std::string("heddle: instantiate: setup processing: initialize "
                                          "processor: invalid Tarnel sample rate ") +
                                  c.shown + "\n");
  }
  // Without a log the line goes to the standard error stream.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Instance(0, {}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "heddle: instantiate: setup processing: initialize processor: invalid Tarnel sample "
            "rate 0\n");
  for (const double rate : {8000.0, 44100.0, 768000.0}) EXPECT_TRUE(Instance(rate, {})) << rate;
}

TEST_F(Lv2Plugin, SilenceBeforeActivationAndWithoutEveryAudioPort) {
  Instance p(48000, {});
  // 7 is a marker: a 0 read later proves that the plug-in wrote silence, a 7 that it left the
  // sample alone.
  std::fill(p.out_l.begin(), p.out_l.end(), 7.0f);
  std::fill(p.out_r.begin(), p.out_r.end(), 7.0f);
  p.controls[1] = -30;
  p.Run(64);
  EXPECT_EQ(p.out_l[0], 0.0f);
  EXPECT_EQ(p.out_r[63], 0.0f);
  EXPECT_EQ(p.out_l[64], 7.0f) << "only the frames of the run";
  EXPECT_EQ(p.monitors[0], -1.0f) << "nothing runs before activation";

  p.Activate();
  // Port 11, the right input. With this one port missing, both outputs must be silent, the left
  // one included.
  p.Connect(lv2test::kFirstAudioPort + 1, nullptr);
  std::fill(p.out_l.begin(), p.out_l.end(), 7.0f);
  Play(p, 128);
  EXPECT_EQ(p.out_l[127], 0.0f);
  EXPECT_EQ(p.out_r[0], 0.0f);
  // The control inputs still take effect: Drive -30 sets "drive soft" beside the model latch.
  EXPECT_EQ(p.monitors[0], 9.0f);
  EXPECT_EQ(p.monitors[1], 48000.0f);

  p.Connect(lv2test::kFirstAudioPort + 1, p.in_r.data());
  p.Connect(1, nullptr);
  p.Connect(lv2test::kTrimFlagsPort, nullptr);
  // Ports end at 13, the right output, so 99 must be ignored.
  p.Connect(99, p.in_l.data());
  // Back to the marker value, as the earlier run left 9 here.
  p.monitors[0] = -1;
  const std::vector<float> out = Play(p, 256, 4);
  EXPECT_EQ(p.monitors[0], -1.0f) << "an unconnected monitor is not written";
  double energy = 0;
  for (float s : out) energy += s * s;
  EXPECT_GT(energy, 0) << "sound again once every audio port is connected";
  // A run of no frames must be accepted too.
  p.Run(0);
}

TEST_F(Lv2Plugin, ControlValuesBeyondTheRangeClampAndNaNKeepsTheValue) {
  struct Case {
    uint32_t port;
    float beyond, edge;
  };
  // Each case pairs a value outside the range of its port with the limit it must clamp to: Drive
  // 500 must play as 100, port 5 at 0 as 2. If the limit were missed, the two outputs would
  // differ.
  for (const Case& c : {Case{1, 500, 100}, Case{1, -kInf, -100}, Case{3, 1e30f, 20}, Case{5, 0, 2},
                        Case{5, kInf, 20000}, Case{0, 9, 6}, Case{4, -3, 0}}) {
    Instance beyond(48000, {}), edge(48000, {});
    beyond.controls[c.port] = c.beyond;
    edge.controls[c.port] = c.edge;
    beyond.Activate();
    edge.Activate();
    EXPECT_TRUE(SameBits(Play(beyond, 512, 4), Play(edge, 512, 4))) << c.port << " " << c.beyond;
  }
  Instance held(48000, {}), kept(48000, {});
  held.controls[1] = kept.controls[1] = 50;
  held.Activate();
  kept.Activate();
  Play(held, 256);
  Play(kept, 256);
  // Only held gets the NaN. Taken as a value or as a move, it would make the output part from that
  // of kept, which stays at 50.
  held.controls[1] = kNan;
  EXPECT_TRUE(SameBits(Play(held, 256, 4), Play(kept, 256, 4)));
  held.controls[1] = 50;
  EXPECT_TRUE(SameBits(Play(held, 256), Play(kept, 256))) << "50 after NaN is no move";
}

// The monitor after each run of settings. Flags: 1 drive soft, 2 drive was soft, 4 stereo trim,
// 8 model latch; every trim update (Model, Drive, Output) sets 2 from 1 and 4 from Process.
TEST_F(Lv2Plugin, TheTrimFlagsMonitorFollowsTheOrderOfEdits) {
  struct Run {
    std::vector<std::pair<uint32_t, float>> set;
    float flags;
  };
  // The second case, step by step: Drive -30 gives 1 + 8 = 9; the Output edit copies 1 into 2,
  // giving 11; Drive 10 clears 1 while 2 still records the soft drive before it, giving 10. In the
  // last case Drive comes before Output within the run, so Output already finds it soft: 11.
  const std::vector<std::vector<Run>> cases = {
      {{{}, 8}},                                            // any rate but 44100 latches the model
      {{{{1, -30}}, 9}, {{{3, -3}}, 11}, {{{1, 10}}, 10}},  // soft, then was soft, then hard
      {{{{4, 1}}, 8}, {{{3, 5}}, 12}, {{{4, 0}}, 12}},      // Process alone updates nothing
      {{{{0, 2}, {1, -5}, {3, 1}}, 11}},                    // in one run, in port order
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Instance p(48000, {});
    p.Activate();
    for (const Run& r : cases[i]) {
      // Ports not named keep the value of the earlier runs, as the array is never reset.
      for (const auto& [port, value] : r.set) p.controls[port] = value;
      p.Run(32);
      EXPECT_EQ(p.monitors[0], r.flags) << "case " << i;
    }
  }
  Instance at44k(44100, {});
  at44k.Activate();
  // Even a run without frames updates the monitors.
  at44k.Run(0);
  EXPECT_EQ(at44k.monitors[1], 44100.0f);
}

TEST_F(Lv2Plugin, RefusesBadStatesWithALineAndChangesNothing) {
  Instance source(48000, {map_.Feature()});
  source.Activate();
  source.controls[1] = -30;
  // Save is called only after a run, because that is when the plug-in takes the new Drive value.
  source.Run(16);
  lv2test::Properties good;
  ASSERT_EQ(source.Save(good), LV2_STATE_SUCCESS);
  // The source was given this same map, so the number found here is the key it stored under.
  const uint32_t key = map_.Map(lv2test::kStateKey);
  const std::vector<uint8_t> blob = good[key].bytes;
  ASSERT_EQ(blob.size(), 271u) << "the VST 3 edition's state blob";

  struct Case {
    const char* name;
    lv2test::Properties props;
    LV2_State_Status status;
    const char* line;
  };
  auto with = [&](uint32_t type, std::vector<uint8_t> bytes) {
    return lv2test::Properties{{key, {type, std::move(bytes)}}};
  };
  // cut lacks just the last byte, so the header is intact and the failure comes only at the end of
  // the data.
  std::vector<uint8_t> bad_flags = blob, cut(blob.begin(), blob.end() - 1), newer = blob;
  // 16 is the first bit above the flags 1, 2, 4 and 8.
  bad_flags[138] = 16;
  newer[6] = 3;
  const uint32_t chunk = map_.Map(LV2_ATOM__Chunk);
  // The string case carries the valid blob, so its type alone causes the refusal. The others have
  // the right type and fail on their bytes.
  const std::vector<Case> cases = {
      {"string", with(map_.Map(LV2_ATOM__String), blob), LV2_STATE_ERR_BAD_TYPE,
       "heddle: restore state: https://quellmark.audio/plugins/tarnel#state is not a chunk\n"},
      {"foreign", with(chunk, {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}), LV2_STATE_ERR_UNKNOWN,
       "heddle: restore state: set component state: invalid state format: bad magic header\n"},
      {"cut", with(chunk, cut), LV2_STATE_ERR_UNKNOWN,
       "heddle: restore state: set component state: load custom state: short read\n"},
      {"newer", with(chunk, newer), LV2_STATE_ERR_UNKNOWN,
       "heddle: restore state: set component state: unsupported state version: 3 (supported: "
       "1..2)\n"},
      {"flags", with(chunk, bad_flags), LV2_STATE_ERR_UNKNOWN,
       "heddle: restore state: set component state: load custom state: invalid Tarnel state\n"},
  };
  for (const Case& c : cases) {
    // untouched goes through the same edits and runs but never sees a restore, so it shows how
    // target must go on sounding.
    Instance target(48000, {map_.Feature(), log_.Feature()}), untouched(48000, {});
    for (Instance* p : {&target, &untouched}) {
      // Differs from the saved settings, so a blob applied in part before its refusal would be
      // heard.
      p->controls[3] = 6;
      p->Activate();
      p->Run(16);
    }
    log_.errors.clear();
    // Restore takes a non-const reference, and the case is const.
    lv2test::Properties props = c.props;
    EXPECT_EQ(target.Restore(props), c.status) << c.name;
    EXPECT_EQ(log_.errors, std::vector<std::string>{c.line}) << c.name;
    EXPECT_TRUE(SameBits(Play(target, 512, 3), Play(untouched, 512, 3))) << c.name;
    EXPECT_EQ(target.monitors[0], untouched.monitors[0]) << c.name;
  }
}

// A preset or a reset: port values and no property. What the property carries (trim flags,
// program memories) starts as in a new instance, which then takes the ports' values.
TEST_F(Lv2Plugin, AStateWithoutThePropertyIsTakenAsByANewInstance) {
  Instance target(48000, {map_.Feature(), log_.Feature()});
  target.Activate();
  // Edits in runs without frames, so that the sound has not begun.
  target.controls[3] = -3;
  target.Run(0);
  target.controls[1] = -30;
  target.Run(0);
  // Output was edited while Drive was still hard, so flag 2 stays clear: 1 + 8. In port order the
  // same values give 11, which is how the end of this test tells a fresh start from kept flags.
  ASSERT_EQ(target.monitors[0], 9.0f) << "Output before Drive";
  // Program 1's memory of Drive edited: the blob ends with two programs of eight doubles.
  lv2test::Properties edited;
  ASSERT_EQ(target.Save(edited), LV2_STATE_SUCCESS);
  const uint32_t key = map_.Map(lv2test::kStateKey);
  std::vector<uint8_t>& blob = edited[key].bytes;
  const double remembered = 0.25;
  // The last 64 bytes are program 1's eight doubles, and 8 bytes further lies the second, Drive:
  // offset 271 - 64 + 8 = 215. That is no multiple of 8, hence memcpy instead of a double pointer.
  std::memcpy(&blob[blob.size() - 64 + 8], &remembered, sizeof remembered);
  ASSERT_EQ(target.Restore(edited), LV2_STATE_SUCCESS);

  log_.errors.clear();
  lv2test::Properties none;
  EXPECT_EQ(target.Restore(none), LV2_STATE_SUCCESS);
  // The message is evaluated only on failure, when there is a first line to index.
  EXPECT_TRUE(log_.errors.empty()) << log_.errors[0];

  Instance fresh(48000, {map_.Feature()});
  fresh.controls = target.controls;
  fresh.Activate();
  EXPECT_TRUE(SameBits(Play(target, 512, 3), Play(fresh, 512, 3)));
  EXPECT_EQ(target.monitors[0], 11.0f) << "the ports taken in port order, Drive before Output";
  lv2test::Properties after, made;
  ASSERT_EQ(target.Save(after), LV2_STATE_SUCCESS);
  ASSERT_EQ(fresh.Save(made), LV2_STATE_SUCCESS);
  // Neither the 0.25 written into the memory nor the flags 9 may survive the restore without the
  // property.
  EXPECT_EQ(after[key].bytes, made[key].bytes) << "flags and program memories of a new instance";
}

TEST_F(Lv2Plugin, WithoutUridsTheStateIsRefusedOnTheStandardErrorStream) {
  Instance p(48000, {});
  lv2test::Properties props;
  testing::internal::CaptureStderr();
  EXPECT_EQ(p.Save(props), LV2_STATE_ERR_NO_FEATURE);
  EXPECT_EQ(p.Restore(props), LV2_STATE_ERR_NO_FEATURE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "heddle: save state: the host maps no URIDs\n"
            "heddle: restore state: the host maps no URIDs\n");
  // The refused save must not have stored anything.
  EXPECT_TRUE(props.empty());
}

TEST_F(Lv2Plugin, ANullHandleDoesNothing) {
  const LV2_Descriptor* d = lv2test::Descriptor();
  float value = 0;
  d->connect_port(nullptr, 0, &value);
  d->activate(nullptr);
  d->run(nullptr, 64);
  d->deactivate(nullptr);
  d->cleanup(nullptr);
  const auto* state =
      static_cast<const LV2_State_Interface*>(d->extension_data(LV2_STATE__interface));
  // The null callbacks show that the handle is checked before anything is stored or retrieved.
  EXPECT_EQ(state->save(nullptr, nullptr, nullptr, 0, nullptr), LV2_STATE_ERR_UNKNOWN);
  EXPECT_EQ(state->restore(nullptr, nullptr, nullptr, 0, nullptr), LV2_STATE_ERR_UNKNOWN);
}

// Every control moving on every run, runs of changing lengths (none among them), thousands of
// them: not one heap call or mutex.
TEST_F(Lv2Plugin, RunsWithoutHeapOrLocks) {
  Instance p(48000, {map_.Feature(), log_.Feature()});
  p.Activate();
  // Played before the probe exists, so work done only in the first run is not counted.
  Play(p, 256);
  testsupport::RealtimeCounts counts;
  double energy = 0;
  {
    // Counts the test's own calls as well, so the loop writes straight into the port arrays: Play
    // would grow a vector. The scope ends before the expectations, which may allocate.
    testsupport::RealtimeProbe probe;
    for (int r = 0; r < 4000; ++r) {
      // The formula gives -60 to 60 in steps of 10, beyond the range of several ports. The three
      // lines after it replace ports 0, 4 and 5 with values that suit them.
      for (uint32_t c = 0; c < lv2test::kControls; ++c)
        p.controls[c] = float((r * 7 + c * 3) % 13) * 10 - 60;
      p.controls[0] = float(r % 7);
      p.controls[4] = float(r % 2);
      p.controls[5] = float(100 + r % 900);
      // From 0 to 299 frames; r = 0 and every 300th run after it have none.
      const uint32_t frames = uint32_t((r * 37) % 300);
      for (uint32_t i = 0; i < frames; ++i) p.in_l[i] = p.in_r[i] = 0.3f * std::sin(0.05f * i);
      p.Run(frames);
      for (uint32_t i = 0; i < frames; ++i) energy += p.out_l[i] * p.out_l[i];
    }
    counts = probe.Counts();
  }
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.locks, 0u);
  // One NaN or infinite sample in any run would carry through the sum to here.
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 0);
}

}  // namespace
