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
  // Wide because a long path can keep adding to one cell.
  std::int64_t cover = 0;  // signed vertical extent inside the pixel, in subpixels
  std::int64_t area = 0;   // twice the signed area left of the edge, in subpixels squared
};

class CellRasterizer {
 public:
  // A runaway path stops adding cells here instead of exhausting memory.
  static constexpr std::size_t kMaxCells = std::size_t(1) << 22;

  void reset();
  // Coordinates are in 1/256 pixel and must already be clipped to non-negative values.
  void Line(int x1, int y1, int x2, int y2);
  // Groups the cells by row and orders each row by x; call once after the last line.
  void SortCells();

  bool empty() const { return cells_.empty(); }
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }
  // The sorted cells of row y (cells of one pixel may repeat and must be summed).
  std::span<const Cell> Row(int y) const;

 private:
  void SetCurrent(int x, int y) {
    if (x != current_.x || y != current_.y) {
      Flush();
      current_ = {x, y, 0, 0};
    }
  }
  void Flush();
  void HorizontalPiece(int ey, int x1, int y1, int x2, int y2);

  Cell current_{INT_MAX, INT_MAX, 0, 0};
  std::vector<Cell> cells_;
  std::vector<Cell> sorted_;
  std::vector<std::uint32_t> row_start_;
  int min_y_ = INT_MAX;
  int max_y_ = INT_MIN;
  bool is_sorted_ = false;
};

}  // namespace raster::internal
