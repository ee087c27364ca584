/*
 * Checks that the processor's observer is told of host calls in order and with their arguments.
 * One instance is taken through start, a block with a parameter change, a state round trip and a
 * parameter read; the recorded names are compared first, then single arguments by their index in
 * that list.
 */
#include <gtest/gtest.h>

#include "bridge/harness.h"
#include "hostkit/memory_stream.h"
#include "hostkit/parameter_changes.h"

namespace bridgetest {
namespace {

std::vector<std::string> methods(const RecordingProcessor& p) {
  std::vector<std::string> out;
  for (const heddle::HostCall& c : p.hostCalls) out.emplace_back(c.Method);
  return out;
}

TEST(HostCallObserver, SeesEachHostCallWithItsArguments) {
  Instance inst;
  RecordingProcessor& p = *inst.processor;
  Buffers early(16);
  inst.audio->vtbl->process(inst.audio, &early.data);  // not processing: not reported
  inst.start(44100, 128);
  Buffers buf(128);
  hostkit::ParameterChanges changes(1, 2);
  // This point is traced below: parameter 1, offset 40 and value 0.5 come back in calls[5], right
  // after the entry of the block that carried it.
  changes.add(1, 40, 0.5);
  buf.data.inputParameterChanges = changes.iface();
  inst.audio->vtbl->process(inst.audio, &buf.data);
  hostkit::MemoryStream out;
  inst.component->vtbl->getState(inst.component, out.iface());
  // Loads the bytes just saved, so the size reported for setState must equal out's size.
  hostkit::MemoryStream in(out.bytes());
  inst.component->vtbl->setState(inst.component, in.iface());
  inst.controller->vtbl->getParamNormalized(inst.controller, 1);

  const std::vector<std::string> want = {
      "IComponent.initialize",
      "IAudioProcessor.setupProcessing",
      "IComponent.setActive",
      "IAudioProcessor.setProcessing",
      "IAudioProcessor.process",
      "IAudioProcessor.process.parameter",
      "IComponent.getState",
      "IComponent.setState",
      "IEditController.getParamNormalized",
  };
  EXPECT_EQ(methods(p), want);
  const auto& calls = p.hostCalls;
  EXPECT_EQ(calls[1].Int[0], 128);
  EXPECT_EQ(calls[1].Float, 44100);
  EXPECT_EQ(calls[4].Int[0], 128);
  EXPECT_EQ(calls[4].Int[1], 1);
  EXPECT_EQ(calls[5].Int[0], 1);
  EXPECT_EQ(calls[5].Int[1], 40);
  EXPECT_EQ(calls[5].Float, 0.5);
  EXPECT_EQ(calls[7].Int[0], static_cast<int64_t>(out.bytes().size()));
  // The 0.5 set during the block is still there after the state was saved and loaded again.
  EXPECT_EQ(calls[8].Float, 0.5) << "the value read is reported";
}

}  // namespace
}  // namespace bridgetest
