// The component object's life and its fault containment, through the C tables.
#include <gtest/gtest.h>

#include <functional>

#include "formats/vst3/harness.h"
#include "hostkit/component_handler.h"
#include "hostkit/memory_stream.h"

namespace vst3test {
namespace {

using vst3::kResultFalse;
using vst3::kResultOk;

// Each row makes one processor hook throw and calls a table function that reaches it. The
// exception must not cross the C table: the caller gets the fault value, and the log names the
// entry point. SaveCustomState has two rows because the component and the controller both lead to
// it, and only the logged name tells them apart.
TEST(Fault, ContainedAtEveryEntryPointWithItsNameAndFaultValue) {
  struct Case {
    std::string_view hook;  // where the processor throws
    const char* entry_point;
    vst3::tresult fault_value;
    // Takes the instance as an argument so that the same call can be made twice, with the fault
    // and without.
    std::function<vst3::tresult(Instance<>&)> call;
  } cases[] = {
      {"ProcessAudio", "IAudioProcessor.process", kResultOk,
       [](Instance<>& in) {
         Buffers buf(64);
         return in.audio->vtbl->process(in.audio, &buf.data);
       }},
      {"Initialize", "IComponent.initialize", kResultFalse,
       [](Instance<>& in) { return in.component->vtbl->initialize(in.component, nullptr); }},
      {"SaveCustomState", "IComponent.getState", kResultFalse,
       [](Instance<>& in) {
         hostkit::MemoryStream out;
         return in.component->vtbl->getState(in.component, out.Iface());
       }},
      {"SaveCustomState", "IEditController.getState", kResultFalse,
       [](Instance<>& in) {
         hostkit::MemoryStream out;
         return in.controller->vtbl->getState(in.controller, out.Iface());
       }},
      {"LoadCustomState", "IComponent.setState", kResultFalse,
       [](Instance<>& in) {
         hostkit::MemoryStream out;
         // Produces a valid state for the load. Saving does not touch LoadCustomState, the hook
         // that throws in this row, so the fault comes from setState alone.
         EXPECT_EQ(in.controller->vtbl->getState(in.controller, out.Iface()), kResultOk);
         hostkit::MemoryStream blob(out.Bytes());
         return in.component->vtbl->setState(in.component, blob.Iface());
       }},
      {"ControllerParameterChanged", "IEditController.setParamNormalized", kResultFalse,
       [](Instance<>& in) {
         return in.controller->vtbl->setParamNormalized(in.controller, 1, 0.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry_point);
    Instance inst;
    inst.Start();
    inst.processor->custom_state = true;
    // Set only after Start, so the fault arises in the row's own call and not while the instance
    // is being started.
    inst.processor->throw_in = c.hook;
    testing::internal::CaptureStderr();
    // A fault value equal to the success answer only shows in the log, so both are checked.
    EXPECT_EQ(c.call(inst), c.fault_value);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line = std::string("heddle: exception in ") + c.entry_point + ": boom\n";
    // Searching backwards from position 0 can match only at the start, so this means that the log
    // begins with the line.
    EXPECT_EQ(log.rfind(line, 0), 0u) << log;
    EXPECT_GT(log.size(), line.size() + 1) << "a stack trace follows";

    // With the fault switched off, the same call on the same instance must succeed and log
    // nothing, so a contained exception leaves no lasting failure behind.
    inst.processor->throw_in = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.call(inst), kResultOk) << "the instance keeps working";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// A block that faults is silence, not what the host's buffers held. Its exception line is
// written once per instance, however many blocks fault; the rest are counted at the release.
TEST(Fault, InProcessSilencesTheBlockAndIsLoggedOncePerInstance) {
  // A second instance must log its own first exception again. A flag shared by the whole process
  // would pass the first round and fail here.
  for (int instance = 0; instance < 2; ++instance) {
    testing::internal::CaptureStderr();
    {
      Instance inst;
      inst.Start();
      inst.processor->throw_in = "ProcessAudio";
      for (int block = 0; block < 3; ++block) {
        // Every block gets new buffers, so zeros left by an earlier block cannot pass for silence.
        Buffers buf(64);
        EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk);
        for (const auto& channel : buf.out)
          for (float v : channel) ASSERT_EQ(v, 0.0f) << "block " << block;
      }
      // The first capture ends while the instance is alive and the second starts before its scope
      // closes. This separates what the blocks log from what the release logs.
      const std::string log = testing::internal::GetCapturedStderr();
      EXPECT_EQ(log.rfind("heddle: exception in IAudioProcessor.process: boom\n", 0), 0u) << log;
      // The first "exception" starts at position 8, after "heddle: ", so a search from 10 skips it
      // and finds only a further one.
      EXPECT_EQ(log.find("exception", 10), std::string::npos) << "one exception line: " << log;
      testing::internal::CaptureStderr();
    }
    // Three blocks fault and one is logged, which leaves 2 for the release to report.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "heddle: 2 more exceptions in IAudioProcessor.process were not logged\n");
  }
}

// The same handler is set twice. If the second call took a reference without giving one back, the
// count would be off after the release. The handler lives outside the inner scope so that it can
// be checked once the instance is gone.
TEST(Component, HandlerHeldOnceAndReleasedAtTheFinalRelease) {
  hostkit::ComponentHandler handler;
  {
    Instance inst;
    ASSERT_EQ(inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface()),
              kResultOk);
    ASSERT_EQ(inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface()),
              kResultOk);
    EXPECT_FALSE(handler.Refs().Balanced()) << "the plug-in holds the handler";
  }
  EXPECT_TRUE(handler.Refs().Balanced()) << "released exactly once, at the final release";
}

TEST(Component, TerminatesOnceWhetherOrNotTheHostDid) {
  // The counter is shared by all instances, so only the difference from this starting value means
  // anything.
  const int before = total_terminations;
  {
    Instance inst;
    inst.Start();
    ASSERT_EQ(inst.component->vtbl->terminate(inst.component), kResultOk);
    // The repeated call also succeeds, but it must not terminate the processor again, and neither
    // must the release that follows.
    ASSERT_EQ(inst.component->vtbl->terminate(inst.component), kResultOk);
  }
  EXPECT_EQ(total_terminations - before, 1) << "terminate, terminate, release";
  {
    Instance inst;
    inst.Start();
  }
  EXPECT_EQ(total_terminations - before, 2) << "a release without terminate still terminates";
}

TEST(Component, InitializeFailureIsReported) {
  Instance inst;
  inst.processor->fail_initialize = true;
  EXPECT_EQ(inst.component->vtbl->initialize(inst.component, nullptr), kResultFalse);
  // This test passes no sample rate or block size, so 48000 and 8192 are what the processor is
  // given without a setup by the host. They are recorded even though the initialization fails.
  EXPECT_EQ(inst.processor->last_rate, 48000);
  EXPECT_EQ(inst.processor->last_max_block, 8192);
}

}  // namespace
}  // namespace vst3test
