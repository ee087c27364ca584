// The trim history bits: which edits set and clear them, in which order.
#include <gtest/gtest.h>

#include <vector>

#include "tarnel/processor.h"

namespace tarnel {
namespace {

enum Path { kController, kAutomation };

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
         {kController, 1, 0.25, 1},  // kDriveSoft
         {kController, 3, 0.6, 3},   // kDriveWasSoft <- kDriveSoft
         {kController, 1, 0.6, 2},   // Drive >= 0 clears kDriveSoft; kDriveWasSoft from before
         {kController, 3, 0.5, 0},   // kDriveWasSoft <- kDriveSoft (clear)
         {kAutomation, 3, 0.4, 0},
     }},
    {"drive exactly 0 counts as not soft",
     {
         {kAutomation, 1, 0.0, 1},
         {kAutomation, 1, 0.5, 2},
         {kAutomation, 1, 0.5, 0},
     }},
    {"stereo is sampled at each trim update",
     {
         {kController, 4, 1.0, 0},  // Process itself updates nothing
         {kController, 3, 0.7, 4},
         {kController, 4, 0.0, 4},
         {kAutomation, 3, 0.7, 0},
         {kController, 4, 0.51, 0},
         {kAutomation, 0, 0.0, 4},  // Model updates sample stereo too
     }},
    {"model latch is set once and stays",
     {
         {kController, 0, 0.4 / 6, 0},
         {kController, 0, 0.6 / 6, 8},
         {kController, 0, 0.0, 8},
         {kAutomation, 1, 0.0, 9},
         {kAutomation, 1, 0.1, 11},  // still soft: kDriveWasSoft and kDriveSoft
         {kController, 0, 1.0, 11},  // a Model update carries kDriveSoft into kDriveWasSoft
         {kController, 1, 1.0, 10},
     }},
    {"bias, HPF and noise never touch the flags",
     {
         {kController, 1, 0.25, 1},
         {kController, 2, 0.9, 1},
         {kAutomation, 5, 0.9, 1},
         {kController, 6, 0.9, 1},
         {kAutomation, 7, 0.9, 1},
         {kController, 8, 1.0, 1},
         {kController, 3, 0.5, 3},
     }},
};

TEST(TrimFlags, Histories) {
  for (const History& h : kHistories) {
    SCOPED_TRACE(h.name);
    Processor p;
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
