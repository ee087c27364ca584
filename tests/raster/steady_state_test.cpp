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
// GCC takes free() inside a replacement operator delete for a mismatch; here it is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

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
