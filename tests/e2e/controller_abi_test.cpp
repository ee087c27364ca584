/*
 * Drives the edit controller through its raw function table: parameter descriptions, texts,
 * conversions between normalized and plain values, and the factory programs. Each test gets a
 * newly created and initialized plug-in, so it starts from the default values and program 0. Most
 * tests need only the controller, but one also sets up processing, because a program change takes
 * effect at a different moment while the plug-in is active.
 */
#include <cmath>
#include <limits>

#include "e2e/abi.h"
#include "heddle/core/utf.h"
#include "hostkit/plugin.h"

namespace e2e {
namespace {

using namespace vst3;

class ControllerABI : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = hostkit::Plugin::Create(hostkit::OpenTestBundle());
    plugin_->Initialize();
    // A borrowed pointer: the fixture never releases it, and it is used only until plugin_ is
    // closed.
    c_ = plugin_->Controller();
  }
  void TearDown() override { plugin_->Close(); }
  // A refused conversion is recorded as a failure but does not stop the test; the buffer starts
  // zeroed, so it can still be read as text.
  std::string Text(ParamID id, double v) {
    String128 s{};
    EXPECT_EQ(c_->vtbl->getParamStringByValue(c_, id, v, s), kResultOk);
    return heddle::utf::TakeUtf16(s);
  }
  std::unique_ptr<hostkit::Plugin> plugin_;
  IEditController* c_ = nullptr;
};

TEST_F(ControllerABI, ParameterInfosOfTheNineParameters) {
  ASSERT_EQ(c_->vtbl->getParameterCount(c_), 9);
  ParameterInfo info{};
  ASSERT_EQ(c_->vtbl->getParameterInfo(c_, 8, &info), kResultOk);
  EXPECT_EQ(info.id, 8u);
  EXPECT_EQ(std::u16string(info.title), u"Program");
  EXPECT_EQ(info.flags, 0x8009);
  // One step means two values, 0 and 1, which matches the two entries of the program list.
  EXPECT_EQ(info.stepCount, 1);
  // In the expected default below, 98 is 100 - 2 and 19998 is 20000 - 2, which gives about 0.257.
  ASSERT_EQ(c_->vtbl->getParameterInfo(c_, 5, &info), kResultOk);
  EXPECT_EQ(std::u16string(info.title), u"HPF Frequency");
  EXPECT_EQ(std::u16string(info.units), u"Hz");
  EXPECT_EQ(info.flags, kCanAutomate);
  EXPECT_EQ(info.unitId, 0);
  // The default 100 Hz on the curve log1p(1000 n) / log1p(1000) over 2..20000 Hz.
  EXPECT_NEAR(info.defaultNormalizedValue, std::log1p(1000 * (98.0 / 19998)) / std::log1p(1000),
              1e-12);
  // Index 9 is one past the last parameter.
  EXPECT_EQ(c_->vtbl->getParameterInfo(c_, 9, &info), kResultFalse);
  EXPECT_EQ(c_->vtbl->getParameterInfo(c_, -1, &info), kResultFalse);
  EXPECT_EQ(c_->vtbl->getParameterInfo(c_, 0, nullptr), kResultFalse);
}

// Parameter 0 has seven values, and these results fit seven equal ranges: 0.5 * 7 = 3.5 falls in
// range 3, and 5/12 * 7 = 2.9 in range 2, Radio. Rounding 5/12 * 6 = 2.5 up would give the wrong
// name.
TEST_F(ControllerABI, ValueTextsBothWays) {
  EXPECT_EQ(Text(0, 0.5), "MB 1\"");
  EXPECT_EQ(Text(0, 5.0 / 12), "Radio");
  EXPECT_EQ(Text(5, 1.0), "2e+04");
  EXPECT_EQ(Text(4, 0.75), "STEREO");
  EXPECT_EQ(Text(8, 1.0), "High Gain");
  String128 s{};
  EXPECT_EQ(c_->vtbl->getParamStringByValue(c_, 42, 0.5, s), kResultFalse);
  // With a known ID a null buffer still counts as success; only the unknown ID is refused.
  EXPECT_EQ(c_->vtbl->getParamStringByValue(c_, 0, 0.5, nullptr), kResultOk);

  // Parameter 3 runs from -20 to 20, so "6" gives (6 + 20) / 40 = 0.65. Parsing ignores case and
  // surrounding spaces, takes a comma as the decimal point and reads "k" as thousand, but refuses
  // a unit that belongs to another parameter. The value of a refused row is not compared.
  struct Case {
    ParamID id;
    const char16_t* text;
    tresult result;
    double value;
  } cases[] = {
      {3, u"6", kResultOk, 0.65},
      {3, u" 6", kResultOk, 0.65},
      {3, u"-6dB", kResultOk, (-6.0 + 20) / 40},
      {3, u"-6,5 db", kResultOk, (-6.5 + 20) / 40},
      // HPF Frequency, 2 to 20000 Hz on the curve of factor 1000.
      {5, u"400 Hz", kResultOk, std::log1p((400.0 - 2) / 19998 * 1000) / std::log1p(1000.0)},
      {5, u"1k", kResultOk, std::log1p((1000.0 - 2) / 19998 * 1000) / std::log1p(1000.0)},
      {0, u" radio ", kResultOk, 2.0 / 6},
      {4, u"Stereo", kResultOk, 1},
      {3, u"loud", kResultFalse, 0},
      {3, u"6 Hz", kResultFalse, 0},
      {42, u"1", kResultFalse, 0},
  };
  for (const Case& k : cases) {
    // Zero filling supplies the terminator, since the copy brings over only the characters; a text
    // must therefore stay shorter than the buffer.
    String128 in{};
    std::u16string t(k.text);
    std::copy(t.begin(), t.end(), in);
    double v = -1;
    EXPECT_EQ(c_->vtbl->getParamValueByString(c_, k.id, in, &v), k.result) << k.id;
    if (k.result == kResultOk) {
      EXPECT_DOUBLE_EQ(v, k.value) << k.id;
    }
  }
}

TEST_F(ControllerABI, ConversionsAreExactInverses) {
  // Parameter 8, the program, is left out. Stepped parameters must return 0.1 or 0.37 as well, so
  // their plain values cannot be rounded to a step here.
  for (ParamID id = 0; id < 8; ++id)
    for (double n : {0.0, 0.1, 0.37, 0.5, 0.999, 1.0}) {
      double plain = c_->vtbl->normalizedParamToPlain(c_, id, n);
      EXPECT_NEAR(c_->vtbl->plainParamToNormalized(c_, id, plain), n, 1e-12) << id << " " << n;
    }
  // 0.75 * 40 - 20 = 10.
  EXPECT_EQ(c_->vtbl->normalizedParamToPlain(c_, 3, 0.75), 10.0);
  EXPECT_EQ(c_->vtbl->normalizedParamToPlain(c_, 99, 0.75), 0.75) << "unknown IDs pass through";
}

TEST_F(ControllerABI, SettingValues) {
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 2, 1.2), kResultOk);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 2), 1.0);
  // NaN is answered with success but leaves the earlier 1.0 in place, whereas 1.2 was clamped to
  // it.
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 2, std::numeric_limits<double>::quiet_NaN()),
            kResultOk);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 2), 1.0);
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 42, 0.5), kResultFalse);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 42), 0.0);
}

TEST_F(ControllerABI, ProgramsFromTheController) {
  // Program 1 loads its table values at once while not processing.
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, 1.0), kResultOk);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 8), 1.0);
  EXPECT_EQ(c_->vtbl->normalizedParamToPlain(c_, 1, c_->vtbl->getParamNormalized(c_, 1)), 43.5);
  EXPECT_EQ(Text(5, c_->vtbl->getParamNormalized(c_, 5)), "565");
  // 0.4 rounds to program 0, which restores the values program 0 had when it was left.
  c_->vtbl->setParamNormalized(c_, 2, 0.9);  // an edit on program 1
  // The edit above must come before this switch, because leaving program 1 is what stores it for
  // the return below.
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, 0.4), kResultOk);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 1), 0.5);
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, 0.5), kResultOk) << "halves round up";
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 2), 0.9) << "program 1 remembers its edit";
  // Infinity is refused for the program, not clamped to the last one.
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, std::numeric_limits<double>::infinity()),
            kResultFalse);
}

TEST_F(ControllerABI, ProgramChosenWhileProcessingWaitsForTheNextBlock) {
  plugin_->SetupProcessing(48000, 64);
  plugin_->Activate();
  float in[64] = {}, out[2][64];
  const float* ins[2] = {in, in};
  float* outs[2] = {out[0], out[1]};
  EXPECT_EQ(c_->vtbl->setParamNormalized(c_, 8, 1.0), kResultOk);
  // 0.5 is still program 0's value; the 43.5 of program 1 appears only after Process has run.
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 1), 0.5) << "not applied on the controller thread";
  plugin_->Process(ins, outs, 64);
  EXPECT_EQ(c_->vtbl->getParamNormalized(c_, 8), 1.0);
  EXPECT_EQ(c_->vtbl->normalizedParamToPlain(c_, 1, c_->vtbl->getParamNormalized(c_, 1)), 43.5);
}

TEST_F(ControllerABI, UnitAndProgramList) {
  IUnitInfo* u = plugin_->UnitInfo();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->vtbl->getUnitCount(u), 1);
  UnitInfo unit{};
  ASSERT_EQ(u->vtbl->getUnitInfo(u, 0, &unit), kResultOk);
  EXPECT_EQ(unit.id, 0);
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(unit.programListId, 0);
  EXPECT_EQ(std::u16string(unit.name), u"Factory Programs");
  // Error codes differ by call: a bad unit index is an invalid argument, while a bad list or
  // program index for getProgramName is kResultFalse.
  EXPECT_EQ(u->vtbl->getUnitInfo(u, 1, &unit), kInvalidArgument);
  ProgramListInfo list{};
  ASSERT_EQ(u->vtbl->getProgramListInfo(u, 0, &list), kResultOk);
  EXPECT_EQ(list.programCount, 2);
  String128 name{};
  ASSERT_EQ(u->vtbl->getProgramName(u, 0, 0, name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"Tarnel");
  EXPECT_EQ(u->vtbl->getProgramName(u, 1, 0, name), kResultFalse);
  // The list holds programs 0 and 1, so 2 is the first index past its end.
  EXPECT_EQ(u->vtbl->getProgramName(u, 0, 2, name), kResultFalse);
  EXPECT_EQ(u->vtbl->getProgramName(u, 0, 0, nullptr), kInvalidArgument);
  EXPECT_EQ(u->vtbl->selectUnit(u, 0), kResultOk);
  EXPECT_EQ(u->vtbl->selectUnit(u, 1), kInvalidArgument);
  EXPECT_EQ(u->vtbl->setUnitProgramData(u, 0, 0, nullptr), kNotImplemented);
  EXPECT_EQ(u->vtbl->getSelectedUnit(u), 0);
}

}  // namespace
}  // namespace e2e
