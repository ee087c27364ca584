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
double NormalizedOf(uint32_t id, double plain) {
  const double min[] = {0, -100, -100, -20, 0, 2, 0, -120};
  const double max[] = {6, 100, 100, 20, 1, 20000, 100, -20};
  const double u = (plain - min[id]) / (max[id] - min[id]);
  return id == 5 ? std::log1p(u * 1000) / std::log1p(1000.0) : u;
}

struct Instance {
  AmpProcessor proc;
  std::unique_ptr<heddle::programs::FactoryPrograms> programs;

  Instance() {
    auto made = heddle::programs::RegisterFactoryPrograms(*proc.FactoryPrograms(), proc,
                                                          proc.GetParameters());
    EXPECT_TRUE(made) << made.error().Text();
    programs = std::move(made.value());
  }
  Parameter& Control(uint32_t id) { return *proc.GetParameters()->Get(id); }
  // An edit as the controller makes it: the value, then the notification.
  void Edit(uint32_t id, double normalized) {
    Control(id).SetNormalized(normalized);
    proc.ControllerParameterChanged(id, normalized);
  }
  void Select(int32_t program) { ASSERT_FALSE(programs->SelectFromController(program)); }
  std::vector<double> NormalizedControls() {
    std::vector<double> v;
    for (uint32_t id = 0; id < kControlCount; ++id) v.push_back(Control(id).GetNormalized());
    return v;
  }
  // Slot values as the saved chunk carries them: program-major after "TRN1", flags, "PB01".
  std::vector<double> SavedSlots(int32_t program) {
    heddle::state::BufferWriter w;
    EXPECT_FALSE(proc.SaveCustomState(w));
    std::vector<double> v(kControlCount);
    for (int c = 0; c < kControlCount; ++c) {
      uint64_t bits = 0;
      for (int b = 0; b < 8; ++b)
        bits |= uint64_t{w.bytes[9 + 8 * (program * kControlCount + c) + b]} << (8 * b);
      v[c] = std::bit_cast<double>(bits);
    }
    return v;
  }
};

TEST(ProgramSelection, ListNamesBothPrograms) {
  AmpProcessor p;
  const heddle::programs::FactoryProgramList list = p.FactoryPrograms().value();
  EXPECT_EQ(list.id, 0);
  EXPECT_EQ(list.name, "Factory Programs");
  EXPECT_EQ(list.parameter_id, 8u);
  EXPECT_EQ(list.names, (std::vector<std::string>{"Tarnel", "High Gain"}));
  EXPECT_EQ(list.default_index, 0);
}

TEST(ProgramSelection, LoadsTheProgramAndStoresTheOneLeft) {
  Instance in;
  in.Edit(1, NormalizedOf(1, -50));  // soft drive: kDriveSoft
  in.Edit(2, 0.7);
  ASSERT_EQ(in.proc.Flags(), dsp::kDriveSoft);
  const std::vector<double> left = in.NormalizedControls();

  in.Select(1);
  const dsp::Values expected{3, 43.5, 41, 3.9000000953674316, 0, 565, 9, -75};
  EXPECT_EQ(in.proc.Settings(), expected);
  EXPECT_EQ(in.Control(8).GetPlain(), 1);
  EXPECT_EQ(in.SavedSlots(0), left);
  // Model 0 -> 3 latches (kDriveWasSoft from the soft drive), Drive 0 -> 43.5 clears
  // kDriveSoft (kDriveWasSoft again, from before), Output re-evaluates: kDriveWasSoft off.
  EXPECT_EQ(in.proc.Flags(), dsp::kModelLatch);
}

TEST(ProgramSelection, ReturningRestoresTheValuesLeftBehind) {
  Instance in;
  in.Edit(3, 0.8);
  in.Edit(7, 0.1);
  const std::vector<double> program0 = in.NormalizedControls();
  in.Select(1);
  in.Edit(6, 0.33);
  const std::vector<double> program1 = in.NormalizedControls();

  in.Select(0);
  EXPECT_EQ(in.NormalizedControls(), program0);
  EXPECT_EQ(in.SavedSlots(1), program1);
  in.Select(1);
  EXPECT_EQ(in.NormalizedControls(), program1);
}

TEST(ProgramSelection, CurrentProgramAndOutOfRangeChangeNothing) {
  Instance in;
  in.Edit(2, 0.9);
  const std::vector<double> edited = in.NormalizedControls();
  const std::vector<double> slots = in.SavedSlots(0);
  in.Select(0);
  in.proc.ApplyFactoryProgram(0);
  in.proc.ApplyFactoryProgram(2);
  in.proc.ApplyFactoryProgram(-1);
  EXPECT_EQ(in.NormalizedControls(), edited);
  EXPECT_EQ(in.SavedSlots(0), slots);
  EXPECT_EQ(in.proc.Flags(), 0u);
}

// A state load moves the program parameter without a selection; the parameter then tells
// which program the control values belong to.
TEST(ProgramSelection, ProgramParameterNamesTheProgramLeft) {
  Instance in;
  in.Control(8).SetPlain(1);
  in.Edit(2, 0.9);
  const std::vector<double> edited = in.NormalizedControls();
  in.Select(0);
  EXPECT_EQ(in.SavedSlots(1), edited);
  EXPECT_EQ(in.proc.Settings(), (dsp::Values{0, 0, 0, 0, 0, 100, 0, -75}));
}

// Without a program parameter the bank remembers the last program it selected itself.
TEST(ProgramSelection, WithoutProgramParameterTheLastSelectionCounts) {
  AmpProcessor p;
  Parameter& bias = *p.GetParameters()->Get(Id(Control::kBias));
  p.ApplyFactoryProgram(1);
  EXPECT_EQ(p.Settings()[Control::kBias], 41);
  bias.SetNormalized(0.25);
  p.ApplyFactoryProgram(1);
  EXPECT_EQ(bias.GetNormalized(), 0.25);
  p.ApplyFactoryProgram(0);
  EXPECT_EQ(p.Settings()[Control::kBias], 0);
  p.ApplyFactoryProgram(1);
  EXPECT_EQ(bias.GetNormalized(), 0.25);
}

TEST(ProgramSelection, StereoTrimFollowsProcessBeforeTheChange) {
  Instance in;
  in.Control(4).SetNormalized(1);  // stereo, no flag change by itself
  EXPECT_EQ(in.proc.Flags(), 0u);
  in.Select(1);  // program 1 is mono, but the trim updates see stereo
  EXPECT_EQ(in.proc.Flags(), dsp::kModelLatch | dsp::kStereoTrim);
  in.Select(0);  // from mono: Model, Drive, Output all change
  EXPECT_EQ(in.proc.Flags(), dsp::kModelLatch);
}

}  // namespace
}  // namespace tarnel
