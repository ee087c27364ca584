#include "raster/internal/cells.h"

#include <algorithm>

#include "raster/internal/basics.h"

namespace raster::internal {

namespace {

// Floor division of p by a positive d, with the non-negative remainder.
struct Step {
  std::int64_t quotient;
  std::int64_t remainder;
};
Step floorDivide(std::int64_t p, std::int64_t d) {
  Step s{p / d, p % d};
  if (s.remainder < 0) {
    s.quotient--;
    s.remainder += d;
  }
  return s;
}

void insertionSortByX(Cell* first, Cell* last) {
  for (Cell* i = first + 1; i < last; ++i) {
    Cell c = *i;
    Cell* j = i;
    while (j > first && (j - 1)->x > c.x) {
      *j = *(j - 1);
      --j;
    }
    *j = c;
  }
}

}  // namespace

void CellRasterizer::reset() {
  cells_.clear();
  current_ = {INT_MAX, INT_MAX, 0, 0};
  minY_ = INT_MAX;
  maxY_ = INT_MIN;
  isSorted_ = false;
}

void CellRasterizer::flush() {
  if ((current_.cover | current_.area) == 0 || cells_.size() >= kMaxCells) return;
  cells_.push_back(current_);
  minY_ = std::min(minY_, current_.y);
  maxY_ = std::max(maxY_, current_.y);
}

// One row piece from (x1, y1) to (x2, y2), y in 0..256 within row ey; the current cell holds x1.
void CellRasterizer::horizontalPiece(int ey, int x1, int y1, int x2, int y2) {
  const int ex1 = x1 >> kSubpixelShift;
  const int ex2 = x2 >> kSubpixelShift;
  const int fx1 = x1 & kSubpixelMask;
  const int fx2 = x2 & kSubpixelMask;

  if (y1 == y2) {
    setCurrent(ex2, ey);
    return;
  }
  if (ex1 == ex2) {
    const int delta = y2 - y1;
    current_.cover += delta;
    current_.area += (fx1 + fx2) * delta;
    return;
  }

  // The piece crosses column boundaries: carry quotient and remainder so the parts add up.
  const int rise = y2 - y1;
  std::int64_t p = std::int64_t(kSubpixelScale - fx1) * rise;
  int first = kSubpixelScale;
  int incr = 1;
  std::int64_t dx = std::int64_t(x2) - x1;
  if (dx < 0) {
    p = std::int64_t(fx1) * rise;
    first = 0;
    incr = -1;
    dx = -dx;
  }
  Step s = floorDivide(p, dx);
  int delta = int(s.quotient);
  std::int64_t mod = s.remainder;
  current_.cover += delta;
  current_.area += (fx1 + first) * delta;

  int ex = ex1 + incr;
  setCurrent(ex, ey);
  y1 += delta;

  if (ex != ex2) {
    const Step lift = floorDivide(std::int64_t(kSubpixelScale) * rise, dx);
    mod -= dx;
    while (ex != ex2) {
      delta = int(lift.quotient);
      mod += lift.remainder;
      if (mod >= 0) {
        mod -= dx;
        delta++;
      }
      current_.cover += delta;
      current_.area += kSubpixelScale * delta;
      y1 += delta;
      ex += incr;
      setCurrent(ex, ey);
    }
  }
  delta = y2 - y1;
  current_.cover += delta;
  current_.area += (fx2 + kSubpixelScale - first) * delta;
}

void CellRasterizer::line(int x1, int y1, int x2, int y2) {
  const int ey1 = y1 >> kSubpixelShift;
  const int ey2 = y2 >> kSubpixelShift;
  const int fy1 = y1 & kSubpixelMask;
  const int fy2 = y2 & kSubpixelMask;

  setCurrent(x1 >> kSubpixelShift, ey1);
  if (ey1 == ey2) {
    horizontalPiece(ey1, x1, fy1, x2, fy2);
    return;
  }

  // Split at every row boundary with exact integer stepping along x.
  const std::int64_t dx = std::int64_t(x2) - x1;
  std::int64_t dy = std::int64_t(y2) - y1;
  std::int64_t p = std::int64_t(kSubpixelScale - fy1) * dx;
  int first = kSubpixelScale;
  int incr = 1;
  if (dy < 0) {
    p = std::int64_t(fy1) * dx;
    first = 0;
    incr = -1;
    dy = -dy;
  }
  Step s = floorDivide(p, dy);
  std::int64_t mod = s.remainder;
  int xFrom = x1 + int(s.quotient);
  horizontalPiece(ey1, x1, fy1, xFrom, first);

  int ey = ey1 + incr;
  setCurrent(xFrom >> kSubpixelShift, ey);
  if (ey != ey2) {
    const Step lift = floorDivide(std::int64_t(kSubpixelScale) * dx, dy);
    mod -= dy;
    while (ey != ey2) {
      int delta = int(lift.quotient);
      mod += lift.remainder;
      if (mod >= 0) {
        mod -= dy;
        delta++;
      }
      const int xTo = xFrom + delta;
      horizontalPiece(ey, xFrom, kSubpixelScale - first, xTo, first);
      xFrom = xTo;
      ey += incr;
      setCurrent(xFrom >> kSubpixelShift, ey);
    }
  }
  horizontalPiece(ey, xFrom, kSubpixelScale - first, x2, fy2);
}

void CellRasterizer::sortCells() {
  if (isSorted_) return;
  flush();
  current_ = {INT_MAX, INT_MAX, 0, 0};
  isSorted_ = true;
  if (cells_.empty()) return;

  // Counting sort by row, then each row by x.
  const std::size_t rows = std::size_t(maxY_ - minY_) + 1;
  rowStart_.assign(rows + 1, 0);
  for (const Cell& c : cells_) rowStart_[std::size_t(c.y - minY_) + 1]++;
  for (std::size_t r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
  // Only grows: sorted_ is overwritten up to the cell count.
  if (sorted_.size() < cells_.size()) sorted_.resize(cells_.size());
  for (const Cell& c : cells_) {
    // rowStart_[r] serves as the fill cursor of row r.
    sorted_[rowStart_[std::size_t(c.y - minY_)]++] = c;
  }
  // The cursors now point at each row's end; shift them back to the starts.
  for (std::size_t r = rows; r > 0; --r) rowStart_[r] = rowStart_[r - 1];
  rowStart_[0] = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    Cell* first = sorted_.data() + rowStart_[r];
    Cell* last = sorted_.data() + rowStart_[r + 1];
    if (last - first < 16) {
      insertionSortByX(first, last);
    } else {
      std::sort(first, last, [](const Cell& a, const Cell& b) { return a.x < b.x; });
    }
  }
}

std::span<const Cell> CellRasterizer::row(int y) const {
  if (y < minY_ || y > maxY_) return {};
  const std::size_t r = std::size_t(y - minY_);
  return {sorted_.data() + rowStart_[r], sorted_.data() + rowStart_[r + 1]};
}

}  // namespace raster::internal
