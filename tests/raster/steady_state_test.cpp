/*
 * Draws the same scene four times through one context and expects no allocation in the last three,
 * since the first has already sized the buffers.
 */
#include <gtest/gtest.h>

#include "pixels/image.h"
#include "raster/test_scene.h"
#include "support/realtime_probe.h"

namespace {

TEST(RasterSteadyState, RepeatedFramesDoNotAllocate) {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {480, 320}});
  raster::Context ctx(img);
  raster_test::DrawScene(ctx, 1.0);  // grows the cell, span and path storage once
  testsupport::RealtimeProbe probe;
  for (int i = 0; i < 3; ++i) raster_test::DrawScene(ctx, 1.0);
  EXPECT_EQ(probe.Counts().allocations, 0u);
}

}  // namespace
