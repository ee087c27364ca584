#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "raster/test_scene.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The library's own operator delete releases with free(), which matches the malloc above.

namespace {

TEST(RasterSteadyState, RepeatedFramesDoNotAllocate) {
  std::vector<std::uint8_t> pixels(480 * 320 * 4);
  raster::Image img = raster::NewImage(pixels, 480, 320, 480 * 4);
  auto ctx = raster::NewContextForImageWithOptions(&img, {});
  raster_test::drawScene(*ctx, 1.0);  // grows the cell, span and path storage once
  counting = true;
  for (int i = 0; i < 3; ++i) raster_test::drawScene(*ctx, 1.0);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
