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

void CellRasterizer::SetRows(int rows) {
  min_y_ = INT_MAX;
  max_y_ = INT_MIN;
  // One more for the row below the last, which a line ending on the bottom edge reaches.
  row_end_.assign(std::size_t(std::max(rows, 0)) + 2, 0);
  reset();
}

void CellRasterizer::reset() {
  if (min_y_ <= max_y_) {
    std::fill(row_end_.begin() + min_y_, row_end_.begin() + max_y_ + 1, 0);
  }
  stored_ = 0;
  split_ = 0;
  limit_ = std::min(cells_.size(), kMaxCells);
  current_ = {};
  min_y_ = INT_MAX;
  max_y_ = INT_MIN;
  is_sorted_ = false;
}

[[gnu::always_inline]] inline void CellRasterizer::Flush(const Current& cur) {
  if ((cur.cover | cur.area) == 0) return;
  if (stored_ == limit_ || cur.cover != std::int32_t(cur.cover) ||
      cur.area != std::int32_t(cur.area)) {
    FlushRare(cur.x, cur.y, cur.cover, cur.area);
    return;
  }
  cells_[stored_++] = {cur.x, cur.y, std::int32_t(cur.cover), std::int32_t(cur.area)};
  ++row_end_[std::size_t(cur.y)];
}

void CellRasterizer::FlushRare(int x, int y, std::int64_t cover, std::int64_t area) {
  if (stored_ - split_ >= kMaxCells) return;
  for (bool first = true; (cover | area) != 0; first = false) {
    if (stored_ == cells_.size()) cells_.resize(std::max<std::size_t>(2 * cells_.size(), 4096));
    const std::int64_t c = std::clamp<std::int64_t>(cover, INT32_MIN, INT32_MAX);
    const std::int64_t a = std::clamp<std::int64_t>(area, INT32_MIN, INT32_MAX);
    cells_[stored_++] = {x, y, std::int32_t(c), std::int32_t(a)};
    ++row_end_[std::size_t(y)];
    if (!first) ++split_;
    cover -= c;
    area -= a;
  }
  limit_ = std::min(cells_.size(), kMaxCells + split_);
}

[[gnu::always_inline]] inline void CellRasterizer::Move(Current& cur, int x, int y) {
  if (x != cur.x || y != cur.y) {
    Flush(cur);
    cur = {x, y, 0, 0};
  }
}

// One row piece from (x1, y1) to (x2, y2), y in 0..256 within row ey; the current cell holds x1.
[[gnu::always_inline]] inline void CellRasterizer::HorizontalPiece(Current& cur, int ey, int x1,
                                                                   int y1, int x2, int y2) {
  const int ex1 = x1 >> kSubpixelShift;
  const int ex2 = x2 >> kSubpixelShift;
  const int fx1 = x1 & kSubpixelMask;
  const int fx2 = x2 & kSubpixelMask;

  if (y1 == y2) {
    Move(cur, ex2, ey);
    return;
  }
  if (ex1 == ex2) {
    const int delta = y2 - y1;
    cur.cover += delta;
    cur.area += (fx1 + fx2) * delta;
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
  cur.cover += delta;
  cur.area += (fx1 + first) * delta;

  int ex = ex1 + incr;
  Move(cur, ex, ey);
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
      cur.cover += delta;
      cur.area += kSubpixelScale * delta;
      y1 += delta;
      ex += incr;
      Move(cur, ex, ey);
    }
  }
  delta = y2 - y1;
  cur.cover += delta;
  cur.area += (fx2 + kSubpixelScale - first) * delta;
}

// The general stepping below with dx = 0: every row gets one cell in the same column.
[[gnu::always_inline]] inline void CellRasterizer::VerticalLine(Current& cur, int x, int y1,
                                                                int y2) {
  const int ex = x >> kSubpixelShift;
  const int two_fx = 2 * (x & kSubpixelMask);
  const int ey2 = y2 >> kSubpixelShift;
  const int incr = y2 > y1 ? 1 : -1;
  const int first = incr > 0 ? kSubpixelScale : 0;
  const int whole = 2 * first - kSubpixelScale;  // a row crossed top to bottom or back
  const int delta = first - (y1 & kSubpixelMask);
  cur.cover += delta;
  cur.area += two_fx * delta;
  Flush(cur);
  for (int ey = (y1 >> kSubpixelShift) + incr; ey != ey2; ey += incr) {
    Flush({ex, ey, whole, two_fx * whole});
  }
  const int last = (y2 & kSubpixelMask) - (kSubpixelScale - first);
  cur = {ex, ey2, last, two_fx * last};
}

void CellRasterizer::Line(int x1, int y1, int x2, int y2) {
  const int ey1 = y1 >> kSubpixelShift;
  const int ey2 = y2 >> kSubpixelShift;
  const int fy1 = y1 & kSubpixelMask;
  const int fy2 = y2 & kSubpixelMask;
  min_y_ = std::min(min_y_, std::min(ey1, ey2));
  max_y_ = std::max(max_y_, std::max(ey1, ey2));

  Current cur = current_;
  Move(cur, x1 >> kSubpixelShift, ey1);
  if (x1 == x2 && ey1 != ey2) {
    VerticalLine(cur, x1, y1, y2);
    current_ = cur;
    return;
  }

  // Split at every row boundary with exact integer stepping along x: boundary k is crossed at
  // x1 + ⌊(p + k·256·dx)/dy⌋, carried as quotient and remainder.
  const std::int64_t dx = std::int64_t(x2) - x1;
  std::int64_t dy = std::int64_t(y2) - y1;
  int first = kSubpixelScale;
  int incr = 1;
  int delta = 0;
  std::int64_t mod = 0;
  Step lift{0, 0};
  if (ey1 != ey2) {
    std::int64_t p = std::int64_t(kSubpixelScale - fy1) * dx;
    if (dy < 0) {
      p = std::int64_t(fy1) * dx;
      first = 0;
      incr = -1;
      dy = -dy;
    }
    const Step s = FloorDivide(p, dy);
    delta = int(s.quotient);
    mod = s.remainder - dy;
    if (ey1 + incr != ey2) lift = FloorDivide(std::int64_t(kSubpixelScale) * dx, dy);
  }
  int x_from = x1;
  int y_from = fy1;
  for (int ey = ey1;; ey += incr) {
    const bool last = ey == ey2;
    const int x_to = last ? x2 : x_from + delta;
    HorizontalPiece(cur, ey, x_from, y_from, x_to, last ? fy2 : first);
    if (last) break;
    x_from = x_to;
    y_from = kSubpixelScale - first;
    Move(cur, x_from >> kSubpixelShift, ey + incr);
    delta = int(lift.quotient);
    mod += lift.remainder;
    if (mod >= 0) {
      mod -= dy;
      delta++;
    }
  }
  current_ = cur;
}

void CellRasterizer::SortCells() {
  if (is_sorted_) return;
  Flush(current_);
  current_ = {};
  is_sorted_ = true;
  if (stored_ == 0) return;

  // Counting sort by row, then each row by x. The counts become each row's start, and the
  // scatter moves every start on to that row's end.
  std::uint32_t start = 0;
  for (int y = min_y_; y <= max_y_; ++y) {
    const std::uint32_t n = row_end_[std::size_t(y)];
    row_end_[std::size_t(y)] = start;
    start += n;
  }
  // Only grows: sorted_ is overwritten up to the cell count.
  if (sorted_.size() < stored_) sorted_.resize(stored_);
  for (std::size_t i = 0; i < stored_; ++i) {
    const Cell& c = cells_[i];
    sorted_[row_end_[std::size_t(c.y)]++] = c;
  }
  for (int y = min_y_; y <= max_y_; ++y) {
    const std::span<const Cell> row = Row(y);
    Cell* first = sorted_.data() + (row.data() - sorted_.data());
    Cell* last = first + row.size();
    if (last - first < 16) {
      InsertionSortByX(first, last);
    } else {
      std::sort(first, last, [](const Cell& a, const Cell& b) { return a.x < b.x; });
    }
  }
}

}  // namespace raster::internal
