// RGBA pictures with a rectangle of their own, as every target and source of the panels is.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "raster/raster2d.h"

namespace panel::gfx {

// 8-bit R, G, B, A; alpha-premultiplied wherever a picture or glyph is composited.
using Color = raster::Color;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Half-open: min is inside, max is not.
struct Rectangle {
  Point min;
  Point max;

  int Dx() const { return max.x - min.x; }
  int Dy() const { return max.y - min.y; }
  bool Empty() const { return min.x >= max.x || min.y >= max.y; }
  // The empty rectangle when the two do not overlap.
  Rectangle Intersect(const Rectangle& o) const {
    Rectangle r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    return r.Empty() ? Rectangle{} : r;
  }
  Rectangle Add(Point p) const { return {{min.x + p.x, min.y + p.y}, {max.x + p.x, max.y + p.y}}; }
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// pix addresses the pixel at rect.min; rows lie stride bytes apart (a multiple of 4). An image
// made with a rectangle owns zeroed pixels; Borrow views someone else's. Copies are explicit
// (Clone) so that a cache keyed by an image's address never sees a silent duplicate.
class RGBA {
 public:
  RGBA() = default;
  explicit RGBA(Rectangle r);
  // Throws std::invalid_argument unless pix is 4-byte aligned and the stride a multiple of 4
  // covering a row.
  static RGBA Borrow(std::uint8_t* pix, int stride, Rectangle r);

  RGBA(RGBA&& o) noexcept { *this = std::move(o); }
  RGBA& operator=(RGBA&& o) noexcept;
  RGBA(const RGBA&) = delete;
  RGBA& operator=(const RGBA&) = delete;
  RGBA Clone() const;

  std::uint8_t* pix = nullptr;
  int stride = 0;
  Rectangle rect;

  std::uint8_t* At(int x, int y) { return pix + (y - rect.min.y) * stride + (x - rect.min.x) * 4; }
  const std::uint8_t* At(int x, int y) const {
    return pix + (y - rect.min.y) * stride + (x - rect.min.x) * 4;
  }

 private:
  std::vector<std::uint8_t> owned_;
};

}  // namespace panel::gfx
