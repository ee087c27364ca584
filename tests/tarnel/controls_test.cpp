// Host texts, parsers and the plain values the engine sees for the eight controls.
#include "tarnel/controls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "heddle/param/parameter.h"
#include "tarnel/control_table.h"
#include "tarnel/dsp/amp_engine.h"
#include "tarnel/processor.h"
#include "tarnel/readout_of.h"

namespace tarnel {
namespace {

// Follows a control's value from the host's normalized position to its text, back through the
// parser, and on to the plain number the engine is given. FormatPlain is checked alone first; the
// other tests build their own AmpProcessor, so no setting carries over from one test to the next.
// Text tests go through FormatValue and ParseValue, which work on normalized positions, while the
// Settings tests read plain values through ReadoutOf. The half-step test joins both ends by
// configuring an engine from the processor's settings.
TEST(FormatPlain, FourSignificantDigitsOfTheSingle) {
  struct Case {
    double plain;
    const char* text;
  };
  // Four digits pick the notation too: 9999.6 rounds up to 1e+04, and 0.0001 is the last power of
  // ten written out before 1e-05. As a single, 0.12345 lies slightly above its decimal value, so
  // it rounds up to 0.1235.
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

// The parameter belongs to p, so a SetNormalized through this reference shows up in p.Settings().
// The looked-up pointer is dereferenced directly, so c must be a control that p has registered.
heddle::param::Parameter& ParameterOf(AmpProcessor& p, Control c) {
  return *p.GetParameters()->Get(Id(c));
}

// What a host shows for each control: its name, unit and the texts at both ends of its range
// and at its default.
TEST(HostText, NamesUnitsAndTextsAcrossTheRange) {
  struct Case {
    Control control;
    const char* name;
    const char* unit;
    const char* at_min;
    const char* at_default;
    const char* at_max;
  };
  const Case cases[] = {
      {Control::kModel, "Model", "", "D.I.", "D.I.", "4x12 >"},
      {Control::kDrive, "Drive", "S <> H", "-100", "0", "100"},
      {Control::kBias, "Bias", "%", "-100", "0", "100"},
      {Control::kOutput, "Output", "dB", "-20", "0", "20"},
      {Control::kProcess, "Process", "", "MONO", "MONO", "STEREO"},
      {Control::kHpfFrequency, "HPF Frequency", "Hz", "2", "100", "2e+04"},
      {Control::kHpfResonance, "HPF Resonance", "%", "0", "0", "100"},
      {Control::kNoise, "Noise", "dB", "-120", "-75", "-20"},
  };
  AmpProcessor p;
  for (const Case& c : cases) {
    const heddle::param::Parameter& param = ParameterOf(p, c.control);
    EXPECT_EQ(param.name, c.name);
    EXPECT_EQ(param.short_name, c.name);
    EXPECT_EQ(param.unit, c.unit) << c.name;
    EXPECT_EQ(param.FormatValue(0), c.at_min) << c.name;
    EXPECT_EQ(param.FormatValue(param.default_value), c.at_default) << c.name;
    EXPECT_EQ(param.FormatValue(1), c.at_max) << c.name;
  }
}

TEST(HostText, ChoicesNameTheirOptions) {
  AmpProcessor p;
  heddle::param::Parameter& model = ParameterOf(p, Control::kModel);
  heddle::param::Parameter& process = ParameterOf(p, Control::kProcess);
  const char* names[] = {"D.I.", "Spkr Sim", "Radio", "MB 1\"", "MB 8\"", "4x12 ^", "4x12 >"};
  // Position i / 6 lands on model i, for example 3 / 6 = 0.5 on the fourth name.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(model.FormatValue(i / 6.0), names[i]);
  // Exactly one half still counts as mono; stereo starts strictly above it.
  EXPECT_EQ(process.FormatValue(0.5), "MONO");
  EXPECT_EQ(process.FormatValue(0.5000001), "STEREO");
}

// A text the host shows, typed back in, is accepted and shows the same text again.
TEST(HostText, EveryTextReadsBackAsItself) {
  AmpProcessor p;
  for (uint32_t id = 0; id < kControlCount; ++id) {
    const heddle::param::Parameter& param = *p.GetParameters()->Get(id);
    for (int i = 0; i <= 200; ++i) {
      const std::string text = param.FormatValue(i / 200.0);
      auto parsed = param.ParseValue(text);
      ASSERT_TRUE(parsed) << param.name << ": " << text << ": " << parsed.error().Text();
      // Texts are compared rather than positions, because a text covers a stretch of positions:
      // Model at 0.49 is 2.94 and shows the name of model 3, which may parse to 0.5.
      EXPECT_EQ(param.FormatValue(*parsed), text) << param.name << " at " << i / 200.0;
    }
  }
}

// Model at a half step: the name and the engine both round halves to the even model.
TEST(ModelHalfSteps, NameAndSoundAgree) {
  struct Case {
    double normalized;
    const char* name;
    std::array<int, 2> taps48k;  // comb taps of the model that plays, at 48 kHz
  };
  // The positions stand for 2.5 and 3.5, which go to 2 and 4. Rounding halves up would turn the
  // first into 3, and truncating would turn the second into 3, so the two cases together rule out
  // both.
  const Case cases[] = {
      {5.0 / 12, "Radio", {7, 11}},
      {7.0 / 12, "MB 8\"", {7, 14}},
  };
  for (const Case& c : cases) {
    AmpProcessor p;
    heddle::param::Parameter& model = ParameterOf(p, Control::kModel);
    model.SetNormalized(c.normalized);
    EXPECT_EQ(model.FormatValue(c.normalized), c.name);
    const dsp::Values v = p.Settings();
    // The half step reaches the engine unrounded; picking the model is left to Configure.
    EXPECT_EQ(v[Control::kModel], 6 * c.normalized);
    dsp::AmpEngine engine;
    engine.Configure(48000, v, 0);
    EXPECT_EQ(engine.taps, c.taps48k) << c.name;
  }
}

TEST(Parsers, ChoicesByNameThenNumber) {
  AmpProcessor p;
  struct Case {
    Control control;
    const char* text;
    double plain;
  };
  // Names match whatever their case and surrounding blanks. A text that is no name is read as a
  // number, and 1.5 stays 1.5 instead of snapping to a model.
  const Case cases[] = {
      {Control::kModel, "radio", 2},   {Control::kModel, "  4X12 >\t", 6},
      {Control::kModel, "d.i.", 0},    {Control::kModel, "3", 3},
      {Control::kModel, " 1.5 ", 1.5}, {Control::kProcess, "Stereo", 1},
      {Control::kProcess, "mono", 0},  {Control::kProcess, "1", 1},
      {Control::kDrive, "-50", -50},
  };
  for (const Case& c : cases) {
    heddle::param::Parameter& param = ParameterOf(p, c.control);
    auto parsed = param.ParseValue(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().Text();
    // ParseValue returns a normalized position, so it is mapped back to plain units, with a few
    // units in the last place allowed for the round trip.
    EXPECT_DOUBLE_EQ(param.Denormalize(*parsed), c.plain) << c.text;
  }
}

TEST(Parsers, SyntaxErrorsAreRefused) {
  AmpProcessor p;
  struct Case {
    Control control;
    const char* text;
  };
  // The number has to fill the whole text, so a trailing unit or a second number is refused, as is
  // an empty text.
  const Case cases[] = {{Control::kModel, "Radi0"},     {Control::kModel, ""},
                        {Control::kProcess, "stereo!"}, {Control::kProcess, "1 2"},
                        {Control::kDrive, "5 dB"},      {Control::kNoise, "loud"}};
  for (const Case& c : cases) {
    auto parsed = ParameterOf(p, c.control).ParseValue(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().Text().find("invalid syntax"), std::string::npos)
        << parsed.error().Text();
  }
}

TEST(Settings, ProgramValuesReadBackExactly) {
  AmpProcessor p;
  for (int prog = 0; prog < kProgramCount; ++prog) {
    for (const ControlDefinition& d : kControlDefinitions) {
      const double plain = kPrograms[prog][Id(d.control)];
      // Equality is exact although the value passes through Normalize and back. That works because
      // program values are singles, such as 3.9000000953674316 for 3.9, and PlainAt rounds to
      // single, which removes the small error of the trip.
      EXPECT_EQ(
          tarneltest::ReadoutOf(p)->PlainAt(d.control, ParameterOf(p, d.control).Normalize(plain)),
          plain)
          << "program " << prog << " control " << d.name;
    }
  }
}

// Off the program values the engine hears the value the host shows, rounded to float32.
TEST(Settings, EngineHearsTheHostsPlainValueInSinglePrecision) {
  AmpProcessor p;
  for (const ControlDefinition& d : kControlDefinitions) {
    const heddle::param::Parameter& param = ParameterOf(p, d.control);
    const double span = param.Denormalize(1) - param.Denormalize(0);
    double previous = -INFINITY;
    for (int i = 0; i <= 300; ++i) {
      // Every third position is nudged off the even grid. The nudge is far smaller than the 1/300
      // step, so n keeps rising, and the last nudged index is 298, so n never passes 1.
      const double n = i / 300.0 + (i % 3 == 1 ? 1e-4 : 0);
      const double plain = tarneltest::ReadoutOf(p)->PlainAt(d.control, n);
      EXPECT_EQ(plain, static_cast<double>(static_cast<float>(plain))) << d.name << " at " << n;
      // The tolerance scales with the range: Drive spans 200, which allows 0.002.
      EXPECT_NEAR(plain, param.Denormalize(n), 1e-5 * span) << d.name << " at " << n;
      // Neighbouring positions may round to the same single, so equal values pass, but a step back
      // fails.
      EXPECT_GE(plain, previous) << d.name << " at " << n;
      previous = plain;
    }
  }
}

}  // namespace
}  // namespace tarnel
