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
Step FloorDivide(std::int64_t p, std::int64_t d) {
  Step s{p / d, p % d};
  if (s.remainder < 0) {
    s.quotient--;
    s.remainder += d;
  }
  return s;
}

void InsertionSortByX(Cell* first, Cell* last) {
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
  min_y_ = INT_MAX;
  max_y_ = INT_MIN;
  is_sorted_ = false;
}

void CellRasterizer::Flush() {
  if ((current_.cover | current_.area) == 0 || cells_.size() >= kMaxCells) return;
  cells_.push_back(current_);
  min_y_ = std::min(min_y_, current_.y);
  max_y_ = std::max(max_y_, current_.y);
}

// One row piece from (x1, y1) to (x2, y2), y in 0..256 within row ey; the current cell holds x1.
void CellRasterizer::HorizontalPiece(int ey, int x1, int y1, int x2, int y2) {
  const int ex1 = x1 >> kSubpixelShift;
  const int ex2 = x2 >> kSubpixelShift;
  const int fx1 = x1 & kSubpixelMask;
  const int fx2 = x2 & kSubpixelMask;

  if (y1 == y2) {
    SetCurrent(ex2, ey);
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
  Step s = FloorDivide(p, dx);
  int delta = int(s.quotient);
  std::int64_t mod = s.remainder;
  current_.cover += delta;
  current_.area += (fx1 + first) * delta;

  int ex = ex1 + incr;
  SetCurrent(ex, ey);
  y1 += delta;

  if (ex != ex2) {
    const Step lift = FloorDivide(std::int64_t(kSubpixelScale) * rise, dx);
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
      SetCurrent(ex, ey);
    }
  }
  delta = y2 - y1;
  current_.cover += delta;
  current_.area += (fx2 + kSubpixelScale - first) * delta;
}

void CellRasterizer::Line(int x1, int y1, int x2, int y2) {
  const int ey1 = y1 >> kSubpixelShift;
  const int ey2 = y2 >> kSubpixelShift;
  const int fy1 = y1 & kSubpixelMask;
  const int fy2 = y2 & kSubpixelMask;

  SetCurrent(x1 >> kSubpixelShift, ey1);
  if (ey1 == ey2) {
    HorizontalPiece(ey1, x1, fy1, x2, fy2);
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
  Step s = FloorDivide(p, dy);
  std::int64_t mod = s.remainder;
  int x_from = x1 + int(s.quotient);
  HorizontalPiece(ey1, x1, fy1, x_from, first);

  int ey = ey1 + incr;
  SetCurrent(x_from >> kSubpixelShift, ey);
  if (ey != ey2) {
    const Step lift = FloorDivide(std::int64_t(kSubpixelScale) * dx, dy);
    mod -= dy;
    while (ey != ey2) {
      int delta = int(lift.quotient);
      mod += lift.remainder;
      if (mod >= 0) {
        mod -= dy;
        delta++;
      }
      const int x_to = x_from + delta;
      HorizontalPiece(ey, x_from, kSubpixelScale - first, x_to, first);
      x_from = x_to;
      ey += incr;
      SetCurrent(x_from >> kSubpixelShift, ey);
    }
  }
  HorizontalPiece(ey, x_from, kSubpixelScale - first, x2, fy2);
}

void CellRasterizer::SortCells() {
  if (is_sorted_) return;
  Flush();
  current_ = {INT_MAX, INT_MAX, 0, 0};
  is_sorted_ = true;
  if (cells_.empty()) return;

  // Counting sort by row, then each row by x.
  const std::size_t rows = std::size_t(max_y_ - min_y_) + 1;
  row_start_.assign(rows + 1, 0);
  for (const Cell& c : cells_) row_start_[std::size_t(c.y - min_y_) + 1]++;
  for (std::size_t r = 0; r < rows; ++r) row_start_[r + 1] += row_start_[r];
  // Only grows: sorted_ is overwritten up to the cell count.
  if (sorted_.size() < cells_.size()) sorted_.resize(cells_.size());
  for (const Cell& c : cells_) {
    // rowStart_[r] serves as the fill cursor of row r.
    sorted_[row_start_[std::size_t(c.y - min_y_)]++] = c;
  }
  // The cursors now point at each row's end; shift them back to the starts.
  for (std::size_t r = rows; r > 0; --r) row_start_[r] = row_start_[r - 1];
  row_start_[0] = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    Cell* first = sorted_.data() + row_start_[r];
    Cell* last = sorted_.data() + row_start_[r + 1];
    if (last - first < 16) {
      InsertionSortByX(first, last);
    } else {
      std::sort(first, last, [](const Cell& a, const Cell& b) { return a.x < b.x; });
    }
  }
}

std::span<const Cell> CellRasterizer::Row(int y) const {
  if (y < min_y_ || y > max_y_) return {};
  const std::size_t r = std::size_t(y - min_y_);
  return {sorted_.data() + row_start_[r], sorted_.data() + row_start_[r + 1]};
}

}  // namespace raster::internal
