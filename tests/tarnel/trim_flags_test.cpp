// The trim history bits: which edits set and clear them, in which order.
#include <gtest/gtest.h>

#include <vector>

#include "tarnel/processor.h"

namespace tarnel {
namespace {

enum Path { controller, automation };

struct Edit {
  Path path;
  uint32_t id;
  double normalized;
  uint32_t flagsAfter;  // worked out by hand from the update rules
};

struct History {
  const char* name;
  std::vector<Edit> edits;
};

// Normalized positions: Drive -50 = 0.25, 0 = 0.5, +20 = 0.6; Output 0 dB = 0.5;
// Model 1/6 = "Spkr Sim", 0.4/6 rounds to "D.I.", 0.6/6 rounds to "Spkr Sim".
const History histories[] = {
    {"soft drive, then output and hard drive",
     {
         {controller, 1, 0.25, 1},  // driveSoft
         {controller, 3, 0.6, 3},   // driveWasSoft <- driveSoft
         {controller, 1, 0.6, 2},   // Drive >= 0 clears driveSoft; driveWasSoft from before
         {controller, 3, 0.5, 0},   // driveWasSoft <- driveSoft (clear)
         {automation, 3, 0.4, 0},
     }},
    {"drive exactly 0 counts as not soft",
     {
         {automation, 1, 0.0, 1},
         {automation, 1, 0.5, 2},
         {automation, 1, 0.5, 0},
     }},
    {"stereo is sampled at each trim update",
     {
         {controller, 4, 1.0, 0},  // Process itself updates nothing
         {controller, 3, 0.7, 4},
         {controller, 4, 0.0, 4},
         {automation, 3, 0.7, 0},
         {controller, 4, 0.51, 0},
         {automation, 0, 0.0, 4},  // Model updates sample stereo too
     }},
    {"model latch is set once and stays",
     {
         {controller, 0, 0.4 / 6, 0},
         {controller, 0, 0.6 / 6, 8},
         {controller, 0, 0.0, 8},
         {automation, 1, 0.0, 9},
         {automation, 1, 0.1, 11},  // still soft: driveWasSoft and driveSoft
         {controller, 0, 1.0, 11},  // a Model update carries driveSoft into driveWasSoft
         {controller, 1, 1.0, 10},
     }},
    {"bias, HPF and noise never touch the flags",
     {
         {controller, 1, 0.25, 1},
         {controller, 2, 0.9, 1},
         {automation, 5, 0.9, 1},
         {controller, 6, 0.9, 1},
         {automation, 7, 0.9, 1},
         {controller, 8, 1.0, 1},
         {controller, 3, 0.5, 3},
     }},
};

TEST(TrimFlags, Histories) {
  for (const History& h : histories) {
    SCOPED_TRACE(h.name);
    processor p;
    for (size_t i = 0; i < h.edits.size(); ++i) {
      const Edit& e = h.edits[i];
      if (auto* param = p.GetParameters()->Find(e.id)) param->SetNormalized(e.normalized);
      // The notification's own argument is not what counts, the control's value is.
      const double misleading = 1 - e.normalized;
      if (e.path == controller)
        p.ControllerParameterChanged(e.id, misleading);
      else
        p.AutomationParameterChanged(e.id, misleading);
      EXPECT_EQ(p.flags(), e.flagsAfter) << "edit " << i;
    }
  }
}

}  // namespace
}  // namespace tarnel
