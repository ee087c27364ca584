#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pixels/image.h"
#include "raster/test_scene.h"
#include "support/pictures.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

pixels::RgbaImage Render() {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {kWidth, kHeight}});
  raster::Context ctx(img);
  raster_test::DrawScene(ctx, 1.0);
  return img;
}

// Set RASTER_WRITE_PICTURE to a file name to save the rendering for inspection.
TEST(RasterPicture, SceneMatchesReference) {
  const pixels::RgbaImage actual = Render();
  if (const char* out = std::getenv("RASTER_WRITE_PICTURE")) {
    ASSERT_TRUE(testpixels::WritePng(out, actual));
  }
  // The scene is opaque, so the decoder's premultiplying changes nothing.
  auto reference = testpixels::ReadPicture(TARNEL_SOURCE_DIR "/tests/raster/data/scene.png");
  ASSERT_TRUE(reference) << reference.error().Text();
  ASSERT_EQ(reference->Bounds(), actual.Bounds());
  // Tolerates last-bit differences of the platform's trigonometry, not shape changes.
  const testpixels::Difference d = testpixels::Compare(actual, *reference);
  EXPECT_LE(d.worst, 8);
  EXPECT_LE(d.differing, 200);
}

}  // namespace
