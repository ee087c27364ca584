#include <gtest/gtest.h>

#include <cstring>

#include "image_files.h"
#include "panel/panelskin/brush.h"

namespace panel::panelskin {
namespace {

using panel_test::Raw;

Color Pixel(const RGBA& img, int x, int y) {
  Color c;
  std::memcpy(&c, img.At(x, y), 4);
  return c;
}

TEST(Picture, PngWithAlphaIsPremultiplied) {
  Raw raw{3, 2, 4, {200, 100, 50, 128, 255, 255, 255, 255, 0,  0,  0,  0,  //
                    9,   8,   7,  255, 255, 0,   0,   1,   90, 60, 30, 255}};
  const RGBA img = Picture(panel_test::EncodePng(raw));
  ASSERT_EQ(img.rect, (gfx::Rectangle{{0, 0}, {3, 2}}));
  // c·a/255 rounded: 200·128/255 = 100.4, 100·128/255 = 50.2, 50·128/255 = 25.1.
  EXPECT_EQ(Pixel(img, 0, 0), (Color{100, 50, 25, 128}));
  EXPECT_EQ(Pixel(img, 1, 0), (Color{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(img, 2, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(img, 0, 1), (Color{9, 8, 7, 255}));
  EXPECT_EQ(Pixel(img, 1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Pixel(img, 2, 1), (Color{90, 60, 30, 255}));
}

TEST(Picture, PngWithoutAlphaIsOpaque) {
  const RGBA rgb = Picture(panel_test::EncodePng(Raw{2, 1, 3, {1, 2, 3, 250, 251, 252}}));
  EXPECT_EQ(Pixel(rgb, 0, 0), (Color{1, 2, 3, 255}));
  EXPECT_EQ(Pixel(rgb, 1, 0), (Color{250, 251, 252, 255}));
  const RGBA grey = Picture(panel_test::EncodePng(Raw{2, 1, 1, {0, 77}}));
  EXPECT_EQ(Pixel(grey, 1, 0), (Color{77, 77, 77, 255}));
}

TEST(Picture, JpegDecodesToOpaqueRgba) {
  Raw raw{16, 8, 3, {}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t c[3] = {std::uint8_t(x < 8 ? 200 : 30), 40, 90};
      raw.pixels.insert(raw.pixels.end(), c, c + 3);
    }
  }
  const RGBA img = Picture(panel_test::EncodeJpeg(raw, 100));
  ASSERT_EQ(img.rect, (gfx::Rectangle{{0, 0}, {16, 8}}));
  const Color left = Pixel(img, 2, 4), right = Pixel(img, 13, 4);
  EXPECT_NEAR(left.r, 200, 4);
  EXPECT_NEAR(left.g, 40, 4);
  EXPECT_NEAR(left.b, 90, 4);
  EXPECT_NEAR(right.r, 30, 4);
  EXPECT_EQ(left.a, 255);
  EXPECT_EQ(right.a, 255);
}

TEST(Picture, UndecodableDataIsAFault) {
  const std::vector<std::uint8_t> png =
      panel_test::EncodePng(Raw{2, 2, 3, std::vector<std::uint8_t>(12, 5)});
  const std::vector<std::uint8_t> cases[] = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 20),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 3, 1, 2, 3, 4},
  };
  for (const auto& data : cases) EXPECT_THROW(Picture(data), std::runtime_error);
}

}  // namespace
}  // namespace panel::panelskin
