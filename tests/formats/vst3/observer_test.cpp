/*
 * Runs one instance through a short host session and checks the log of host calls its processor
 * was given. The session covers setup, one automated block, a state round trip and a parameter
 * read. The expected list fixes the order, and the checks after it pick entries by index, so
 * adding a host call shifts them.
 */
#include <gtest/gtest.h>

#include "formats/vst3/harness.h"
#include "hostkit/memory_stream.h"
#include "hostkit/parameter_changes.h"

namespace vst3test {
namespace {

std::vector<std::string> Methods(const RecordingProcessor& p) {
  std::vector<std::string> out;
  for (const heddle::HostCall& c : p.host_calls) out.emplace_back(c.method);
  return out;
}

TEST(HostCallObserver, SeesEachHostCallWithItsArguments) {
  Instance inst;
  RecordingProcessor& p = *inst.processor;
  Buffers early(16);
  inst.audio->vtbl->process(inst.audio, &early.data);  // not processing: not reported
  inst.Start(44100, 128);
  Buffers buf(128);
  hostkit::ParameterChanges changes(1, 2);
  changes.Add(1, 40, 0.5);
  buf.data.inputParameterChanges = changes.Iface();
  inst.audio->vtbl->process(inst.audio, &buf.data);
  hostkit::MemoryStream out;
  inst.component->vtbl->getState(inst.component, out.Iface());
  // The saved bytes are read back in, so the size reported for setState must equal what getState
  // wrote.
  hostkit::MemoryStream in(out.Bytes());
  inst.component->vtbl->setState(inst.component, in.Iface());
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
  EXPECT_EQ(Methods(p), want);
  const auto& calls = p.host_calls;
  EXPECT_EQ(calls[1].int_args[0], 128);
  EXPECT_EQ(calls[1].float_arg, 44100);
  EXPECT_EQ(calls[4].int_args[0], 128);
  EXPECT_EQ(calls[4].int_args[1], 1);
  EXPECT_EQ(calls[5].int_args[0], 1);
  EXPECT_EQ(calls[5].int_args[1], 40);
  EXPECT_EQ(calls[5].float_arg, 0.5);
  EXPECT_EQ(calls[7].int_args[0], static_cast<int64_t>(out.Bytes().size()));
  // The 0.5 came from the automation point at offset 40 and survives the state round trip, which
  // saved it after the block.
  EXPECT_EQ(calls[8].float_arg, 0.5) << "the value read is reported";
}

}  // namespace
}  // namespace vst3test
