#include <gtest/gtest.h>

#include <vector>

#include "raster/test_scene.h"
#include "support/realtime_probe.h"

namespace {

TEST(RasterSteadyState, RepeatedFramesDoNotAllocate) {
  std::vector<std::uint8_t> pixels(480 * 320 * 4);
  raster::Image img = raster::NewImage(pixels, 480, 320, 480 * 4);
  auto ctx = raster::NewContextForImageWithOptions(&img, {});
  raster_test::DrawScene(*ctx, 1.0);  // grows the cell, span and path storage once
  testsupport::RealtimeProbe probe;
  for (int i = 0; i < 3; ++i) raster_test::DrawScene(*ctx, 1.0);
  EXPECT_EQ(probe.Counts().allocations, 0u);
}

}  // namespace
