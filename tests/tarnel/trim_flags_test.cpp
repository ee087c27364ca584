// The trim history bits: which edits set and clear them, in which order.
#include <gtest/gtest.h>

#include <vector>

#include "tarnel/processor.h"

namespace tarnel {
namespace {

enum Path { kController, kAutomation };

// Parameter IDs: the eight controls and the program selector.
constexpr uint32_t kModel = Id(Control::kModel), kDrive = Id(Control::kDrive),
                   kBias = Id(Control::kBias), kOutput = Id(Control::kOutput),
                   kProcess = Id(Control::kProcess), kHpf = Id(Control::kHpfFrequency),
                   kResonance = Id(Control::kHpfResonance), kNoise = Id(Control::kNoise),
                   kProgram = kProgramParameterId;

struct Edit {
  Path path;
  uint32_t id;
  double normalized;
  uint32_t flags_after;  // worked out by hand from the update rules
};

struct History {
  const char* name;
  std::vector<Edit> edits;
};

// Normalized positions: Drive -50 = 0.25, 0 = 0.5, +20 = 0.6; Output 0 dB = 0.5;
// Model 1/6 = "Spkr Sim", 0.4/6 rounds to "D.I.", 0.6/6 rounds to "Spkr Sim".
const History kHistories[] = {
    {"soft drive, then output and hard drive",
     {
         {kController, kDrive, 0.25, 1},  // kDriveSoft
         {kController, kOutput, 0.6, 3},  // kDriveWasSoft <- kDriveSoft
         {kController, kDrive, 0.6, 2},   // Drive >= 0 clears kDriveSoft; kDriveWasSoft from before
         {kController, kOutput, 0.5, 0},  // kDriveWasSoft <- kDriveSoft (clear)
         {kAutomation, kOutput, 0.4, 0},
     }},
    {"drive exactly 0 counts as not soft",
     {
         {kAutomation, kDrive, 0.0, 1},
         {kAutomation, kDrive, 0.5, 2},
         {kAutomation, kDrive, 0.5, 0},
     }},
    {"stereo is sampled at each trim update",
     {
         {kController, kProcess, 1.0, 0},  // Process itself updates nothing
         {kController, kOutput, 0.7, 4},
         {kController, kProcess, 0.0, 4},
         {kAutomation, kOutput, 0.7, 0},
         {kController, kProcess, 0.51, 0},
         {kAutomation, kModel, 0.0, 4},  // Model updates sample stereo too
     }},
    {"model latch is set once and stays",
     {
         {kController, kModel, 0.4 / 6, 0},
         {kController, kModel, 0.6 / 6, 8},
         {kController, kModel, 0.0, 8},
         {kAutomation, kDrive, 0.0, 9},
         {kAutomation, kDrive, 0.1, 11},  // still soft: kDriveWasSoft and kDriveSoft
         {kController, kModel, 1.0, 11},  // a Model update carries kDriveSoft into kDriveWasSoft
         {kController, kDrive, 1.0, 10},
     }},
    {"bias, HPF and noise never touch the flags",
     {
         {kController, kDrive, 0.25, 1},
         {kController, kBias, 0.9, 1},
         {kAutomation, kHpf, 0.9, 1},
         {kController, kResonance, 0.9, 1},
         {kAutomation, kNoise, 0.9, 1},
         {kController, kProgram, 1.0, 1},
         {kController, kOutput, 0.5, 3},
     }},
};

TEST(TrimFlags, Histories) {
  for (const History& h : kHistories) {
    SCOPED_TRACE(h.name);
    AmpProcessor p;
    for (size_t i = 0; i < h.edits.size(); ++i) {
      const Edit& e = h.edits[i];
      if (auto* param = p.GetParameters()->Find(e.id)) param->SetNormalized(e.normalized);
      // The notification's own argument is not what counts, the control's value is.
      const double misleading = 1 - e.normalized;
      if (e.path == kController)
        p.ControllerParameterChanged(e.id, misleading);
      else
        p.AutomationParameterChanged(e.id, misleading);
      EXPECT_EQ(p.Flags(), e.flags_after) << "edit " << i;
    }
  }
}

}  // namespace
}  // namespace tarnel
