// Views address pixels where the buffer holds them; images keep theirs when moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixels/geometry.h"
#include "pixels/image.h"

namespace {

using pixels::Rect;

TEST(Rect, IntersectTranslateAndContain) {
  const Rect a{{0, 0}, {10, 6}}, b{{4, 2}, {20, 20}};
  EXPECT_EQ(a.Intersect(b), (Rect{{4, 2}, {10, 6}}));
  EXPECT_EQ(a.Intersect(Rect{{10, 0}, {12, 6}}), Rect{}) << "touching edges do not overlap";
  EXPECT_EQ(a.Translated({-3, 5}), (Rect{{-3, 5}, {7, 11}}));
  EXPECT_TRUE(a.Contains(0, 0));
  EXPECT_FALSE(a.Contains(10, 5)) << "the right edge is outside";
  EXPECT_EQ(pixels::RectF::FromSize(1.5, 2, 3, 4), (pixels::RectF{{1.5, 2}, {4.5, 6}}));
}

TEST(RgbaView, BufferRowsAndTheirChecks) {
  std::vector<std::uint8_t> bytes(3 * 12);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i);
  const pixels::RgbaView down(bytes, 3, 3, 12);
  EXPECT_EQ(down.At(2, 1), bytes.data() + 12 + 8);
  // A negative stride stores the first row last.
  const pixels::RgbaView up(bytes, 3, 3, -12);
  EXPECT_EQ(up.At(0, 0), bytes.data() + 24);
  EXPECT_EQ(up.At(1, 2), bytes.data() + 4);
  const pixels::ConstRgbaView reading = up;
  EXPECT_EQ(reading.At(1, 2), up.At(1, 2));
  // Sizes that are not positive, rows longer than the stride, a buffer short of the last row.
  for (const pixels::RgbaView bad :
       {pixels::RgbaView(bytes, 0, 3, 12), pixels::RgbaView(bytes, 3, -1, 12),
        pixels::RgbaView(bytes, 4, 3, 12), pixels::RgbaView(bytes, 3, 4, 12)}) {
    EXPECT_TRUE(bad.Empty());
    EXPECT_EQ(bad.Bounds(), Rect{});
  }
}

TEST(RgbaImage, MovingKeepsThePixelsWhereTheyAre) {
  pixels::RgbaImage a(Rect{{5, 7}, {9, 10}});
  EXPECT_EQ(a.Stride(), 16);
  EXPECT_EQ(a.At(5, 7)[0], 0) << "made transparent black";
  a.At(8, 9)[2] = 42;
  const std::uint8_t* where = a.At(8, 9);
  pixels::RgbaImage b = std::move(a);
  EXPECT_TRUE(a.Empty()) << "the source of a move is left empty";
  EXPECT_EQ(b.At(8, 9), where);
  EXPECT_EQ(b.At(8, 9)[2], 42);
  EXPECT_EQ(pixels::ConstRgbaView(b).At(8, 9), where);
  EXPECT_TRUE(pixels::RgbaImage(Rect{{3, 3}, {3, 8}}).Empty());
}

// A copy of part of a wider picture keeps the part's bounds and bytes, in rows of its own.
TEST(RgbaImage, CopyOfAViewTakesItsBoundsAndBytes) {
  pixels::RgbaImage wide(Rect{{0, 0}, {6, 4}});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 4; ++c) wide.At(x, y)[c] = std::uint8_t(40 * y + 4 * x + c);
  const Rect part{{2, 1}, {5, 3}};
  const pixels::ConstRgbaView view{wide.At(2, 1), wide.Stride(), part};
  const pixels::RgbaImage copy(view);
  EXPECT_EQ(copy.Bounds(), part);
  EXPECT_EQ(copy.Stride(), 12);
  for (int y = part.min.y; y < part.max.y; ++y)
    for (int x = part.min.x; x < part.max.x; ++x)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(copy.At(x, y)[c], 40 * y + 4 * x + c) << x << "," << y;
  EXPECT_NE(copy.At(2, 1), wide.At(2, 1)) << "pixels of its own";
  EXPECT_TRUE(pixels::RgbaImage(pixels::ConstRgbaView{}).Empty());
}

}  // namespace
