// The standalone's audio path: editor edits, mapped controllers and program changes reach the
// sound exactly as a VST 3 host delivers them, and no period allocates or locks.
#include "formats/standalone/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include "heddle/editor/parameters.h"
#include "heddle/plugin/export.h"
#include "hostkit/guitar_signal.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/realtime_probe.h"

namespace {

using standalone::Edit;
using standalone::EditQueue;
using standalone::MidiMessage;
using standalone::Player;

constexpr int kPeriod = 256;
constexpr double kRate = 48000;
constexpr uint32_t kModel = 0, kDrive = 1, kOutput = 3, kProgram = 8;

class QueueNotifier final : public heddle::HostNotifier {
 public:
  explicit QueueNotifier(EditQueue& q) : q_(q) {}
  void PerformEdit(uint32_t id, double value) override { q_.Push({id, value}); }

 private:
  EditQueue& q_;
};

// The amp's instance as the program makes it, with the editor's way to its parameters.
struct Amp {
  EditQueue queue;
  std::shared_ptr<heddle::Instance> instance;
  std::unique_ptr<heddle::editor::EditorParameters> editor;

  Amp() {
    auto created = heddle::Instance::Create(heddle::ExportedPlugin().create(),
                                            std::make_unique<QueueNotifier>(queue));
    EXPECT_TRUE(created.Ok());
    instance = std::move(*created);
    EXPECT_FALSE(instance->Initialize());
    editor = std::make_unique<heddle::editor::EditorParameters>(instance);
  }
};

// What happens in a session, period by period: editor gestures before a period, and MIDI
// messages inside it.
struct Session {
  std::map<int, std::vector<Edit>> edits;
  std::map<int, std::vector<MidiMessage>> midi;
  int periods = 0;
};

// Drive crosses zero both ways and Model leaves 0, so that each edit's trim update counts.
Session Gestures() {
  Session s;
  s.periods = 60;
  s.edits[4] = {{kDrive, 0.2}};   // Drive -60: soft
  s.edits[12] = {{kDrive, 0.8}};  // +60: the soft drive becomes history
  s.edits[20] = {{kModel, 4.0 / 6}};
  s.edits[28] = {{kOutput, 0.3}, {kDrive, 0.45}};
  s.edits[40] = {{kDrive, 0.9}};
  // Controller 11 on Drive, and the second factory program.
  s.midi[33] = {{17, 0xB0, 11, 20}};
  s.midi[36] = {{200, 0xB3, 11, 127}};
  s.midi[48] = {{5, 0xC0, 1, 0}};
  return s;
}

struct Stereo {
  std::vector<float> left, right;
};

Stereo Input(int periods) {
  const std::vector<float> g = hostkit::GuitarSignal(double(periods * kPeriod) / kRate, kRate);
  Stereo s{g, g};
  for (size_t i = 0; i < s.right.size(); ++i) s.right[i] = 0.7f * g[(i + 97) % g.size()];
  return s;
}

// The standalone: each edit as the editor makes it, through the instance's editor parameters.
Stereo PlayStandalone(const Session& session, const Stereo& in) {
  Amp amp;
  heddle::editor::EditorParameters& editor = *amp.editor;
  Player player(*amp.instance, amp.queue, {}, {{11, kDrive}});
  EXPECT_FALSE(player.Start(kRate, kPeriod));
  Stereo out{std::vector<float>(in.left.size()), std::vector<float>(in.left.size())};
  for (int p = 0; p < session.periods; ++p) {
    if (auto e = session.edits.find(p); e != session.edits.end())
      for (const Edit& edit : e->second) {
        EXPECT_FALSE(editor.BeginEdit(edit.id));
        EXPECT_FALSE(editor.PerformEdit(edit.id, edit.value));
        EXPECT_FALSE(editor.EndEdit(edit.id));
      }
    const size_t at = size_t(p) * kPeriod;
    standalone::Period period;
    period.frames = kPeriod;
    period.in = {const_cast<float*>(&in.left[at]), const_cast<float*>(&in.right[at])};
    period.out = {&out.left[at], &out.right[at]};
    if (auto m = session.midi.find(p); m != session.midi.end()) period.midi = m->second;
    player.Process(period);
  }
  player.Stop();
  return out;
}

// The VST 3 edition in a host: an edit is the controller's setParamNormalized (the editor's
// own call) and the same value in the next block, as the host returns a performEdit; MIDI is
// the host's automation at the message's frame. Without the controller call, only the latter.
Stereo PlayVst3(const Session& session, const Stereo& in, bool controller_calls) {
  auto plugin = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  plugin->Initialize();
  plugin->SetupProcessing(kRate, kPeriod);
  plugin->Activate();
  hostkit::ParameterChanges changes(9, 8);
  Stereo out{std::vector<float>(in.left.size()), std::vector<float>(in.left.size())};
  for (int p = 0; p < session.periods; ++p) {
    changes.clear();
    if (auto e = session.edits.find(p); e != session.edits.end())
      for (const Edit& edit : e->second) {
        if (controller_calls) plugin->SetNormalized(edit.id, edit.value);
        changes.Add(edit.id, 0, edit.value);
      }
    if (auto m = session.midi.find(p); m != session.midi.end())
      for (const MidiMessage& msg : m->second) {
        const bool program = (msg.status & 0xF0) == 0xC0;
        changes.Add(program ? kProgram : kDrive, int32_t(msg.frame),
                    program ? double(msg.data1) : msg.data2 / 127.0);
      }
    const size_t at = size_t(p) * kPeriod;
    const float* i[2] = {&in.left[at], &in.right[at]};
    float* o[2] = {&out.left[at], &out.right[at]};
    EXPECT_EQ(plugin->Process(i, o, kPeriod, &changes), vst3::kResultOk);
  }
  plugin->Close();
  return out;
}

bool Same(const Stereo& a, const Stereo& b) {
  return a.left == b.left && a.right == b.right;
}

TEST(StandalonePlayer, EditsSoundAsAVst3HostDeliversThem) {
  const Session session = Gestures();
  const Stereo in = Input(session.periods);
  const Stereo standalone = PlayStandalone(session, in);
  EXPECT_TRUE(Same(standalone, PlayVst3(session, in, true)));
  // Each edit reaches the trim history twice, through the controller and the block; one
  // path alone sounds different, so the comparison above sees both.
  EXPECT_FALSE(Same(standalone, PlayVst3(session, in, false)));
}

// Thousands of periods with program changes, controllers, editor edits and a new buffer
// size half way: not one heap call or lock inside a period.
TEST(StandalonePlayer, PeriodsTakeNoHeapOrLock) {
  Amp amp;
  heddle::editor::EditorParameters& editor = *amp.editor;
  EditQueue& queue = amp.queue;
  Player player(*amp.instance, queue, {{kDrive, 0.7}, {kModel, 0.5}}, {{11, kDrive}, {7, kOutput}});
  ASSERT_FALSE(player.Start(kRate, kPeriod));
  std::vector<float> in_l(512), in_r(512), out_l(512), out_r(512);
  testsupport::RealtimeCounts total;
  double energy = 0;
  for (int p = 0; p < 4000; ++p) {
    if (p == 2000) {
      ASSERT_FALSE(player.Start(kRate, 512));
    }
    const uint32_t frames = p < 2000 ? kPeriod : 512;
    for (uint32_t i = 0; i < frames; ++i)
      in_l[i] = in_r[i] = 0.3f * std::sin(0.05f * float(p * 512 + i));
    if (p % 7 == 0) {
      EXPECT_FALSE(editor.PerformEdit(p % 2 ? kDrive : kOutput, (p % 13) / 12.0));
    }
    const MidiMessage midi[] = {{uint32_t(p % frames), 0xB0, 11, uint8_t(p % 128)},
                                {uint32_t((p * 7) % frames), 0xB2, 7, uint8_t((p * 3) % 128)},
                                {0, 0xC0, uint8_t((p / 100) % 2), 0}};
    standalone::Period period{
        frames, {in_l.data(), in_r.data()}, {out_l.data(), out_r.data()}, midi};
    {
      testsupport::RealtimeProbe probe;
      player.Process(period);
      const testsupport::RealtimeCounts c = probe.Counts();
      total.allocations += c.allocations;
      total.locks += c.locks;
    }
    for (uint32_t i = 0; i < frames; ++i) energy += double(out_l[i]) * out_l[i];
    queue.Flush();
  }
  EXPECT_EQ(total.allocations, 0u);
  EXPECT_EQ(total.locks, 0u);
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 0) << "the amplifier made sound";
  player.Stop();
}

// A period longer than the set-up allows (the server grew its buffer before the program set
// the instance up again) is silence, not a block the processor was not prepared for.
TEST(StandalonePlayer, LongerPeriodThanSetUpIsSilence) {
  EditQueue queue;
  auto instance = heddle::Instance::Create(heddle::ExportedPlugin().create());
  ASSERT_TRUE(instance.Ok());
  ASSERT_FALSE((*instance)->Initialize());
  Player player(**instance, queue, {}, {});
  ASSERT_FALSE(player.Start(kRate, 64));
  std::vector<float> in(128, 0.5f), out_l(128, 9.0f), out_r(128, 9.0f);
  player.Process({128, {in.data(), in.data()}, {out_l.data(), out_r.data()}, {}});
  EXPECT_EQ(out_l, std::vector<float>(128, 0.0f));
  EXPECT_EQ(out_r, std::vector<float>(128, 0.0f));
  std::fill(out_l.begin(), out_l.end(), 9.0f);
  player.Process({64, {in.data(), in.data()}, {out_l.data(), out_r.data()}, {}});
  EXPECT_NE(out_l[10], 9.0f) << "a period of the set-up's length is played";
  player.Stop();
}

// The server's new settings are applied on the main thread while its audio thread keeps
// calling: each set-up waits for the period in flight, periods meanwhile are silence, and the
// edits made between them all arrive.
TEST(StandalonePlayer, SetUpAgainWhileTheAudioThreadRuns) {
  Amp amp;
  Player player(*amp.instance, amp.queue, {}, {});
  ASSERT_FALSE(player.Start(kRate, 512));
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    std::vector<float> in(512, 0.25f), out_l(512), out_r(512);
    for (uint32_t p = 0; !stop.load(); ++p) {
      const uint32_t frames = p % 2 ? 256 : 512;
      player.Process({frames, {in.data(), in.data()}, {out_l.data(), out_r.data()}, {}});
      for (uint32_t i = 0; i < frames; ++i)
        if (!std::isfinite(out_l[i]) || !std::isfinite(out_r[i])) finite.store(false);
    }
  });
  for (int round = 0; round < 200; ++round) {
    EXPECT_FALSE(amp.editor->PerformEdit(kDrive, (round % 11) / 10.0));
    amp.queue.Flush();
    EXPECT_FALSE(player.Start(kRate, round % 2 ? 256 : 512));
  }
  stop.store(true);
  audio.join();
  player.Stop();
  player.Flush();
  EXPECT_TRUE(finite.load());
  EXPECT_FALSE(amp.queue.Queued());
  EXPECT_DOUBLE_EQ(*amp.editor->Normalized(kDrive), (199 % 11) / 10.0) << "the last edit came last";
}

}  // namespace
