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
  inst.start();
  Buffers buf(64);
  inst.processor->throwInProcess = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk)
      << "process reports success after a contained fault";
  std::string log = testing::internal::GetCapturedStderr();
  const std::string line = "heddle: panic in bridgeAudioProcess: boom\n";
  EXPECT_EQ(log.rfind(line, 0), 0u) << log;
  EXPECT_GT(log.size(), line.size() + 1) << "a stack trace follows";
  inst.processor->throwInProcess = false;
  inst.processor->calls.clear();
  EXPECT_EQ(inst.audio->vtbl->process(inst.audio, &buf.data), kResultOk);
  EXPECT_EQ(inst.processor->calls.size(), 1u) << "the instance keeps working";
}

TEST(Component, HandlerHeldOnceAndReleasedAtTheFinalRelease) {
  hostkit::ComponentHandler handler;
  {
    Instance inst;
    ASSERT_EQ(inst.controller->vtbl->setComponentHandler(inst.controller, handler.iface()),
              kResultOk);
    ASSERT_EQ(inst.controller->vtbl->setComponentHandler(inst.controller, handler.iface()),
              kResultOk);
    EXPECT_FALSE(handler.refs().balanced()) << "the plug-in holds the handler";
  }
  EXPECT_TRUE(handler.refs().balanced()) << "released exactly once, at the final release";
}

TEST(Component, TerminatesOnceWhetherOrNotTheHostDid) {
  const int before = totalTerminations;
  {
    Instance inst;
    inst.start();
    ASSERT_EQ(inst.component->vtbl->terminate(inst.component), kResultOk);
    ASSERT_EQ(inst.component->vtbl->terminate(inst.component), kResultOk);
  }
  EXPECT_EQ(totalTerminations - before, 1) << "terminate, terminate, release";
  {
    Instance inst;
    inst.start();
  }
  EXPECT_EQ(totalTerminations - before, 2) << "a release without terminate still terminates";
}

TEST(Component, StaleHandleAnswersLikeAnUnknownOne) {
  heddle::Handle handle;
  {
    Instance inst;
    handle = reinterpret_cast<bridge::ComponentObject*>(inst.component)->handle;
    EXPECT_EQ(heddle::bridgeEditControllerGetParameterCount(handle), 2);
  }
  EXPECT_EQ(heddle::bridgeComponentTerminate(handle), kResultFalse);
  EXPECT_EQ(heddle::bridgeComponentInitialize(handle, nullptr), kResultFalse);
  EXPECT_EQ(heddle::bridgeEditControllerGetParameterCount(handle), 0);
  EXPECT_EQ(heddle::bridgeEditControllerNormalizedParamToPlain(handle, 0, 0.25), 0.25);
  EXPECT_EQ(heddle::bridgeAudioGetLatencySamples(handle), 0u);
  vst3::ProcessData data{};
  EXPECT_EQ(heddle::bridgeAudioProcess(handle, &data), kResultFalse);
  heddle::bridgeReleaseComponent(handle);  // a second final release does nothing
  EXPECT_EQ(heddle::bridgeComponentTerminate(0), kResultFalse) << "handle 0 names nothing";
}

TEST(Component, InitializeFailureIsReported) {
  Instance inst;
  inst.processor->failInitialize = true;
  EXPECT_EQ(inst.component->vtbl->initialize(inst.component, nullptr), kResultFalse);
  EXPECT_EQ(inst.processor->lastRate, 48000);
  EXPECT_EQ(inst.processor->lastMaxBlock, 8192);
}

}  // namespace
}  // namespace bridgetest
