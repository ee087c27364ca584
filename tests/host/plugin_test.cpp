#include "hostkit/plugin.h"

#include <gtest/gtest.h>

#include "hostkit/host_error.h"

namespace hostkit {
namespace {

std::shared_ptr<Module> openProbe(const char* name) {
  return Module::open(std::filesystem::path(PROBE_BUNDLES) / (std::string(name) + ".vst3"));
}

TEST(Plugin, DrivesTheWholeLifecycleAndGivesEveryReferenceBack) {
  auto m = openProbe("Probe");
  auto p = Plugin::create(m);
  ASSERT_NE(p->processor(), nullptr);
  ASSERT_NE(p->controller(), nullptr);
  EXPECT_EQ(p->unitInfo(), nullptr);
  p->initialize();
  EXPECT_EQ(p->handler().refs().count(), 2u);  // installed: the plug-in holds one
  EXPECT_EQ(p->hostContext().refs().count(), 2u);
  p->setupProcessing(48000, 64);
  p->activate();

  float inL[4] = {1, 2, 3, 4}, inR[4] = {-1, -2, -3, -4}, outL[4] = {}, outR[4] = {};
  const float* in[2] = {inL, inR};
  float* out[2] = {outL, outR};
  ParameterChanges changes(2, 8);
  ASSERT_EQ(changes.add(7, 0, 0.5), vst3::kResultOk);
  ASSERT_EQ(p->process(in, out, 4, &changes), vst3::kResultOk);
  EXPECT_EQ(outL[3], 2.0f);
  EXPECT_EQ(outR[0], -0.5f);
  EXPECT_EQ(p->normalized(7), 0.5);
  EXPECT_EQ(p->processContext().projectTimeSamples, 4);
  EXPECT_TRUE(changes.balanced());

  EXPECT_NO_THROW(p->close());
  EXPECT_TRUE(p->handler().refs().balanced());
  EXPECT_TRUE(p->hostContext().refs().balanced());
  p.reset();
  EXPECT_NO_THROW(m->close());
}

TEST(Plugin, DecodesParameterInfoAndTexts) {
  auto p = Plugin::create(openProbe("Probe"));
  p->initialize();
  const auto params = p->parameters();
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].id, 7u);
  EXPECT_EQ(params[0].title,
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  EXPECT_EQ(params[0].shortTitle, "G");
  EXPECT_EQ(params[0].units, "x");
  EXPECT_EQ(params[0].defaultNormalized, 1.0);
  EXPECT_EQ(params[0].flags, vst3::kCanAutomate);
  EXPECT_EQ(p->valueText(7, 0.75), "loud \xF0\x9D\x84\x9E");
  EXPECT_THROW(p->valueText(8, 0.75), HostError);
  EXPECT_EQ(p->valueFromText(7, "loud"), std::nullopt);
  EXPECT_EQ(p->plainToNormalized(7, 1.0), 0.5);
  EXPECT_EQ(p->normalizedToPlain(7, 0.25), 0.5);

  EXPECT_EQ(findParameter(params, "GRÖSSE"), nullptr);  // case folding is ASCII only
  EXPECT_EQ(findParameter(params,
                          "gr\xC3\xB6\xC3\x9F"
                          "E"),
            &params[0]);
  EXPECT_EQ(findParameter(params, "7"), &params[0]);
  EXPECT_EQ(findParameter(params, "8"), nullptr);
  EXPECT_EQ(findParameter(params, "7x"), nullptr);
  p->close();
}

TEST(Plugin, StateRoundTripsThroughHostStreams) {
  auto p = Plugin::create(openProbe("Probe"));
  p->initialize();
  std::vector<uint8_t> blob(300);
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i * 7);
  p->setState(blob);
  EXPECT_EQ(p->getState(), blob);
  p->close();
}

TEST(Plugin, CloseReportsAHandlerThePlugInNeverReleased) {
  auto p = Plugin::create(openProbe("ProbeLeakyHandler"));
  p->initialize();
  try {
    p->close();
    ADD_FAILURE() << "no failure";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "the component handler was left with 1 plug-in references");
  }
}

}  // namespace
}  // namespace hostkit
