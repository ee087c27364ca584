// The built plug-in bundle, loaded and driven through the host kit as a DAW would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"

namespace hostkit {
namespace {

TEST(Bundle, FactoryListsOneTarnelClass) {
  auto m = openTestBundle();
  const FactoryInfo f = m->factoryInfo();
  EXPECT_EQ(f.vendor, "Quellmark");
  EXPECT_EQ(f.email, "");
  EXPECT_EQ(f.flags, 16);
  EXPECT_FALSE(m->factoryAnswers(vst3::IPluginFactory2_iid));
  const auto classes = m->classes();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "Tarnel");
  EXPECT_EQ(classes[0].category, "Audio Module Class");
  EXPECT_EQ(classes[0].cardinality, 0x7FFFFFFF);
  EXPECT_NO_THROW(m->close());
}

TEST(Bundle, ServesEightControlsAndTheProgramParameter) {
  auto m = openTestBundle();
  auto p = Plugin::create(m);
  ASSERT_NE(p->controller(), nullptr);
  ASSERT_NE(p->unitInfo(), nullptr);
  p->initialize();
  const auto params = p->parameters();
  const double hpfDefault =
      std::log1p(1000.0 * (100.0 - 2.0) / (20000.0 - 2.0)) / std::log1p(1000.0);
  const struct {
    const char* title;
    const char* units;
    int32_t steps;
    int32_t flags;
    double def;
  } expected[] = {
      {"Model", "", 0, 1, 0.0},          {"Drive", "S <> H", 0, 1, 0.5},
      {"Bias", "%", 0, 1, 0.5},          {"Output", "dB", 0, 1, 0.5},
      {"Process", "", 0, 1, 0.0},        {"HPF Frequency", "Hz", 0, 1, hpfDefault},
      {"HPF Resonance", "%", 0, 1, 0.0}, {"Noise", "dB", 0, 1, 0.45},
      {"Program", "", 1, 0x8009, 0.0},
  };
  ASSERT_EQ(params.size(), std::size(expected));
  for (size_t i = 0; i < params.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(params[i].id, i);
    EXPECT_EQ(params[i].title, expected[i].title);
    EXPECT_EQ(params[i].shortTitle, expected[i].title);
    EXPECT_EQ(params[i].units, expected[i].units);
    EXPECT_EQ(params[i].stepCount, expected[i].steps);
    EXPECT_EQ(params[i].flags, expected[i].flags);
    EXPECT_NEAR(params[i].defaultNormalized, expected[i].def, 1e-12);
    EXPECT_EQ(params[i].unitId, 0);
  }
  EXPECT_EQ(p->valueText(0, 0.5), "MB 1\"");
  EXPECT_EQ(p->valueText(5, 1.0), "2e+04");
  EXPECT_EQ(p->valueFromText(3, "6"), 0.65);
  EXPECT_EQ(p->valueFromText(3, " 6"), std::nullopt);
  EXPECT_NO_THROW(p->close());
}

TEST(Bundle, ProgramOneFromTheControllerLoadsItsValues) {
  auto p = Plugin::create(openTestBundle());
  p->initialize();
  p->setNormalized(8, 1.0);
  EXPECT_EQ(p->normalized(8), 1.0);
  EXPECT_DOUBLE_EQ(p->normalizedToPlain(1, p->normalized(1)), 43.5);
  EXPECT_DOUBLE_EQ(p->normalizedToPlain(0, p->normalized(0)), 3.0);
  EXPECT_NO_THROW(p->close());
}

TEST(Bundle, StateBlobHasItsHeaderAndRoundTrips) {
  auto p = Plugin::create(openTestBundle());
  p->initialize();
  p->setNormalized(2, 0.8);
  const std::vector<uint8_t> blob = p->getState();
  ASSERT_EQ(blob.size(), 271u);
  const uint8_t head[14] = {'H', 'E', 'D', 'D', 'L', 'E', 2, 0, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(std::memcmp(blob.data(), head, sizeof head), 0);

  auto q = Plugin::create(openTestBundle());
  q->initialize();
  q->setState(blob);
  EXPECT_EQ(q->normalized(2), 0.8);
  EXPECT_EQ(q->getState(), blob);
  EXPECT_NO_THROW(q->close());
  EXPECT_NO_THROW(p->close());
}

TEST(Bundle, ProcessesBlocksWithParameterChangesAndReleasesEverything) {
  auto m = openTestBundle();
  auto p = Plugin::create(m);
  p->initialize();
  p->setupProcessing(48000, 256);
  p->activate();
  std::vector<float> inL(256), inR(256), outL(256), outR(256);
  for (size_t i = 0; i < 256; ++i) inL[i] = inR[i] = float(0.5 * std::sin(0.05 * double(i)));
  const float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  ParameterChanges changes(9, 256);
  for (int block = 0; block < 8; ++block) {
    changes.clear();
    if (block == 2) {
      ASSERT_EQ(changes.add(1, 0, 0.9), vst3::kResultOk);
      ASSERT_EQ(changes.add(0, 100, 4.0 / 6.0), vst3::kResultOk);
    }
    ASSERT_EQ(p->process(in, out, 256, &changes), vst3::kResultOk);
    for (size_t i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i]));
  }
  EXPECT_EQ(p->normalized(1), 0.9);
  EXPECT_TRUE(changes.balanced());
  EXPECT_NO_THROW(p->close());
  p.reset();
  EXPECT_NO_THROW(m->close());
}

}  // namespace
}  // namespace hostkit
