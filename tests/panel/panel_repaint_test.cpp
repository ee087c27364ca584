// Repainting a settled panel reuses what the first paint built: no heap allocation at all.
#include <gtest/gtest.h>

#include "knob_panel.h"
#include "support/realtime_probe.h"

namespace {

TEST(PanelRepaint, SecondPaintOfEightKnobsAllocatesNothing) {
  for (const double scale : {1.0, 2.0}) {
    knobpanel::KnobPanel knobs;
    pixels::RgbaImage frame(pixels::Rect{
        {0, 0}, {int(knobpanel::kPanelWidth * scale), int(knobpanel::kPanelHeight * scale)}});
    knobs.panel->Paint(frame, scale);
    testsupport::RealtimeCounts counts;
    {
      testsupport::RealtimeProbe probe;
      knobs.panel->Paint(frame, scale);
      counts = probe.Counts();
    }
    EXPECT_EQ(counts.allocations, 0u) << "scale " << scale;
  }
}

}  // namespace
