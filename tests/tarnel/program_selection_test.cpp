// Factory program selection: slots remember edits, returning restores them, and the trim
// flags follow the values that changed.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "heddle/programs/factory_programs.h"
#include "heddle/state/io.h"
#include "tarnel/dsp/amp_values.h"
#include "tarnel/processor.h"

namespace tarnel {
namespace {

using heddle::param::Parameter;

// The normalized value of a plain value, written from the controls' ranges and mappings.
double normalizedOf(uint32_t id, double plain) {
  const double min[] = {0, -100, -100, -20, 0, 2, 0, -120};
  const double max[] = {6, 100, 100, 20, 1, 20000, 100, -20};
  const double u = (plain - min[id]) / (max[id] - min[id]);
  return id == 5 ? std::log1p(u * 1000) / std::log1p(1000.0) : u;
}

struct Instance {
  processor proc;
  std::unique_ptr<heddle::programs::factoryPrograms> programs;

  Instance() {
    auto made = heddle::programs::newFactoryPrograms(proc, proc.GetParameters());
    EXPECT_TRUE(made) << made.error().text();
    programs = std::move(made.value());
  }
  Parameter& control(uint32_t id) { return *proc.GetParameters()->Get(id); }
  // An edit as the controller makes it: the value, then the notification.
  void edit(uint32_t id, double normalized) {
    control(id).SetNormalized(normalized);
    proc.ControllerParameterChanged(id, normalized);
  }
  void select(int32_t program) { ASSERT_FALSE(programs->selectFromController(program)); }
  std::vector<double> normalizedControls() {
    std::vector<double> v;
    for (uint32_t id = 0; id < controlCount; ++id) v.push_back(control(id).GetNormalized());
    return v;
  }
  // Slot values as the saved chunk carries them: program-major after "TRN1", flags, "PB01".
  std::vector<double> savedSlots(int32_t program) {
    heddle::state::BufferWriter w;
    EXPECT_FALSE(proc.SaveCustomState(w));
    std::vector<double> v(controlCount);
    for (int c = 0; c < controlCount; ++c) {
      uint64_t bits = 0;
      for (int b = 0; b < 8; ++b)
        bits |= uint64_t{w.bytes[9 + 8 * (program * controlCount + c) + b]} << (8 * b);
      v[c] = std::bit_cast<double>(bits);
    }
    return v;
  }
};

TEST(ProgramSelection, ListNamesBothPrograms) {
  processor p;
  const heddle::programs::FactoryProgramList list = p.FactoryPrograms();
  EXPECT_EQ(list.ID, 0);
  EXPECT_EQ(list.Name, "Factory Programs");
  EXPECT_EQ(list.ParameterID, 8u);
  EXPECT_EQ(list.Names, (std::vector<std::string>{"Tarnel", "High Gain"}));
  EXPECT_EQ(list.DefaultIndex, 0);
}

TEST(ProgramSelection, LoadsTheProgramAndStoresTheOneLeft) {
  Instance in;
  in.edit(1, normalizedOf(1, -50));  // soft drive: driveSoft
  in.edit(2, 0.7);
  ASSERT_EQ(in.proc.flags(), dsp::driveSoft);
  const std::vector<double> left = in.normalizedControls();

  in.select(1);
  const dsp::Values expected{3, 43.5, 41, 3.9000000953674316, 0, 565, 9, -75};
  EXPECT_EQ(in.proc.settings(), expected);
  EXPECT_EQ(in.control(8).GetPlain(), 1);
  EXPECT_EQ(in.savedSlots(0), left);
  // Model 0 -> 3 latches (driveWasSoft from the soft drive), Drive 0 -> 43.5 clears
  // driveSoft (driveWasSoft again, from before), Output re-evaluates: driveWasSoft off.
  EXPECT_EQ(in.proc.flags(), dsp::modelLatch);
}

TEST(ProgramSelection, ReturningRestoresTheValuesLeftBehind) {
  Instance in;
  in.edit(3, 0.8);
  in.edit(7, 0.1);
  const std::vector<double> program0 = in.normalizedControls();
  in.select(1);
  in.edit(6, 0.33);
  const std::vector<double> program1 = in.normalizedControls();

  in.select(0);
  EXPECT_EQ(in.normalizedControls(), program0);
  EXPECT_EQ(in.savedSlots(1), program1);
  in.select(1);
  EXPECT_EQ(in.normalizedControls(), program1);
}

TEST(ProgramSelection, CurrentProgramAndOutOfRangeChangeNothing) {
  Instance in;
  in.edit(2, 0.9);
  const std::vector<double> edited = in.normalizedControls();
  const std::vector<double> slots = in.savedSlots(0);
  in.select(0);
  in.proc.ApplyFactoryProgram(0);
  in.proc.ApplyFactoryProgram(2);
  in.proc.ApplyFactoryProgram(-1);
  EXPECT_EQ(in.normalizedControls(), edited);
  EXPECT_EQ(in.savedSlots(0), slots);
  EXPECT_EQ(in.proc.flags(), 0u);
}

// A state load moves the program parameter without a selection; the parameter then tells
// which program the control values belong to.
TEST(ProgramSelection, ProgramParameterNamesTheProgramLeft) {
  Instance in;
  in.control(8).SetPlain(1);
  in.edit(2, 0.9);
  const std::vector<double> edited = in.normalizedControls();
  in.select(0);
  EXPECT_EQ(in.savedSlots(1), edited);
  EXPECT_EQ(in.proc.settings(), (dsp::Values{0, 0, 0, 0, 0, 100, 0, -75}));
}

// Without a program parameter the bank remembers the last program it selected itself.
TEST(ProgramSelection, WithoutProgramParameterTheLastSelectionCounts) {
  processor p;
  Parameter& bias = *p.GetParameters()->Get(2);
  p.ApplyFactoryProgram(1);
  EXPECT_EQ(p.settings()[2], 41);
  bias.SetNormalized(0.25);
  p.ApplyFactoryProgram(1);
  EXPECT_EQ(bias.GetNormalized(), 0.25);
  p.ApplyFactoryProgram(0);
  EXPECT_EQ(p.settings()[2], 0);
  p.ApplyFactoryProgram(1);
  EXPECT_EQ(bias.GetNormalized(), 0.25);
}

TEST(ProgramSelection, StereoTrimFollowsProcessBeforeTheChange) {
  Instance in;
  in.control(4).SetNormalized(1);  // stereo, no flag change by itself
  EXPECT_EQ(in.proc.flags(), 0u);
  in.select(1);  // program 1 is mono, but the trim updates see stereo
  EXPECT_EQ(in.proc.flags(), dsp::modelLatch | dsp::stereoTrim);
  in.select(0);  // from mono: Model, Drive, Output all change
  EXPECT_EQ(in.proc.flags(), dsp::modelLatch);
}

}  // namespace
}  // namespace tarnel
