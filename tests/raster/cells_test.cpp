#include "raster/internal/cells.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using raster::internal::Cell;
using raster::internal::CellRasterizer;

constexpr int kOne = 256;  // one pixel in 1/256 pixel

// Sums of one row, as the sweep adds them up.
struct Totals {
  std::int64_t cover = 0;
  std::int64_t area = 0;
  std::size_t cells = 0;
};
Totals RowTotals(const CellRasterizer& cells, int y) {
  Totals t;
  for (const Cell& c : cells.Row(y)) {
    t.cover += c.cover;
    t.area += c.area;
    ++t.cells;
  }
  return t;
}

// One pixel crossed by the same edge so often that its doubled area passes 32 bits: the totals
// stay exact, in as many cells as needed, and a reset starts again from nothing.
TEST(RasterCells, SumsBeyond32BitsStayExact) {
  constexpr int kX1 = 10, kX2 = 200, kHeight = 255;
  constexpr std::int64_t kTimes = 50000;
  // The edge's doubled area left of it in the pixel: twice its mean x times its height.
  constexpr std::int64_t kArea = 2 * kHeight * (kX1 + kX2) / 2;
  static_assert(kTimes * kArea > INT32_MAX);

  CellRasterizer cells;
  cells.SetRows(4);
  for (int round = 0; round < 2; ++round) {
    cells.reset();
    for (std::int64_t i = 0; i < kTimes; ++i) cells.Line(kX1, 0, kX2, kHeight);
    cells.SortCells();
    const Totals t = RowTotals(cells, 0);
    EXPECT_EQ(t.cover, kTimes * kHeight) << "round " << round;
    EXPECT_EQ(t.area, kTimes * kArea) << "round " << round;
    EXPECT_GE(t.cells, 2u);
    for (const Cell& c : cells.Row(0)) EXPECT_EQ(c.x, 0);
  }
}

// Vertical edges in columns 0, 1, 2, ... each give every row one cell: past the limit, the
// cells of the first columns are kept, all of them and no others, and after a reset new cells
// are stored again.
TEST(RasterCells, CellsPastTheLimitAreDropped) {
  constexpr int kRows = 4096;
  constexpr std::size_t kKeptColumns = CellRasterizer::kMaxCells / kRows;
  static_assert(kKeptColumns * kRows == CellRasterizer::kMaxCells);

  CellRasterizer cells;
  cells.SetRows(kRows);
  for (int x = 0; x < int(kKeptColumns) + 50; ++x) {
    cells.Line(x * kOne + kOne / 2, 0, x * kOne + kOne / 2, kRows * kOne);
  }
  cells.SortCells();
  for (int y : {0, 1, kRows / 2, kRows - 1}) {
    const std::span<const Cell> row = cells.Row(y);
    ASSERT_EQ(row.size(), kKeptColumns) << "row " << y;
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].x, int(i));
      EXPECT_EQ(row[i].cover, kOne);
      // Half a pixel's width over its full height, doubled.
      EXPECT_EQ(row[i].area, kOne * kOne);
    }
  }

  cells.reset();
  cells.Line(kOne / 2, 0, kOne / 2, kOne);
  cells.SortCells();
  EXPECT_EQ(RowTotals(cells, 0).cover, kOne);
}

}  // namespace
