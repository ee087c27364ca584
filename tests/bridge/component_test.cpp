/*
 * Drives a component through its C function tables, and through the handle-based bridge functions
 * behind them, to pin down its failure and lifetime rules. Lifetime tests put an Instance in an
 * inner block, so that leaving the block gives the final release, and then check what outlives it:
 * the handler's references, the termination counter or the old handle. Failure tests switch on a
 * fault in the processor and check what the host gets back.
 */
#include <gtest/gtest.h>

#include "bridge/component_object.h"
#include "bridge/harness.h"
#include "heddle/plugin/bridge_api.h"
#include "hostkit/component_handler.h"

namespace bridgetest {
namespace {

using vst3::kResultFalse;
using vst3::kResultOk;

TEST(Fault, ProcessorThrowIsContainedLoggedAndAnswered) {
  Instance inst;
  inst.Start();
  Buffers buf(64);
  inst.processor->throw_in_process = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk)
      << "process reports success after a contained fault";
  std::string log = testing::internal::GetCapturedStderr();
  const std::string line = "heddle: panic in bridgeAudioProcess: boom\n";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: nothing may be logged before the panic line.
  EXPECT_EQ(log.rfind(line, 0), 0u) << log;
  EXPECT_GT(log.size(), line.size() + 1) << "a stack trace follows";
  inst.processor->throw_in_process = false;
  // Emptied so that the count of 1 below can come only from the call after the fault.
  inst.processor->calls.clear();
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk);
  EXPECT_EQ(inst.processor->calls.size(), 1u) << "the instance keeps working";
}

TEST(Component, HandlerHeldOnceAndReleasedAtTheFinalRelease) {
  hostkit::ComponentHandler handler;
  {
    Instance inst;
    ASSERT_EQ(inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface()),
              kResultOk);
    // Setting the same handler again must not leave an extra reference behind, or the count could
    // not balance after the block.
    ASSERT_EQ(inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface()),
              kResultOk);
    EXPECT_FALSE(handler.Refs().Balanced()) << "the plug-in holds the handler";
  }
  EXPECT_TRUE(handler.Refs().Balanced()) << "released exactly once, at the final release";
}

TEST(Component, TerminatesOnceWhetherOrNotTheHostDid) {
  // The counter is shared by all tests in the program, so only differences from this start value
  // mean anything: 1 after the first block, 2 after the second.
  const int before = total_terminations;
  {
    Instance inst;
    inst.Start();
    ASSERT_EQ(inst.component->vtbl->terminate(inst.component), kResultOk);
    ASSERT_EQ(inst.component->vtbl->terminate(inst.component), kResultOk);
  }
  EXPECT_EQ(total_terminations - before, 1) << "terminate, terminate, release";
  {
    Instance inst;
    inst.Start();
  }
  EXPECT_EQ(total_terminations - before, 2) << "a release without terminate still terminates";
}

TEST(Component, StaleHandleAnswersLikeAnUnknownOne) {
  heddle::Handle handle;
  {
    Instance inst;
    // The cast holds only while the component interface lies at the very start of ComponentObject.
    // The handle is copied out here because the object is gone after the block.
    handle = reinterpret_cast<bridge::ComponentObject*>(inst.component)->handle;
    EXPECT_EQ(heddle::BridgeEditControllerGetParameterCount(handle), 2);
  }
  // Without a live component, actions answer kResultFalse, counts and latency are 0, and a
  // conversion hands its input back, here 0.25.
  EXPECT_EQ(heddle::BridgeComponentTerminate(handle), kResultFalse);
  EXPECT_EQ(heddle::BridgeComponentInitialize(handle, nullptr), kResultFalse);
  EXPECT_EQ(heddle::BridgeEditControllerGetParameterCount(handle), 0);
  EXPECT_EQ(heddle::BridgeEditControllerNormalizedParamToPlain(handle, 0, 0.25), 0.25);
  EXPECT_EQ(heddle::BridgeAudioGetLatencySamples(handle), 0u);
  vst3::ProcessData data{};
  EXPECT_EQ(heddle::BridgeAudioProcess(handle, &data), kResultFalse);
  heddle::BridgeReleaseComponent(handle);  // a second final release does nothing
  EXPECT_EQ(heddle::BridgeComponentTerminate(0), kResultFalse) << "handle 0 names nothing";
}

TEST(Component, InitializeFailureIsReported) {
  Instance inst;
  inst.processor->fail_initialize = true;
  EXPECT_EQ(inst.component->vtbl->initialize(inst.component, nullptr), kResultFalse);
  // Start was not called, so these values come from initialize itself, and the processor saw them
  // before it refused.
  EXPECT_EQ(inst.processor->last_rate, 48000);
  EXPECT_EQ(inst.processor->last_max_block, 8192);
}

}  // namespace
}  // namespace bridgetest
