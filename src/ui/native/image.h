// Geometry and a borrowed RGBA picture, as editors hand frames to a window.
#pragma once

#include <cstdint>

namespace ui::native {

struct Point {
  int X = 0;
  int Y = 0;
  bool operator==(const Point&) const = default;
};

// Half-open: Min is inside, Max is not.
struct Rectangle {
  Point Min;
  Point Max;
  int Dx() const { return Max.X - Min.X; }
  int Dy() const { return Max.Y - Min.Y; }
  bool Empty() const { return Min.X >= Max.X || Min.Y >= Max.Y; }
  Rectangle Intersect(const Rectangle& o) const;
  bool operator==(const Rectangle&) const = default;
};

// Red, green, blue, alpha bytes per pixel; Pix addresses the pixel at Rect.Min and
// rows lie Stride bytes apart. The view does not own the pixels.
struct RGBAView {
  const uint8_t* Pix = nullptr;
  int Stride = 0;
  Rectangle Rect;
};

inline Rectangle Rectangle::Intersect(const Rectangle& o) const {
  Rectangle r{{Min.X > o.Min.X ? Min.X : o.Min.X, Min.Y > o.Min.Y ? Min.Y : o.Min.Y},
              {Max.X < o.Max.X ? Max.X : o.Max.X, Max.Y < o.Max.Y ? Max.Y : o.Max.Y}};
  if (r.Empty()) return Rectangle{};
  return r;
}

}  // namespace ui::native
