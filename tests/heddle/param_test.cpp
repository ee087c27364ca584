/*
 * Checks parameters from the builder to the registry. A builder collects errors and hands back a
 * parameter even when it is refused; the parameter maps plain values to a normalized 0..1 and
 * back, formats and parses text, and feeds a smoother; the registry keeps registration order and
 * finds parameters by ID, also while another thread adds some. Many comparisons are exact, so even
 * a reordering of the arithmetic can make them fail.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "heddle/param/builder.h"
#include "heddle/param/fold.h"
#include "heddle/param/number.h"
#include "heddle/param/parameter.h"
#include "heddle/param/registry.h"

namespace heddle::param {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::shared_ptr<Parameter> Stepped(double min, double max, int32_t steps) {
  return Continuous(1, "Mode").Range(min, max).Steps(steps).Build();
}

std::shared_ptr<Parameter> Hpf() {
  return Continuous(5, "HPF Frequency").Range(2, 20000).Logarithmic(1000).Default(100).Build();
}

// Rounding is done on the step number, not on the plain value. For -3..-1 with 2 steps, 0.25 is
// step 0.5, which rounds to 1 and gives -2; rounding the plain value -2.5 would have given -3. NaN
// and values below 0 go to the minimum, values above 1 to the maximum.
TEST(Mapping, Stepped) {
  struct Case {
    double min, max;
    int32_t steps;
    double normalized, plain;
  } cases[] = {
      {0, 6, 6, 0.5, 3},     {0, 6, 6, 0.58, 3},  // 3.48 rounds down
      {0, 6, 6, 0.59, 4},                         // 3.54 rounds up
      {0, 6, 6, 0, 0},       {0, 6, 6, 1, 6},    {0, 6, 6, kNaN, 0},
      {0, 6, 6, -3, 0},      {0, 6, 6, 7, 6},    {4, 5, 1, 0.5, 5},  // half away from zero
      {-3, -1, 2, 0.25, -2},  // 0.5 step rounds away from zero too
  };
  for (const auto& c : cases) {
    auto p = Stepped(c.min, c.max, c.steps);
    EXPECT_EQ(p->Denormalize(c.normalized), c.plain)
        << c.min << ".." << c.max << " " << c.normalized;
  }
  auto p = Stepped(0, 6, 6);
  EXPECT_EQ(p->Normalize(3), 0.5);
  EXPECT_EQ(p->Normalize(3.3), 3.3 / 6) << "normalizing does not round";
  EXPECT_EQ(p->Normalize(9), 1);
  EXPECT_EQ(p->Normalize(-1), 0);
}

// The position is (plain - min) / span, so 50 in -100..100 gives 150 / 200 = 0.75. Values outside
// the range clamp, and NaN maps to the bottom in both directions.
TEST(Mapping, Linear) {
  auto p = Continuous(1, "Drive").Range(-100, 100).Build();
  struct Case {
    double plain, normalized;
  } cases[] = {{-100, 0}, {100, 1}, {50, 0.75}, {-50, 0.25}, {0, 0.5}, {250, 1}, {-kInf, 0}};
  for (const auto& c : cases) EXPECT_EQ(p->Normalize(c.plain), c.normalized) << c.plain;
  // Compared with a tolerance, since going there and back may lose the last bits.
  for (double n : {0.0, 0.1, 0.25, 0.5, 0.8125, 1.0})
    EXPECT_NEAR(p->Normalize(p->Denormalize(n)), n, 1e-15) << n;
  EXPECT_EQ(p->Denormalize(kNaN), -100);
  EXPECT_EQ(p->Normalize(kNaN), 0);
  EXPECT_EQ(p->Denormalize(1.5), 100);
}

TEST(Mapping, EmptyContinuousRangeIsBottom) {
  // TryBuild, because this range is refused; the parameter that comes back still has to map
  // without dividing by its zero span.
  auto built = Continuous(1, "Flat").Range(3, 3).TryBuild();
  for (double v : {-1.0, 3.0, 7.0, kInf}) EXPECT_EQ(built.parameter->Normalize(v), 0) << v;
}

TEST(Mapping, LogarithmicWorkedValues) {
  auto p = Hpf();
  EXPECT_EQ(p->Normalize(100), 0.25692551889817744);
  // Half way, 1 + 1000u is the square root of 1001, about 31.64, so u is about 0.03064 and the
  // plain value about 2 + 0.03064 * 19998 = 614.7.
  EXPECT_EQ(p->Denormalize(0.5), 614.7104036141767);
  // The end points must be hit exactly, with no rounding residue from the logarithm.
  EXPECT_EQ(p->Denormalize(0), 2);
  EXPECT_EQ(p->Denormalize(1), 20000);
  EXPECT_EQ(p->Normalize(2), 0);
  EXPECT_EQ(p->Normalize(20000), 1);
  EXPECT_EQ(p->default_value, p->Normalize(100));
  // normalized = ln(1 + f u) / ln(1 + f) with u the linear position.
  for (double plain : {2.5, 10.0, 565.0, 1000.0, 12345.0, 19999.0}) {
    double u = (plain - 2) / 19998;
    EXPECT_NEAR(p->Normalize(plain), std::log(1 + 1000 * u) / std::log(1001.0), 1e-13) << plain;
    EXPECT_NEAR(p->Denormalize(p->Normalize(plain)), plain, plain * 1e-13) << plain;
  }
}

// Added to 1, a factor of 1e-17 vanishes in a double, and the formula as written would divide zero
// by zero. The expected values are those of a linear range.
TEST(Mapping, TinyCurveFactorIsLinear) {
  auto p = Continuous(1, "X").Range(0, 10).Logarithmic(1e-17).Build();
  EXPECT_EQ(p->Normalize(2.5), 0.25);
  EXPECT_EQ(p->Denormalize(0.25), 2.5);
}

// Each table is a sequence: a case starts from the value the previous one left. After
// SetPlain(10), NaN and both infinities leave 10 in place, while the finite 35 and -35 clamp to 20
// and -20.
TEST(Value, SettersIgnoreNonFiniteAndClamp) {
  auto p = Continuous(3, "Output").Range(-20, 20).Default(0).Build();
  EXPECT_EQ(p->GetNormalized(), 0.5);
  struct Case {
    double set, expect;
  } normalized[] = {{0.25, 0.25}, {1.5, 1},   {kNaN, 1}, {kInf, 1},
                    {-0.5, 0},    {-kInf, 0}, {0.7, 0.7}};
  for (const auto& c : normalized) {
    p->SetNormalized(c.set);
    EXPECT_EQ(p->GetNormalized(), c.expect) << c.set;
  }
  struct PlainCase {
    double set, expect_plain;
  } plain[] = {{10, 10}, {kNaN, 10}, {kInf, 10}, {-kInf, 10}, {35, 20}, {-35, -20}, {-5, -5}};
  for (const auto& c : plain) {
    p->SetPlain(c.set);
    EXPECT_EQ(p->GetPlain(), c.expect_plain) << c.set;
  }
}

TEST(Value, SmootherGetsPlainTargets) {
  auto p = Continuous(1, "Bias").Range(-100, 100).Build();
  Smoother s;
  p->AttachSmoother(&s);
  // The smoother is given the plain value: 0.75 of -100..100 is 50.
  p->SetNormalized(0.75);
  EXPECT_EQ(s.Target(), 50);
  EXPECT_TRUE(s.Smoothing());
  // A new target closer than 10 to the present one is ignored, so 52 leaves it at 50 and 100
  // replaces it.
  s.SetThreshold(10);
  p->SetNormalized(0.76);  // plain 52, within the threshold
  EXPECT_EQ(s.Target(), 50);
  p->SetNormalized(1);
  EXPECT_EQ(s.Target(), 100);
  s.SetTarget(kNaN);
  EXPECT_EQ(s.Target(), 100);
  // The parameter refers to a smoother it does not own; passing null ends that, and later changes
  // no longer reach it.
  p->AttachSmoother(nullptr);
  p->SetNormalized(0);
  EXPECT_EQ(s.Target(), 100);
}

// The default is given as a plain value and kept normalized: (-75 + 120) / 100 = 0.45. The short
// name falls back to the name when none is set.
TEST(Build, DefaultSetsCurrentValue) {
  auto built = Continuous(7, "Noise").Range(-120, -20).Unit("dB").Default(-75).TryBuild();
  ASSERT_FALSE(built.err) << built.err.Text();
  const Parameter& p = *built.parameter;
  EXPECT_EQ(p.default_value, 0.45);
  EXPECT_EQ(p.GetNormalized(), 0.45);
  EXPECT_EQ(p.GetPlain(), -75);
  EXPECT_EQ(p.name, "Noise");
  EXPECT_EQ(p.short_name, "Noise");
  EXPECT_EQ(p.unit, "dB");
  EXPECT_EQ(p.flags, kAutomatable);
  EXPECT_EQ(p.kind, Kind::kContinuous);
  EXPECT_EQ(p.step_count, 0);
}

// Errors found by a setter, such as a bad factor, default or negative step count, carry no
// parameter name. Range, step and curve checks that need the whole description come with the name
// in quotes.
TEST(Build, ValidationMessages) {
  struct Case {
    const char* what;
    Builder builder;
    const char* text;
    Error kind;
  } cases[] = {
      {"steps do not span range", Continuous(1, "Mode").Range(0, 5).Steps(6),
       "\"Mode\": range 0..5 does not span 6 steps: invalid step count", kErrInvalidStepCount},
      {"zero curve factor", Continuous(1, "F").Range(2, 20000).Logarithmic(0),
       "factor 0: invalid logarithmic curve factor", kErrInvalidCurveFactor},
      {"NaN curve factor", Continuous(1, "F").Logarithmic(kNaN),
       "factor NaN: invalid logarithmic curve factor", kErrInvalidCurveFactor},
      {"negative curve factor", Continuous(1, "F").Logarithmic(-2.5),
       "factor -2.5: invalid logarithmic curve factor", kErrInvalidCurveFactor},
      {"infinite default", Continuous(1, "D").Default(kInf), "default value +Inf: invalid number",
       kErrInvalidNumber},
      {"negative steps", Continuous(1, "S").Steps(-1), "step count -1: invalid step count",
       kErrInvalidStepCount},
      {"empty name", Continuous(1, ""), "parameter name must not be empty", kErrMissingName},
      {"empty range", Continuous(1, "R").Range(1, 1),
       "\"R\": min 1, max 1: parameter max must be greater than min", kErrInvalidRange},
      {"NaN bound", Continuous(1, "R").Range(kNaN, 1),
       "\"R\": min NaN, max 1: parameter max must be greater than min", kErrInvalidRange},
      {"logarithmic stepped", Continuous(1, "L").Range(0, 4).Steps(4).Logarithmic(10),
       "\"L\": logarithmic normalization requires a continuous parameter: invalid step count",
       kErrInvalidStepCount},
      {"logarithmic infinite span", Continuous(1, "L").Range(-1e308, 1e308).Logarithmic(10),
       "\"L\": logarithmic normalization requires a finite range span: parameter max must be "
       "greater than min",
       kErrInvalidRange},
      {"name quoted with escapes", Continuous(1, "a\"b").Range(1, 0),
       "\"a\\\"b\": min 1, max 0: parameter max must be greater than min", kErrInvalidRange},
  };
  for (auto& c : cases) {
    Built built = c.builder.TryBuild();
    ASSERT_TRUE(built.err) << c.what;
    EXPECT_EQ(built.err.Text(), c.text) << c.what;
    // The text is wrapped around a fixed kind, which callers can test for without comparing
    // messages.
    EXPECT_TRUE(built.err.Is(c.kind)) << c.what;
    EXPECT_NE(built.parameter, nullptr) << c.what;
  }
}

// Setter errors come first, in call order, followed by the checks made at build time. Range(2, 1)
// adds nothing to Err() because bounds are compared only in TryBuild, when both are settled.
TEST(Build, ErrorsJoinInOrder) {
  Builder b = Continuous(1, "");
  b.Logarithmic(-1).Range(2, 1).Default(kNaN);
  EXPECT_EQ(b.Err().Text(),
            "factor -1: invalid logarithmic curve factor\ndefault value NaN: invalid number");
  Built built = b.TryBuild();
  EXPECT_EQ(built.err.Text(),
            "factor -1: invalid logarithmic curve factor\n"
            "default value NaN: invalid number\n"
            "parameter name must not be empty\n"
            "\"\": min 2, max 1: parameter max must be greater than min");
  // A joined error answers to the kind of each of its parts.
  for (const Error& kind :
       {kErrInvalidCurveFactor, kErrInvalidNumber, kErrMissingName, kErrInvalidRange})
    EXPECT_TRUE(built.err.Is(kind)) << kind.Text();
  EXPECT_FALSE(built.err.Is(kErrInvalidStepCount));
  EXPECT_FALSE(Continuous(1, "ok").Err());
  EXPECT_FALSE(Continuous(1, "ok").TryBuild().err);
}

// The refused factor is not kept, so the mapping is the plain fraction: 100 is at 98 / 19998, and
// the middle of 2..20000 is 10001.
TEST(Build, RejectedFactorLeavesMappingLinear) {
  Built built = Continuous(1, "F").Range(2, 20000).Logarithmic(0).TryBuild();
  EXPECT_EQ(built.parameter->Normalize(100), 98.0 / 19998);
  EXPECT_EQ(built.parameter->Denormalize(0.5), 10001);
}

TEST(Text, FormatWithoutFormatter) {
  auto continuous = Continuous(1, "C").Build();
  auto steps = Stepped(0, 6, 6);
  // Two thirds of 3 steps is step 2, plain value 2.5; stepped values print without decimals, so it
  // shows as 3.
  auto offset = Continuous(1, "O").Range(0.5, 3.5).Steps(3).Build();
  struct Case {
    std::shared_ptr<Parameter> p;
    double normalized;
    const char* text;
  } cases[] = {
      {continuous, 0.125, "0.13"}, {continuous, 0.5, "0.50"},
      {continuous, 1, "1.00"},     {continuous, 0.005, "0.01"},
      {continuous, 0.015, "0.01"},  // 0.01499999... in binary
      {steps, 2.0 / 6, "2"},       {steps, 1, "6"},
      {offset, 2.0 / 3, "3"},  // 2.5
  };
  for (const auto& c : cases) EXPECT_EQ(c.p->FormatValue(c.normalized), c.text) << c.normalized;
}

TEST(Text, FormatFixedRoundsHalvesAway) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.675, 2, "2.67"},  // 2.67499999999999982...
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {1.5, 0, "2"},
      {9.995, 2, "9.99"},
      {99.5, 0, "100"},
      {999.9996, 3, "1000.000"},
      {1e21, 1, "1000000000000000000000.0"},
      {0, 2, "0.00"},
      {kNaN, 2, "NaN"},
      {-kInf, 2, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v;
}

TEST(Text, FormatterAndParserFunctions) {
  Error parse_err = Error::Message("no such text");
  auto p = Continuous(1, "Out")
               .Range(-20, 20)
               .Formatter([](double plain) { return "<" + std::to_string(int(plain)) + ">"; },
                          [parse_err](std::string_view t) -> Result<double> {
                            // The parser returns a plain value; ParseValue normalizes it, so 20 in
                            // -20..20 becomes 1.
                            if (t == "top") return 20.0;
                            return parse_err;
                          })
               .Build();
  EXPECT_EQ(p->FormatValue(0.75), "<10>");
  Result<double> top = p->ParseValue("top");
  ASSERT_TRUE(top.Ok());
  EXPECT_EQ(*top, 1);
  Result<double> bad = p->ParseValue("x");
  ASSERT_FALSE(bad.Ok());
  // The parser's own error stays reachable beneath the message that ParseValue adds.
  EXPECT_TRUE(bad.error().Is(parse_err));
  EXPECT_EQ(bad.error().Text(),
            "\"x\" is not a value of \"Out\", which takes a number, k for thousands: no such text");
}

// As a user types them, in a host's text field and an editor's alike.
TEST(Text, ParseTakesNumbersWithTheirUnit) {
  auto p = Continuous(3, "Output").Range(-20, 20).Unit("dB").Build();
  // The number is read as a plain value: 6 gives 26 / 40 = 0.65. A comma works as a decimal point,
  // k multiplies by 1000 and the unit matches in any case, but a foreign unit is refused. Written
  // infinities clamp to the ends, whereas 1e400, a number too large for a double, is an error.
  struct Case {
    const char* text;
    bool ok;
    double normalized;
  } cases[] = {
      {"6", true, 0.65},      {"-20", true, 0},          {"+10", true, 0.75},
      {"1e1", true, 0.75},    {".5e1", true, 0.625},     {"5.", true, 0.625},
      {"100", true, 1},       {"inf", true, 1},          {"-Infinity", true, 0},
      {"NaN", true, 0},       {" 6", true, 0.65},        {"6 ", true, 0.65},
      {"6dB", true, 0.65},    {"6 DB", true, 0.65},      {"6,5", true, 0.6625},
      {"0.006k", true, 0.65}, {"0.006 kdB", true, 0.65}, {"", false, 0},
      {"6 Hz", false, 0},     {"1e", false, 0},          {".", false, 0},
      {"1_0", false, 0},      {"0x10", false, 0},        {"+nan", false, 0},
      {"1e400", false, 0},    {"dB", false, 0},
  };
  for (const auto& c : cases) {
    Result<double> r = p->ParseValue(c.text);
    ASSERT_EQ(r.Ok(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(*r, c.normalized) << c.text;
    }
  }
  EXPECT_EQ(p->ParseValue("abc").error().Text(),
            "\"abc\" is not a value of \"Output\", which takes a number with or without dB, k for "
            "thousands: parse number \"abc\": invalid syntax");
  auto time = Continuous(9, "Time").Range(1, 1000).Unit("ms").Build();
  // The prefix is converted to the parameter's own unit: 0.5 s is 500 ms.
  EXPECT_EQ(*time->ParseValue("0.5 s"), time->Normalize(500)) << "seconds for a parameter in ms";
  // The second argument names a unit to accept besides the parameter's own.
  EXPECT_EQ(*time->ParseValue("20 msec", "msec"), time->Normalize(20)) << "the unit shown";
  EXPECT_EQ(p->ParseValue("1e400").error().Cause().Text(),
            "parse number \"1e400\": value out of range");
}

// 1e-400 is too small for a double and quietly becomes 0, unlike 1e400 above, which is refused.
// The last two cases are the smallest and largest positive doubles.
TEST(Text, ParseNumberIsExact) {
  struct Case {
    const char* text;
    double v;
  } cases[] = {{"0.1", 0.1},
               {"614.7104036141767", 614.7104036141767},
               {"1e-400", 0},
               {"4.9e-324", 4.9e-324},
               {"1.7976931348623157e308", 1.7976931348623157e308}};
  for (const auto& c : cases) {
    Result<double> r = ParseNumber(c.text);
    ASSERT_TRUE(r.Ok()) << c.text;
    EXPECT_EQ(*r, c.v) << c.text;
  }
  Result<double> neg_zero = ParseNumber("-0");
  ASSERT_TRUE(neg_zero.Ok());
  // -0 compares equal to 0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(*neg_zero));
}

// Each option has a plain value, a label and further spellings that the parser accepts.
std::vector<ChoiceOption> ProcessOptions() {
  return {{0, "Off", {}}, {1, "MONO", {"single"}}, {2, "STEREO", {"stereo", "Wide"}}};
}

TEST(Choice, Shape) {
  Built built = Choice(4, "Process", ProcessOptions()).TryBuild();
  ASSERT_FALSE(built.err) << built.err.Text();
  const Parameter& p = *built.parameter;
  EXPECT_EQ(p.flags, kAutomatable);
  EXPECT_EQ(p.kind, Kind::kStepped);
  EXPECT_EQ(p.labels, (std::vector<std::string>{"Off", "MONO", "STEREO"}));
  EXPECT_EQ(p.min, 0);
  EXPECT_EQ(p.max, 2);
  EXPECT_EQ(p.step_count, 2);
  EXPECT_EQ(p.short_name, "Process");
  EXPECT_EQ(p.default_value, 0);

  // AddFlags adds to the automatable flag that is already set. With one step, 0.5 rounds up to the
  // second option and 0.4 down to the first.
  Built program = Choice(8, "Program", {{0, "Tarnel", {}}, {1, "Crunch", {}}})
                      .Default(1)
                      .AddFlags(kProgramChange)
                      .TryBuild();
  ASSERT_FALSE(program.err) << program.err.Text();
  EXPECT_EQ(program.parameter->flags, kAutomatable | kProgramChange);
  EXPECT_EQ(program.parameter->GetNormalized(), 1);
  EXPECT_EQ(program.parameter->FormatValue(0.5), "Crunch");
  EXPECT_EQ(program.parameter->FormatValue(0.4), "Tarnel");

  // Three options make 2 steps, but their values span 0..3, which holds four integers, so the step
  // check and the label check both fail and both are reported.
  Built gap = Choice(2, "Gap", {{0, "a", {}}, {1, "b", {}}, {3, "c", {}}}).TryBuild();
  EXPECT_EQ(gap.err.Text(),
            "\"Gap\": range 0..3 does not span 2 steps: invalid step count\n"
            "\"Gap\": 3 labels for the integers 0..3: stepped parameters need one label per value");
}

// Labels name the values without adding steps: 0.3 of 0..2 stays 0.6, and the text is the label of
// the nearest integer, 1.
TEST(Kinds, LabelsOverAContinuousRangeKeepItsMapping) {
  Built model = Continuous(0, "Model").Range(0, 2).Labels({"a", "b", "c"}).TryBuild();
  ASSERT_FALSE(model.err) << model.err.Text();
  const Parameter& p = *model.parameter;
  EXPECT_EQ(p.kind, Kind::kStepped);
  EXPECT_EQ(p.step_count, 0);
  EXPECT_EQ(p.Denormalize(0.3), 0.6) << "no rounding";
  EXPECT_EQ(p.FormatValue(0.3), "b") << "the nearest value's label";
  EXPECT_EQ(p.FormatValue(1), "c");

  struct {
    Builder builder;
    const char* error;
  } refused[] = {
      {Continuous(1, "Few").Range(0, 3).Labels({"a", "b"}),
       "\"Few\": 2 labels for the integers 0..3: stepped parameters need one label per value"},
      {Continuous(2, "Half").Range(0.5, 1.5).Labels({"a", "b"}),
       "\"Half\": 2 labels for the integers 0.5..1.5: stepped parameters need one label per value"},
  };
  for (auto& r : refused) {
    Built b = r.builder.TryBuild();
    EXPECT_EQ(b.err.Text(), r.error);
    EXPECT_TRUE(b.err.Is(kErrInvalidLabels));
  }
}

TEST(Kinds, ToggleAndOutput) {
  Built sync = Toggle(3, "Sync", "Free", "Tempo").TryBuild();
  ASSERT_FALSE(sync.err) << sync.err.Text();
  EXPECT_EQ(sync.parameter->kind, Kind::kToggle);
  EXPECT_EQ(sync.parameter->step_count, 1);
  EXPECT_EQ(sync.parameter->FormatValue(1), "Tempo");
  // Label text is matched without regard to case.
  EXPECT_EQ(sync.parameter->ParseValue("free").value(), 0);
  EXPECT_TRUE(sync.parameter->Automatable());

  Built meter = Continuous(4, "Depth").Output().TryBuild();
  ASSERT_FALSE(meter.err) << meter.err.Text();
  EXPECT_TRUE(meter.parameter->IsOutput());
  EXPECT_FALSE(meter.parameter->Automatable()) << "no host writes an output";
}

// A refused choice still yields a usable parameter: the range falls back to 0..1, the text is
// empty, and 0.5 parses as a number.
TEST(Choice, NoOptions) {
  Built built = Choice(3, "Empty", {}).TryBuild();
  EXPECT_EQ(built.err.Text(), "\"Empty\": choice parameter requires at least one option");
  EXPECT_TRUE(built.err.Is(kErrNoOptions));
  const Parameter& p = *built.parameter;
  EXPECT_EQ(p.flags, kAutomatable);
  EXPECT_EQ(p.min, 0);
  EXPECT_EQ(p.max, 1);
  EXPECT_EQ(p.FormatValue(0.5), "");
  Result<double> number = p.ParseValue("0.5");  // no parser: the text is read as a number
  ASSERT_TRUE(number.Ok());
  EXPECT_EQ(*number, 0.5);
}

TEST(Choice, OptionName) {
  std::vector<ChoiceOption> opts = {
      {0, "Off", {}}, {1, "MONO", {}}, {2, "STEREO", {}}, {2.5, "Odd", {}}};
  struct Case {
    double plain;
    const char* name;
  } cases[] = {{0, "Off"},      {1, "MONO"},    {2.5, "Odd"},      {2.7, "STEREO"},
               {0.9, "Off"},    {-0.5, "Off"},  // truncates toward zero
               {-1, "Unknown"}, {4, "Unknown"}, {kNaN, "Unknown"}, {kInf, "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(OptionName(opts, c.plain), c.name) << c.plain;
}

// Blanks around the text are dropped, the no-break space included, and both labels and aliases
// match in any case. Text that names no option is refused.
TEST(Choice, Parser) {
  auto p = Choice(4, "Process", ProcessOptions()).Build();
  struct Case {
    const char* text;
    bool ok;
    double plain;
  } cases[] = {
      {"STEREO", true, 2},   {"stereo", true, 2},         {" Stereo ", true, 2},  // via the alias
      {"\tWIDE\n", true, 2}, {"\xc2\xa0single", true, 1},                         // no-break space
      {"mono", true, 1},     {" MONO", true, 1},  // a name with blanks around it
      {"off", true, 0},      {"loud", false, 0},          {"", false, 0},
  };
  for (const auto& c : cases) {
    Result<double> r = p->ParseValue(c.text);
    ASSERT_EQ(r.Ok(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(*r, p->Normalize(c.plain)) << c.text;
    }
  }
  Result<double> loud = p->ParseValue("loud");
  EXPECT_EQ(loud.error().Text(),
            "\"loud\" is not a value of \"Process\", which takes a number, or one of Off, MONO, "
            "STEREO: unknown option: loud");
  EXPECT_TRUE(loud.error().Is(kErrUnknownOption));
}

// Letters equal under case folding may differ in byte length: the Kelvin sign takes three bytes
// and k takes one. Unequal lengths therefore do not prove a mismatch.
TEST(Fold, EqualFold) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Radio", "rADIO", true},
      {"\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89", true},  // Été / éTÉ
      {"\xe2\x84\xaa", "k", true},                       // Kelvin sign
      {"\xc5\xbf", "S", true},                           // long s
      {"\xce\xa3", "\xcf\x82", true},                    // capital sigma, final sigma
      {"\xd0\x96", "\xd0\xb6", true},                    // Cyrillic zhe
      {"\xc5\xb8", "\xc3\xbf", true},                    // Y with diaeresis
      {"\xc4\xb0", "i", false},                          // dotted capital I
      {"\xc3\x97", "\xc3\xb7", false},                   // multiplication, division signs
      {"ab", "abc", false},
      {"\xff", "\xfe", false},  // invalid bytes match only themselves
      {"\xff", "\xff", true},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualFold(c.a, c.b), c.equal) << c.a << " / " << c.b;
  EXPECT_TRUE(LowerEqualFold("\xc4\xb0", "i"));
}

TEST(Fold, TrimSpace) {
  EXPECT_EQ(TrimSpace("  a b\t\n"), "a b");
  // Wide blanks are removed whole: e3 80 80 is the ideographic space and c2 a0 the no-break space.
  EXPECT_EQ(TrimSpace("\xe3\x80\x80x\xc2\xa0"), "x");
  EXPECT_EQ(TrimSpace(" \t "), "");
  EXPECT_EQ(TrimSpace("\xc3\xa9"), "\xc3\xa9");
}

TEST(Registry, OrderAndLookups) {
  Registry r;
  auto a = Continuous(7, "Noise").Build(), b = Continuous(0, "Model").Build(),
       c = Continuous(3, "Output").Build();
  ASSERT_FALSE(r.Add({a, b, c}));
  EXPECT_EQ(r.All(), (std::vector<std::shared_ptr<Parameter>>{a, b, c}));
  auto meter = Continuous(9, "Meter").Output().Build();
  auto d = Continuous(4, "Bias").Build();
  ASSERT_FALSE(r.Add({meter, d}));
  // The meter was added before Bias and is left out here; the inputs around it keep their
  // registration order.
  EXPECT_EQ(r.Inputs(), (std::vector<std::shared_ptr<Parameter>>{a, b, c, d}));
  EXPECT_EQ(r.Outputs(), (std::vector<std::shared_ptr<Parameter>>{meter}));
  EXPECT_EQ(r.Get(0), b);
  EXPECT_EQ(r.Get(1), nullptr);
  b->SetNormalized(0.25);
  EXPECT_EQ(r.GetNormalized(0), 0.25);
  // An unknown ID gives an empty optional, which cannot be mistaken for a value of 0.
  EXPECT_FALSE(r.GetNormalized(1).has_value());
  for (uint32_t id : {0u, 3u, 7u}) EXPECT_EQ(r.Find(id), r.Get(id).get()) << id;
  EXPECT_EQ(r.Find(1), nullptr);
  EXPECT_EQ(Registry().Find(0), nullptr);
}

// Add works through its list and stops at the first duplicate without undoing anything: One stays
// registered, Two is never reached, and the original Program keeps ID 8.
TEST(Registry, DuplicateStopsTheCall) {
  Registry r;
  ASSERT_FALSE(r.Add({Continuous(8, "Program").Build()}));
  auto first = Continuous(1, "One").Build(), dup = Continuous(8, "Again").Build(),
       after = Continuous(2, "Two").Build();
  Error err = r.Add({first, dup, after});
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "parameter ID already registered: 8");
  EXPECT_TRUE(err.Is(kErrDuplicateId));
  EXPECT_EQ(r.All().size(), 2u);
  EXPECT_EQ(r.Get(1), first);
  EXPECT_EQ(r.Get(8)->name, "Program");
  EXPECT_EQ(r.Get(2), nullptr);
  EXPECT_EQ(r.Find(2), nullptr);
  // A null parameter is refused with an error.
  EXPECT_TRUE(r.Add({nullptr}));
}

// One thread looks up IDs while another registers them, so the reader meets IDs both before and
// after they exist.
TEST(Registry, FindDuringAdds) {
  Registry r;
  constexpr uint32_t kCount = 300;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      for (uint32_t id = 0; id < kCount; id += 7) {
        Parameter* p = r.Find(id);
        // Null is a valid answer until the ID has been added; a parameter that is found must carry
        // the ID asked for.
        if (p) {
          ASSERT_EQ(p->id, id);
        }
      }
    }
  });
  for (uint32_t id = kCount; id-- > 0;) ASSERT_FALSE(r.Add({Continuous(id, "P").Build()}));
  // The reader loops until this is set, so it has to come before the join.
  done = true;
  reader.join();
  for (uint32_t id = 0; id < kCount; ++id) ASSERT_NE(r.Find(id), nullptr) << id;
}

}  // namespace
}  // namespace heddle::param
