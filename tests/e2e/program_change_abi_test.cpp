// A factory program changes every control, so the host is told to read all values again:
// one restartComponent(kParamValuesChanged) on the thread it uses for the controller, also
// when the program was applied on the audio thread.
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "e2e/abi.h"
#include "hostkit/plugin.h"

namespace e2e {
namespace {

using namespace vst3;
using hostkit::HandlerCall;

// Program 1, "High Gain", in plain values of the controls 0..7 (its Output is the float32
// nearest to 3.9).
constexpr double kHighGain[8] = {3, 43.5, 41, double(3.9f), 0, 565, 9, -75};

class ProgramChangeABI : public ::testing::Test {
 protected:
  void SetUp() override { Reload(); }
  void TearDown() override { plugin_->Close(); }

  // A fresh instance, initialized, with no handler call recorded yet.
  void Reload() {
    if (plugin_) plugin_->Close();
    plugin_ = hostkit::Plugin::Create(hostkit::OpenTestBundle());
    plugin_->Initialize();
    c_ = plugin_->Controller();
    plugin_->Handler().ClearCalls();
  }

  void Start() {
    plugin_->SetupProcessing(48000, 64);
    plugin_->Activate();
  }
  // One block on a thread of its own, as a host's audio thread; `program` is sent as a
  // change of the program parameter when given.
  void ProcessOnAudioThread(const double* program = nullptr) {
    std::thread audio([&] {
      float in[64] = {}, out[2][64];
      const float* ins[2] = {in, in};
      float* outs[2] = {out[0], out[1]};
      hostkit::ParameterChanges changes(1, 1);
      if (program) changes.Add(8, 0, *program);
      EXPECT_EQ(plugin_->Process(ins, outs, 64, &changes), kResultOk);
    });
    audio.join();
  }
  size_t Restarts() const {
    size_t n = 0;
    for (const HandlerCall& call : plugin_->Handler().Calls())
      n += call.kind == HandlerCall::kRestartComponent;
    return n;
  }

  std::unique_ptr<hostkit::Plugin> plugin_;
  IEditController* c_ = nullptr;
};

TEST_F(ProgramChangeABI, EachWayOfChoosingAProgramTellsTheHostOnceOnItsControllerThread) {
  const double high_gain = 1.0;
  const struct Case {
    const char* how;
    std::function<void()> choose;  // leaves the last step to a controller call
  } cases[] = {
      {"setParamNormalized while stopped", [&] { c_->vtbl->setParamNormalized(c_, 8, high_gain); }},
      {"a program change inside a block",
       [&] {
         Start();
         ProcessOnAudioThread(&high_gain);
         EXPECT_EQ(Restarts(), 0u) << "the audio thread calls no host";
       }},
      {"setParamNormalized while processing, applied by the next block",
       [&] {
         Start();
         EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, high_gain), kResultOk);
         EXPECT_EQ(Restarts(), 0u) << "nothing is applied yet";
         ProcessOnAudioThread();
         EXPECT_EQ(Restarts(), 0u) << "the audio thread calls no host";
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    Reload();
    k.choose();
    EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 8), 1.0);
    const std::vector<HandlerCall> calls = plugin_->Handler().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, HandlerCall::kRestartComponent);
    EXPECT_EQ(calls[0].flags, kParamValuesChanged);
    EXPECT_EQ(plugin_->Handler().CallThreads()[0], std::this_thread::get_id());
    for (ParamID id = 0; id < 8; ++id) {
      const double plain =
          c_->vtbl->normalizedParamToPlain(c_, id, c_->vtbl->getParamNormalized(c_, id));
      EXPECT_NEAR(plain, kHighGain[id], 1e-9 * std::max(1.0, std::fabs(kHighGain[id]))) << id;
    }
    EXPECT_EQ(Restarts(), 1u) << "reading the new values tells the host nothing more";
  }
}

TEST_F(ProgramChangeABI, TheProgramAlreadyChosenChangesNothingAndTellsNothing) {
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, 0.0), kResultOk);
  Start();
  const double tarnel = 0.0;
  ProcessOnAudioThread(&tarnel);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 1), 0.5);
  EXPECT_EQ(Restarts(), 0u);
}

}  // namespace
}  // namespace e2e
