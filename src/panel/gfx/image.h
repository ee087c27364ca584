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
  int X = 0;
  int Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Half-open: Min is inside, Max is not.
struct Rectangle {
  Point Min;
  Point Max;

  int Dx() const { return Max.X - Min.X; }
  int Dy() const { return Max.Y - Min.Y; }
  bool Empty() const { return Min.X >= Max.X || Min.Y >= Max.Y; }
  // The empty rectangle when the two do not overlap.
  Rectangle Intersect(const Rectangle& o) const {
    Rectangle r{{std::max(Min.X, o.Min.X), std::max(Min.Y, o.Min.Y)},
                {std::min(Max.X, o.Max.X), std::min(Max.Y, o.Max.Y)}};
    return r.Empty() ? Rectangle{} : r;
  }
  Rectangle Add(Point p) const { return {{Min.X + p.X, Min.Y + p.Y}, {Max.X + p.X, Max.Y + p.Y}}; }
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// Pix addresses the pixel at Rect.Min; rows lie Stride bytes apart (a multiple of 4). An image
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

  std::uint8_t* Pix = nullptr;
  int Stride = 0;
  Rectangle Rect;

  std::uint8_t* At(int x, int y) { return Pix + (y - Rect.Min.Y) * Stride + (x - Rect.Min.X) * 4; }
  const std::uint8_t* At(int x, int y) const {
    return Pix + (y - Rect.Min.Y) * Stride + (x - Rect.Min.X) * 4;
  }

 private:
  std::vector<std::uint8_t> owned_;
};

}  // namespace panel::gfx
