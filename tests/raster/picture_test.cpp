#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "raster/png_io.h"
#include "raster/test_scene.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

raster_test::RgbaPicture Render() {
  raster_test::RgbaPicture pic{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 4)};
  raster::Image img = raster::NewImage(pic.pixels, kWidth, kHeight, kWidth * 4);
  auto ctx = raster::NewContextForImageWithOptions(&img, {});
  raster_test::DrawScene(*ctx, 1.0);
  return pic;
}

// Set RASTER_WRITE_PICTURE to a file name to save the rendering for inspection.
TEST(RasterPicture, SceneMatchesReference) {
  const raster_test::RgbaPicture actual = Render();
  if (const char* out = std::getenv("RASTER_WRITE_PICTURE")) {
    ASSERT_TRUE(raster_test::WritePng(out, actual));
  }
  raster_test::RgbaPicture reference;
  ASSERT_TRUE(raster_test::ReadPng(TARNEL_SOURCE_DIR "/tests/raster/data/scene.png", reference));
  ASSERT_EQ(reference.width, kWidth);
  ASSERT_EQ(reference.height, kHeight);
  // Tolerates last-bit differences of the platform's trigonometry, not shape changes.
  int worst = 0, differing = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    const int d = std::abs(int(actual.pixels[i]) - int(reference.pixels[i]));
    worst = std::max(worst, d);
    if (d > 0) ++differing;
  }
  EXPECT_LE(worst, 8);
  EXPECT_LE(differing, 200);
}

}  // namespace
