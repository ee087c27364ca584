// Glyph masks composited over pictures, and faces drawing from the glyphs they keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "panel/gfx/compose.h"
#include "panel/gfx/font.h"
#include "panel/panelkit/fonts.h"
#include "support/pictures.h"

namespace panel::gfx {
namespace {

// x·y/255 rounded, in real arithmetic (255 is odd, so no product lands on a half).
int Product(int x, int y) {
  return int(std::lround(x * y / 255.0));
}

TEST(GlyphMask, OverThroughCoverageRoundsEachProductAndClipsToTheTarget) {
  struct TestCase {
    Color c;
    std::uint8_t dst[4];
  };
  const TestCase cases[] = {
      {{255, 255, 255, 255}, {0, 0, 0, 255}},
      {{200, 100, 50, 200}, {10, 240, 128, 255}},
      {{0, 0, 0, 128}, {255, 255, 255, 255}},
      {{90, 30, 200, 90}, {17, 0, 99, 140}},  // colour above alpha: the sum saturates
      {{1, 2, 3, 4}, {250, 251, 252, 253}},
  };
  const std::uint8_t levels[] = {0, 1, 64, 127, 128, 200, 254, 255};
  const int pitch = 4, width = 3, height = 3;
  std::vector<std::uint8_t> coverage(pitch * height);
  for (int i = 0; i < pitch * height; ++i) coverage[i] = levels[i % 8];
  // The mask hangs over the target's top-left corner by one pixel each way.
  const pixels::Point origin{-1, -1};
  for (const TestCase& t : cases) {
    pixels::RgbaImage img(pixels::Rect{{0, 0}, {4, 4}});
    for (int p = 0; p < 16; ++p) std::memcpy(img.At(p % 4, p / 4), t.dst, 4);
    DrawMask(img, t.c, {coverage.data(), pitch, width, height, origin});
    const int colour[4] = {t.c.r, t.c.g, t.c.b, t.c.a};
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const int mx = x - origin.x, my = y - origin.y;
        const int k = mx < width && my < height ? coverage[my * pitch + mx] : 0;
        for (int ch = 0; ch < 4; ++ch) {
          const int keep = 255 - Product(colour[3], k);
          const int want = std::min(255, Product(colour[ch], k) + Product(t.dst[ch], keep));
          ASSERT_EQ(img.At(x, y)[ch], want) << "pixel " << x << "," << y << " channel " << ch;
        }
      }
    }
  }
}

pixels::RgbaImage Drawn(const Face& face, std::int32_t pen, const std::string& text) {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {220, 40}});
  face.Draw(img, pen, 28, {230, 230, 230, 255}, text);
  return img;
}

// A face that kept a glyph at one pen phase must not hand it out for another, nor lose track of
// its glyphs once it has dropped them for room.
TEST(FaceGlyphs, KeptGlyphsDrawAsFreshlyRenderedOnesAtEveryPhase) {
  const std::string text = "Gain 7.25 dB, AVAW";
  std::string every_letter;
  for (char ch = ' '; ch <= '~'; ++ch) every_letter += ch;
  for (const bool bold : {false, true}) {
    const auto warm = panelkit::MakeFace(17, bold);
    for (const std::int32_t phase : {0, 17, 40, 63, 17, 0}) {
      const std::int32_t pen = 6 * 64 + phase;
      const pixels::RgbaImage kept = Drawn(*warm, pen, text);
      const pixels::RgbaImage fresh = Drawn(*panelkit::MakeFace(17, bold), pen, text);
      EXPECT_TRUE(testpixels::SamePixels(kept, fresh)) << "bold " << bold << " phase " << phase;
    }
    // Every printable letter at every phase: more glyphs than the face keeps at once.
    for (std::int32_t phase = 0; phase < 64; ++phase) Drawn(*warm, phase, every_letter);
    const pixels::RgbaImage kept = Drawn(*warm, 6 * 64 + 40, text);
    EXPECT_TRUE(
        testpixels::SamePixels(kept, Drawn(*panelkit::MakeFace(17, bold), 6 * 64 + 40, text)));
  }
}

}  // namespace
}  // namespace panel::gfx
