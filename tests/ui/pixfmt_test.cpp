/*
 * Checks the conversion of RGBA pictures into the pixel layouts of X visuals: field widths and
 * positions, byte order, row padding, resampling and cropping. Expected values come from tables or
 * from a separate floating point computation. The gradient pictures hold the column in red and the
 * row in green, so a converted pixel tells which source pixel it was read from. Many destinations
 * are filled with 0xAA beforehand, which shows the bytes that the conversion left alone.
 */
#include "ui/native/pixfmt/pixfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/pictures.h"

namespace ui::native::pixfmt {
namespace {

// Red x, green y, blue x ^ y, and an alpha that the conversion must not read.
pixels::RgbaImage Picture(int width, int height) {
  return testpixels::Gradient(width, height, 0, 0x5A);
}

// Whole rows [y0, y1) of an image of the width.
pixels::Rect Rows(int width, int y0, int y1) {
  return {{0, y0}, {width, y1}};
}

// The pad is fixed at 32 bits, so rows of these visuals are rounded up to a multiple of 4 bytes.
Visual MakeVisual(uint8_t depth, uint8_t bpp, bool msb, uint32_t r, uint32_t g, uint32_t b) {
  return Visual{depth, bpp, 32, msb, r, g, b};
}

// The field value computed from the field's width by rounding the exact ratio.
uint32_t ExpectedChannel(uint32_t mask, uint8_t value) {
  // A zero mask has to leave here, since the loop below looks for a set bit and would never find
  // one.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // With the mask's bits contiguous, the shifted mask is the largest value of the field: 0xF800
  // shifts by 11 and gives 31. The double keeps the product exact enough for a 32-bit field, where
  // an integer product would need 40 bits.
  const double max = static_cast<double>(mask >> shift);
  return static_cast<uint32_t>(std::lround(max * value / 255.0)) << shift;
}

// Rows are rounded up in bits. Three pixels at 24 bpp are 72 bits, which a pad of 32 turns into 96
// bits or 12 bytes, while a pad of 8 leaves 9 bytes. A pad of 0 gives the result of a pad of 32:
// 80 bits become 12 bytes.
TEST(PixfmtTest, StrideRoundsRowsUpToThePad) {
  struct Case {
    int width;
    uint8_t bpp, pad;
    int stride;
  } cases[] = {{3, 32, 32, 12}, {3, 24, 32, 12}, {3, 16, 32, 8}, {3, 24, 8, 9},
               {5, 16, 0, 12},  {1, 8, 32, 4},   {0, 32, 32, 0}, {7, 8, 16, 8}};
  for (const Case& c : cases) {
    Visual v{24, c.bpp, c.pad, false, 0xFF0000, 0xFF00, 0xFF};
    EXPECT_EQ(v.Stride(c.width), c.stride) << c.width << " px at " << int(c.bpp) << " bpp";
  }
}

// Goes through the 256 values for each mask, since rounding mistakes may show at a few values
// only. For a one-bit field the step lies between 127 and 128: 127 / 255 rounds to 0 and 128 / 255
// rounds to 1. The widest mask catches a product that overflows 32 bits.
TEST(PixfmtTest, ChannelRescalesToTheFieldWidth) {
  for (uint32_t mask :
       {0xFF0000u, 0xF800u, 0x07E0u, 0x1Fu, 0x3FF00000u, 0x1u, 0x80000000u, 0xFFFFFFFFu, 0u}) {
    for (int v = 0; v < 256; ++v) {
      ASSERT_EQ(Channel(mask, uint8_t(v)), ExpectedChannel(mask, uint8_t(v)))
          << std::hex << mask << " value " << std::dec << v;
    }
  }
}

TEST(PixfmtTest, OpaqueFillsTheBitsOutsideTheMasksAtDepth32Only) {
  EXPECT_EQ(MakeVisual(32, 32, false, 0xFF0000, 0xFF00, 0xFF).Opaque(), 0xFF000000u);
  EXPECT_EQ(MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF).Opaque(), 0u);
  // Three fields of ten bits cover 0x3FFFFFFF, which leaves the top two bits to be set.
  EXPECT_EQ(MakeVisual(32, 32, false, 0x3FF00000, 0xFFC00, 0x3FF).Opaque(), 0xC0000000u);
}

// Depth 24 and 32 both qualify. Each refused visual differs from the first one in a single
// property: byte order, bits per pixel, or the order of the masks.
TEST(PixfmtTest, FastOnlyForTheCommonLayout) {
  EXPECT_TRUE(MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF).Fast());
  EXPECT_TRUE(MakeVisual(32, 32, false, 0xFF0000, 0xFF00, 0xFF).Fast());
  EXPECT_FALSE(MakeVisual(24, 32, true, 0xFF0000, 0xFF00, 0xFF).Fast());
  EXPECT_FALSE(MakeVisual(24, 24, false, 0xFF0000, 0xFF00, 0xFF).Fast());
  EXPECT_FALSE(MakeVisual(24, 32, false, 0xFF, 0xFF00, 0xFF0000).Fast());
}

// One pixel converted by each visual, with the bytes the layout calls for.
TEST(PixfmtTest, ConvertsOnePixelIntoEachLayout) {
  struct Case {
    const char* name;
    Visual v;
    uint8_t r, g, b;
    // The bytes in memory order. The two 565 grey rows hold the same pixel value, 0x8410, stored
    // as 10 84 or 84 10 depending on the byte order.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"depth 24 fast",
       MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF),
       0x12,
       0x34,
       0x56,
       {0x56, 0x34, 0x12, 0x00}},
      {"depth 32 fast",
       MakeVisual(32, 32, false, 0xFF0000, 0xFF00, 0xFF),
       0x12,
       0x34,
       0x56,
       {0x56, 0x34, 0x12, 0xFF}},
      {"32 bpp MSB first",
       MakeVisual(24, 32, true, 0xFF0000, 0xFF00, 0xFF),
       0x12,
       0x34,
       0x56,
       {0x00, 0x12, 0x34, 0x56}},
      {"depth 32 MSB first",
       MakeVisual(32, 32, true, 0xFF0000, 0xFF00, 0xFF),
       0x12,
       0x34,
       0x56,
       {0xFF, 0x12, 0x34, 0x56}},
      {"BGR masks",
       MakeVisual(24, 32, false, 0xFF, 0xFF00, 0xFF0000),
       0x12,
       0x34,
       0x56,
       {0x12, 0x34, 0x56, 0x00}},
      {"565 white",
       MakeVisual(16, 16, false, 0xF800, 0x07E0, 0x001F),
       0xFF,
       0xFF,
       0xFF,
       {0xFF, 0xFF}},
      {"565 grey LSB",
       MakeVisual(16, 16, false, 0xF800, 0x07E0, 0x001F),
       0x80,
       0x80,
       0x80,
       {0x10, 0x84}},
      {"565 grey MSB",
       MakeVisual(16, 16, true, 0xF800, 0x07E0, 0x001F),
       0x80,
       0x80,
       0x80,
       {0x84, 0x10}},
      {"24 bpp LSB",
       MakeVisual(24, 24, false, 0xFF0000, 0xFF00, 0xFF),
       0x12,
       0x34,
       0x56,
       {0x56, 0x34, 0x12}},
      {"24 bpp MSB",
       MakeVisual(24, 24, true, 0xFF0000, 0xFF00, 0xFF),
       0x12,
       0x34,
       0x56,
       {0x12, 0x34, 0x56}},
      {"332 at 8 bpp", MakeVisual(8, 8, false, 0xE0, 0x1C, 0x03), 0xFF, 0x00, 0xFF, {0xE3}},
  };
  for (const Case& c : cases) {
    // The alpha of 0x5A differs from the 0x00 and 0xFF expected in the spare byte, so an alpha
    // copied from the source would show.
    pixels::RgbaImage src = testpixels::Filled({{0, 0}, {1, 1}}, {c.r, c.g, c.b, 0x5A});
    // A row of one pixel takes 4 bytes in each of these layouts, so the 8, 16 and 24 bpp cases
    // have padding bytes to check.
    std::vector<uint8_t> dst(c.v.Stride(1), 0xAA);
    ASSERT_FALSE(c.v.Convert(dst, src, 1, 1, Rows(1, 0, 1))) << c.name;
    std::vector<uint8_t> expect = c.bytes;
    expect.resize(dst.size(), 0xAA);  // padding stays as it was
    EXPECT_EQ(dst, expect) << c.name;
  }
}

TEST(PixfmtTest, Grey565PixelValue) {
  const Visual v = MakeVisual(16, 16, false, 0xF800, 0x07E0, 0x001F);
  // Grey 0x80 is 31 * 128 / 255 = 15.6 in the five-bit fields and 63 * 128 / 255 = 31.6 in the
  // six-bit one. Rounding gives 16, 32 and 16; cutting off would give 15, 31 and 15.
  EXPECT_EQ(v.Pixel(0x80, 0x80, 0x80), (16u << 11) | (32u << 5) | 16u);
  EXPECT_EQ(v.Pixel(0xFF, 0xFF, 0xFF), 0xFFFFu);
}

// Every pixel of a general-path image matches the per-pixel rule, rows padded.
TEST(PixfmtTest, GeneralPathWholeImage) {
  const Visual v = MakeVisual(16, 16, true, 0xF800, 0x07E0, 0x001F);
  const int w = 5, h = 3;
  const pixels::RgbaImage src = Picture(w, h);
  const int stride = v.Stride(w);
  // Five pixels of 2 bytes take 10 bytes, so the bytes 10 and 11 of each row are padding.
  ASSERT_EQ(stride, 12);
  std::vector<uint8_t> dst(h * stride, 0xAA);
  ASSERT_FALSE(v.Convert(dst, src, w, h, Rows(w, 0, h)));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = ExpectedChannel(0xF800, uint8_t(x)) | ExpectedChannel(0x07E0, uint8_t(y)) |
                         ExpectedChannel(0x1F, uint8_t(x ^ y));
      // The visual is MSB first, so the high byte of the pixel comes first.
      EXPECT_EQ(dst[y * stride + 2 * x], p >> 8) << x << "," << y;
      EXPECT_EQ(dst[y * stride + 2 * x + 1], p & 0xFF) << x << "," << y;
    }
    EXPECT_EQ(dst[y * stride + 10], 0xAA);
    EXPECT_EQ(dst[y * stride + 11], 0xAA);
  }
}

TEST(PixfmtTest, NearestSamplingWhenSizesDiffer) {
  const Visual v = MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
  const pixels::RgbaImage src = Picture(100, 50);
  const int w = 200, h = 100;
  std::vector<uint8_t> dst(h * v.Stride(w));
  ASSERT_FALSE(v.Convert(dst, src, w, h, Rows(w, 0, h)));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The least significant byte comes first, so a pixel lies in memory as blue, green, red and
      // a spare byte. Red at offset 2 gives the source column and green at offset 1 the source
      // row; at twice the size, both are half the destination's.
      const uint8_t* p = &dst[y * v.Stride(w) + 4 * x];
      ASSERT_EQ(p[2], x / 2) << x << "," << y;
      ASSERT_EQ(p[1], y / 2) << x << "," << y;
    }
  }
  // Shrinking 3 columns to 2 samples columns 0 and 1 (floor of 0 and 1.5).
  const pixels::RgbaImage narrow = Picture(3, 1);
  std::vector<uint8_t> two(8);
  ASSERT_FALSE(v.Convert(two, narrow, 2, 1, Rows(2, 0, 1)));
  EXPECT_EQ(two[2], 0);
  EXPECT_EQ(two[6], 1);
}

TEST(PixfmtTest, ReadsASubImageFromItsOwnCorner) {
  const Visual v = MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
  const pixels::RgbaImage big = Picture(8, 8);
  // The 2 x 2 area at (3, 4): the view starts at its first pixel, rows keep the parent stride.
  const pixels::ConstRgbaView sub{big.At(3, 4), big.Stride(), {{3, 4}, {5, 6}}};
  std::vector<uint8_t> dst(2 * 8);
  // The requested area counts from the destination's own corner, not in the parent's coordinates,
  // so it starts at 0 although the view's bounds start at (3, 4).
  ASSERT_FALSE(v.Convert(dst, sub, 2, 2, Rows(2, 0, 2)));
  EXPECT_EQ(dst[2], 3);
  EXPECT_EQ(dst[1], 4);
  // The second pixel of the second row: 8 bytes for the row above and 4 for the pixel to its left.
  // It must come from (4, 5) of the parent.
  EXPECT_EQ(dst[8 + 4 + 2], 4);
  EXPECT_EQ(dst[8 + 4 + 1], 5);
}

// The area's rows come out as an image of their own; bytes past it stay as they were.
TEST(PixfmtTest, ConvertsTheRequestedRowsIntoRowsOfTheirOwn) {
  const Visual v = MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
  const pixels::RgbaImage src = Picture(4, 6);
  // Room for three rows of 16 bytes, of which the area fills two. The third row shows a conversion
  // that runs on.
  std::vector<uint8_t> dst(3 * 16, 0xAA);
  ASSERT_FALSE(v.Convert(dst, src, 4, 6, Rows(4, 2, 4)));
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = &dst[row * 16 + 4 * x];
      if (row == 2) {
        EXPECT_EQ(p[1], 0xAA) << "past the area";
        continue;
      }
      EXPECT_EQ(p[2], x) << x << "," << row;        // red
      EXPECT_EQ(p[1], row + 2) << x << "," << row;  // green: the source row
    }
  }
  // An empty area is valid and is not reported as an error.
  EXPECT_FALSE(v.Convert(dst, src, 4, 6, Rows(4, 3, 3)));
}

// A narrower area's rows are its own width, padded, on the byte-reordering path and the general
// one, and also when the sizes differ.
TEST(PixfmtTest, ConvertsTheRequestedColumnsIntoRowsOfTheirOwn) {
  const pixels::RgbaImage src = Picture(6, 3);
  for (const Visual& v : {MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF),
                          MakeVisual(24, 32, true, 0xFF0000, 0xFF00, 0xFF)}) {
    const int stride = v.Stride(3);
    // Two rows of 12 bytes, and 4 more that catch a write past the area.
    std::vector<uint8_t> dst(2 * stride + 4, 0xAA);
    ASSERT_FALSE(v.Convert(dst, src, 6, 3, {{2, 1}, {5, 3}}));
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < 3; ++i) {
        const uint8_t* p = &dst[row * stride + 4 * i];
        // Red is at offset 2 when the least significant byte comes first and at offset 1
        // otherwise; green takes the other of the two. The area starts at (2, 1), so the first
        // pixel must show red 2 and green 1.
        EXPECT_EQ(p[v.msb_first ? 1 : 2], 2 + i) << i << "," << row << " msb " << v.msb_first;
        EXPECT_EQ(p[v.msb_first ? 2 : 1], 1 + row) << i << "," << row << " msb " << v.msb_first;
      }
    }
    EXPECT_EQ(dst[2 * stride], 0xAA) << "past the area";
  }
  // Twice the source's size: destination column 7 samples source column 3.
  const Visual v = MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
  std::vector<uint8_t> one(v.Stride(2));
  // The area is given in destination pixels. Column 6 samples 6 * 6 / 12 = 3, column 7 samples 3.5
  // cut down to 3, and row 4 samples 4 * 3 / 6 = 2.
  ASSERT_FALSE(v.Convert(one, src, 12, 6, {{6, 4}, {8, 5}}));
  EXPECT_EQ(one[2], 3);
  EXPECT_EQ(one[4 + 2], 3);
  EXPECT_EQ(one[1], 2);
}

// A refused conversion must leave the destination as it was. Three rows of 12 bytes need exactly
// 36, so a buffer of 35 is one byte short, while the 64 bytes of the first case are ample and
// leave the format as the only reason.
TEST(PixfmtTest, RejectsBadFormatsAndRangesWithoutWriting) {
  const pixels::RgbaImage src = Picture(3, 3);
  const Visual good = MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
  const Visual twelve = MakeVisual(12, 12, false, 0xF00, 0xF0, 0xF);
  struct Case {
    const char* name;
    Visual v;
    size_t dst_size;
    int y0, y1;
    const char* text;
  } cases[] = {
      {"12 bpp", twelve, 64, 0, 3, "pixfmt: unsupported pixel format"},
      {"y1 beyond height", good, 36, 0, 4, "pixfmt: destination too small"},
      {"negative y0", good, 36, -1, 2, "pixfmt: destination too small"},
      {"y1 before y0", good, 36, 2, 1, "pixfmt: destination too small"},
      {"short buffer", good, 35, 0, 3, "pixfmt: destination too small"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> dst(c.dst_size, 0xAA);
    heddle::Error err = c.v.Convert(dst, src, 3, 3, Rows(3, c.y0, c.y1));
    ASSERT_TRUE(err) << c.name;
    EXPECT_EQ(err.Text(), c.text) << c.name;
    EXPECT_EQ(dst, std::vector<uint8_t>(c.dst_size, 0xAA)) << c.name;
  }
  // The format is checked even when the area is empty and there is nothing to write.
  EXPECT_TRUE(twelve.Convert({}, src, 3, 3, Rows(3, 0, 0)).Is(kErrFormat));
  // Columns beyond the width, or backwards.
  for (const pixels::Rect area : {pixels::Rect{{1, 0}, {4, 3}}, pixels::Rect{{-1, 0}, {2, 3}},
                                  pixels::Rect{{2, 0}, {1, 3}}}) {
    // Big enough for each of these areas, so they can only be refused for their columns.
    std::vector<uint8_t> dst(36, 0xAA);
    EXPECT_EQ(good.Convert(dst, src, 3, 3, area).Text(), "pixfmt: destination too small");
    EXPECT_EQ(dst, std::vector<uint8_t>(36, 0xAA));
  }
}

TEST(PixfmtTest, EmptySourceIsAnErrorNotARead) {
  const Visual v = MakeVisual(24, 32, false, 0xFF0000, 0xFF00, 0xFF);
  std::vector<uint8_t> dst(16);
  const pixels::ConstRgbaView empty;
  // The view has no pixels to sample, so asking for two rows must fail before a pixel is read.
  EXPECT_TRUE(v.Convert(dst, empty, 2, 2, Rows(2, 0, 2)));
  // With no rows requested nothing has to be sampled, and the empty view is accepted.
  EXPECT_FALSE(v.Convert(dst, empty, 2, 2, Rows(2, 1, 1)));
}

}  // namespace
}  // namespace ui::native::pixfmt
