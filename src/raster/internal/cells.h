// Exact-area cells: each edge adds its signed cover and doubled area to the pixels it crosses.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace raster::internal {

struct Cell {
  int x = 0;
  int y = 0;
  std::int32_t cover = 0;  // signed vertical extent inside the pixel, in subpixels
  std::int32_t area = 0;   // twice the signed area left of the edge, in subpixels squared
};

class CellRasterizer {
 public:
  // A runaway path stops adding cells here instead of exhausting memory.
  static constexpr std::size_t kMaxCells = std::size_t(1) << 22;

  // Cells lie in rows 0..rows; sizes the per-row counts once.
  void SetRows(int rows);
  void reset();
  // Coordinates are in 1/256 pixel and must already be clipped to the rows, x non-negative.
  void Line(int x1, int y1, int x2, int y2);
  // Groups the cells by row and orders each row by x; call once after the last line.
  void SortCells();

  bool empty() const { return stored_ == 0; }
  // The rows lines reached; some may hold no cells.
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }
  // The sorted cells of row y (cells of one pixel may repeat and must be summed).
  std::span<const Cell> Row(int y) const {
    if (y < min_y_ || y > max_y_) return {};
    const std::uint32_t begin = y == min_y_ ? 0 : row_end_[std::size_t(y) - 1];
    return {sorted_.data() + begin, sorted_.data() + row_end_[std::size_t(y)]};
  }

 private:
  // The cell being added to; wide, because a long path can keep adding to one cell.
  struct Current {
    int x = INT_MAX;
    int y = INT_MAX;
    std::int64_t cover = 0;
    std::int64_t area = 0;
  };

  // A line is walked on a copy of the current cell, which then stays in registers: every step
  // below is inlined into Line.
  void Move(Current& cur, int x, int y);
  void Flush(const Current& cur);
  void HorizontalPiece(Current& cur, int ey, int x1, int y1, int x2, int y2);
  void VerticalLine(Current& cur, int x, int y1, int y2);
  // Flushes what the inlined path cannot: a full buffer, the cell limit, sums beyond 32 bits.
  void FlushRare(int x, int y, std::int64_t cover, std::int64_t area);

  Current current_;
  // cells_ is written up to stored_ and grows on demand. Sums beyond 32 bits are stored as
  // several cells of one pixel (the sweep adds them up); split_ counts the extra ones, so that the
  // limit applies to cells flushed. limit_ is where the inlined path must stop.
  std::vector<Cell> cells_;
  std::size_t stored_ = 0;
  std::size_t split_ = 0;
  std::size_t limit_ = 0;
  std::vector<Cell> sorted_;
  // Per row: the number of cells while adding, the end of the row's cells once sorted.
  std::vector<std::uint32_t> row_end_;
  int min_y_ = INT_MAX;
  int max_y_ = INT_MIN;
  bool is_sorted_ = false;
};

}  // namespace raster::internal
