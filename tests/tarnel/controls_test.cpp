// Host texts, parsers and the plain values the engine sees for the eight controls.
#include "tarnel/controls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "heddle/param/parameter.h"
#include "tarnel/dsp/amp_engine.h"
#include "tarnel/processor.h"

namespace tarnel {
namespace {

TEST(FormatPlain, FourSignificantDigitsOfTheSingle) {
  struct Case {
    double plain;
    const char* text;
  };
  const Case cases[] = {
      {100, "100"},
      {20000, "2e+04"},
      {565, "565"},
      {43.5, "43.5"},
      {3.9000000953674316, "3.9"},
      {-75, "-75"},
      {0.12345, "0.1235"},
      {9999.6, "1e+04"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {-100, "-100"},
      {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPlain(c.plain), c.text) << c.plain;
}

TEST(HostText, HpfFrequencyAtDefaultAndTop) {
  Processor p;
  heddle::param::Parameter& hpf = *p.GetParameters()->Get(5);
  EXPECT_EQ(hpf.FormatValue(hpf.default_value), "100");
  EXPECT_EQ(hpf.FormatValue(1), "2e+04");
}

TEST(HostText, ChoicesNameTheirOptions) {
  Processor p;
  heddle::param::Parameter& model = *p.GetParameters()->Get(0);
  heddle::param::Parameter& process = *p.GetParameters()->Get(4);
  const char* names[] = {"D.I.", "Spkr Sim", "Radio", "MB 1\"", "MB 8\"", "4x12 ^", "4x12 >"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(model.FormatValue(i / 6.0), names[i]);
  EXPECT_EQ(process.FormatValue(0.5), "MONO");
  EXPECT_EQ(process.FormatValue(0.5000001), "STEREO");
}

// Model at a half step: the name and the engine both round halves to the even model.
TEST(ModelHalfSteps, NameAndSoundAgree) {
  struct Case {
    double normalized;
    const char* name;
    std::array<int, 2> taps48k;  // comb taps of the model that plays, at 48 kHz
  };
  const Case cases[] = {
      {5.0 / 12, "Radio", {7, 11}},
      {7.0 / 12, "MB 8\"", {7, 14}},
  };
  for (const Case& c : cases) {
    Processor p;
    heddle::param::Parameter& model = *p.GetParameters()->Get(0);
    model.SetNormalized(c.normalized);
    EXPECT_EQ(model.FormatValue(c.normalized), c.name);
    const dsp::Values v = p.Settings();
    EXPECT_EQ(v[0], 6 * c.normalized);
    dsp::AmpEngine engine;
    engine.Configure(48000, v, 0);
    EXPECT_EQ(engine.taps, c.taps48k) << c.name;
  }
}

TEST(Parsers, ChoicesByNameThenNumber) {
  Processor p;
  struct Case {
    uint32_t id;
    const char* text;
    double plain;
  };
  const Case cases[] = {
      {0, "radio", 2},  {0, "  4X12 >\t", 6}, {0, "d.i.", 0}, {0, "3", 3},     {0, " 1.5 ", 1.5},
      {4, "Stereo", 1}, {4, "mono", 0},       {4, "1", 1},    {1, "-50", -50},
  };
  for (const Case& c : cases) {
    heddle::param::Parameter& param = *p.GetParameters()->Get(c.id);
    auto parsed = param.ParseValue(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().Text();
    EXPECT_DOUBLE_EQ(param.Denormalize(*parsed), c.plain) << c.text;
  }
}

TEST(Parsers, SyntaxErrorsAreRefused) {
  Processor p;
  struct Case {
    uint32_t id;
    const char* text;
  };
  // Without a parser of their own the other controls read the text untrimmed.
  const Case cases[] = {{0, "Radi0"}, {0, ""}, {4, "stereo!"}, {4, "1 2"}, {1, " 5"}, {7, "loud"}};
  for (const Case& c : cases) {
    auto parsed = p.GetParameters()->Get(c.id)->ParseValue(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().Text().find("invalid syntax"), std::string::npos)
        << parsed.error().Text();
  }
}

TEST(Settings, ProgramValuesReadBackExactly) {
  Processor p;
  for (int prog = 0; prog < kProgramCount; ++prog) {
    for (uint32_t id = 0; id < kControlCount; ++id) {
      heddle::param::Parameter& c = *p.GetParameters()->Get(id);
      EXPECT_EQ(p.PlainAt(id, c.Normalize(kPrograms[prog][id])), kPrograms[prog][id])
          << "program " << prog << " control " << id;
    }
  }
  // Off the program values the engine sees the float32 plain value.
  EXPECT_EQ(p.PlainAt(3, 0.3), static_cast<float>(-20 + 40 * static_cast<double>(0.3f)));
  const double n = static_cast<float>(0.5);
  const double hz = static_cast<float>(std::expm1(std::log1p(1000.0) * n) / 1000);
  EXPECT_EQ(p.PlainAt(5, 0.5), static_cast<float>(2 + 19998 * hz));
}

}  // namespace
}  // namespace tarnel
