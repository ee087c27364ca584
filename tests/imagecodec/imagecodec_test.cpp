// The codec writes what a view shows, row by row, and reads it back as the editor does.
#include "imagecodec/imagecodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/pictures.h"

namespace {

using testpixels::Gradient;
using testpixels::PixelAt;

TEST(ImageCodec, PngKeepsTheBytesOfTheViewsOwnRectangle) {
  // A writer that took the rows as packed would go wrong from the second row on, since the next
  // row of the part starts a full stride further, not 4 pixels.
  const pixels::RgbaImage whole = Gradient(9, 7, 40);
  // A 4 × 3 part at (2, 3): rows keep the whole image's stride.
  const pixels::ConstRgbaView part{whole.At(2, 3), whole.Stride(), {{2, 3}, {6, 6}}};
  auto png = imagecodec::EncodePng(part);
  ASSERT_TRUE(png) << png.error().Text();
  auto back = imagecodec::Decode(*png);
  ASSERT_TRUE(back) << back.error().Text();
  ASSERT_EQ(back->Bounds(), (pixels::Rect{{0, 0}, {4, 3}}));
  for (int y = 0; y < 3; ++y) {
    // The decoded picture starts at (0, 0), so its last pixel (3, 2) is compared with (5, 5) of
    // the whole.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*back, x, y), PixelAt(whole, x + 2, y + 3));
  }
}

TEST(ImageCodec, JpegKeepsTheColoursNearlyAndDropsAlpha) {
  // Alpha 7 must not scale the colours: multiplied by 7/255, the red of 180 would come back as
  // about 5, far outside the tolerance of 3 left for lossy coding.
  const pixels::RgbaImage flat = testpixels::Filled({{0, 0}, {24, 16}}, {180, 90, 30, 7});
  auto jpeg = imagecodec::EncodeJpeg(flat, 95);
  ASSERT_TRUE(jpeg) << jpeg.error().Text();
  auto back = imagecodec::Decode(*jpeg);
  ASSERT_TRUE(back) << back.error().Text();
  ASSERT_EQ(back->Bounds(), flat.Bounds());
  const pixels::Color c = PixelAt(*back, 11, 8);
  EXPECT_NEAR(c.r, 180, 3);
  EXPECT_NEAR(c.g, 90, 3);
  EXPECT_NEAR(c.b, 30, 3);
  EXPECT_EQ(c.a, 255);
}

TEST(ImageCodec, AnEmptyPictureIsAnErrorForBothWriters) {
  const pixels::RgbaImage none;
  auto png = imagecodec::EncodePng(none);
  ASSERT_FALSE(png);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(png.error().Text().rfind("png: ", 0), 0u) << png.error().Text();
  auto jpeg = imagecodec::EncodeJpeg(none, 90);
  ASSERT_FALSE(jpeg);
  EXPECT_EQ(jpeg.error().Text().rfind("jpeg: ", 0), 0u) << jpeg.error().Text();
}

}  // namespace
