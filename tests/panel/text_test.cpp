/*
 * Checks how text is measured and drawn: TextWidth for kerning, scaling and use from several
 * threads, and Canvas::Text for where the pen and baseline land and how the colour is blended.
 * Most drawing tests paint a string on a fresh 200 by 40 image and then look for pixels that
 * differ from the background, or compare two images whole. Expected pen positions are worked out
 * in 26.6 fixed point, 64 units to the pixel, from the measured width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "panel/fontstore/fontstore.h"
#include "panel/panelkit/canvas.h"
#include "support/pictures.h"

namespace panel::panelkit {
namespace {

using testpixels::SamePixels;

pixels::RgbaImage Blank(int w, int h) {
  return pixels::RgbaImage(pixels::Rect{{0, 0}, {w, h}});
}

// Only the green byte is compared, so the image must have been cleared to kColorBackground before
// drawing.
bool Inked(const pixels::RgbaImage& img) {
  for (int y = 0; y < img.Bounds().Height(); ++y) {
    for (int x = 0; x < img.Bounds().Width(); ++x) {
      if (img.At(x, y)[1] != kColorBackground.g) return true;
    }
  }
  return false;
}

// The lowest and leftmost inked rows and columns.
int LowestInkedRow(const pixels::RgbaImage& img) {
  // Scanning from the bottom up makes the first hit the lowest row; -1 means no ink at all.
  for (int y = img.Bounds().Height() - 1; y >= 0; --y) {
    for (int x = 0; x < img.Bounds().Width(); ++x) {
      if (img.At(x, y)[1] != kColorBackground.g) return y;
    }
  }
  return -1;
}

pixels::RgbaImage Drawn(double x, double y, double scale, Align a, const char* s) {
  pixels::RgbaImage img = Blank(200, 40);
  Canvas c;
  c.Target(img, scale);
  c.clear(kColorBackground);
  c.Text(x, y, 12, true, a, kColorText, s);
  return img;
}

TEST(TextWidth, KerningNarrowsAV) {
  for (bool bold : {false, true}) {
    const double pair = TextWidth(40, bold, "AV");
    const double apart = TextWidth(40, bold, "A") + TextWidth(40, bold, "V");
    // The pair must be narrower by more than a whole unit, so a rounding difference cannot pass
    // for kerning.
    EXPECT_LT(pair, apart - 1) << "bold " << bold;
    // The unkerned pair "AH" is exactly its glyphs.
    EXPECT_EQ(TextWidth(40, bold, "AH"), TextWidth(40, bold, "A") + TextWidth(40, bold, "H"));
  }
}

TEST(TextWidth, EmptyMeasuresZeroAndSizesScale) {
  EXPECT_EQ(TextWidth(12, false, ""), 0);
  const double small = TextWidth(10, false, "Frequency"), large = TextWidth(20, false, "Frequency");
  EXPECT_GT(small, 30);
  EXPECT_NEAR(large, 2 * small, 0.1);
  EXPECT_GT(TextWidth(12, true, "Frequency"), TextWidth(12, false, "Frequency"));
}

TEST(TextWidth, SameFromManyThreads) {
  const char* words[] = {"Drive", "Bias", "Output", "Resonance", "12.5 dB", "4x12 ^"};
  std::vector<double> want;
  // The expected widths are measured before any thread starts, so a later mismatch comes from
  // measuring concurrently.
  for (const char* w : words) want.push_back(TextWidth(12, true, w));
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        const std::size_t i = std::size_t(round + t) % 6;
        // New sizes too, so that faces are being made while others measure.
        TextWidth(9 + (round + t) % 7 * 0.5, false, words[i]);
        // Each thread counts in its own element, so the counters need no lock; they are read only
        // after the joins.
        if (TextWidth(12, true, words[i]) != want[i]) ++wrong[std::size_t(t)];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int w : wrong) EXPECT_EQ(w, 0);
}

TEST(CanvasText, CentringRoundsThePenToAWholePixel) {
  // Find a word whose advance in 26.6 is odd, so that halving it truncates.
  const char* words[] = {"Tarnel", "Drive", "Bias", "Output", "Noise", "Radio", "MONO", "STEREO"};
  const char* odd = nullptr;
  std::int32_t advance = 0;
  for (const char* w : words) {
    advance = std::int32_t(std::lround(TextWidth(12, true, w) * 64));
    if (advance % 2 != 0) {
      odd = w;
      break;
    }
  }
  ASSERT_NE(odd, nullptr);
  const double x = 100.3;
  // For an advance of 2001, 100.3 becomes 6419 and the pen 6419 - 1000 = 5419, which rounds to 85
  // pixels, or 5440.
  const std::int32_t pen = std::int32_t(std::lround(x * 64)) - advance / 2;
  const std::int32_t whole = (pen + 32) / 64 * 64;
  // A pen already on a whole pixel would pass without any rounding.
  ASSERT_NE(pen % 64, 0);
  EXPECT_TRUE(
      SamePixels(Drawn(x, 30, 1, kAlignCenter, odd), Drawn(whole / 64.0, 30, 1, kAlignLeft, odd)));

  // Right alignment takes off the full advance before rounding.
  const std::int32_t right = (std::int32_t(std::lround(x * 64)) - advance + 32) / 64 * 64;
  EXPECT_TRUE(
      SamePixels(Drawn(x, 30, 1, kAlignRight, odd), Drawn(right / 64.0, 30, 1, kAlignLeft, odd)));
}

TEST(CanvasText, BaselineIsTheRoundedRow) {
  // A flat-bottomed capital ends on the row above the baseline.
  EXPECT_EQ(LowestInkedRow(Drawn(10, 20.4, 1, kAlignLeft, "H")), 19);
  EXPECT_EQ(LowestInkedRow(Drawn(10, 20.6, 1, kAlignLeft, "H")), 20);
  // The scale applies before rounding: 10.3 · 2 = 20.6 gives baseline 21. Rounding first would
  // give 20 and end the letter on row 19.
  EXPECT_EQ(LowestInkedRow(Drawn(5, 10.3, 2, kAlignLeft, "H")), 20);
}

TEST(CanvasText, EmptyDrawsNothing) {
  EXPECT_FALSE(Inked(Drawn(10, 20, 1, kAlignCenter, "")));
  EXPECT_TRUE(Inked(Drawn(10, 20, 1, kAlignCenter, "x")));
}

TEST(CanvasText, TextColourIsPremultipliedOver) {
  pixels::RgbaImage img = Blank(30, 30);
  Canvas c;
  c.Target(img, 1);
  c.clear(Color{0, 0, 200, 255});
  // Half-transparent white, premultiplied: solid glyph pixels become the even mix.
  c.Text(2, 26, 30, true, kAlignLeft, Color{128, 128, 128, 128}, "I");
  int solid = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const std::uint8_t* p = img.At(x, y);
      // The background has no red, so a red of 128 marks a fully covered pixel.
      if (p[0] == 128) {
        ++solid;
        EXPECT_NEAR(p[2], 128 + 200 * 127 / 255.0, 0.5);
        EXPECT_EQ(p[3], 255);
      }
      EXPECT_LE(p[0], 128);
    }
  }
  // Makes sure the checks inside the loop ran on a fair number of pixels.
  EXPECT_GT(solid, 20);
}

}  // namespace
}  // namespace panel::panelkit
