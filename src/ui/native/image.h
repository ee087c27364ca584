// Geometry and a borrowed RGBA picture, as editors hand frames to a window.
#pragma once

#include <cstdint>

namespace ui::native {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Half-open: min is inside, max is not.
struct Rectangle {
  Point min;
  Point max;
  int Dx() const { return max.x - min.x; }
  int Dy() const { return max.y - min.y; }
  bool Empty() const { return min.x >= max.x || min.y >= max.y; }
  Rectangle Intersect(const Rectangle& o) const;
  bool operator==(const Rectangle&) const = default;
};

// Red, green, blue, alpha bytes per pixel; pix addresses the pixel at rect.min and
// rows lie stride bytes apart. The view does not own the pixels.
struct RGBAView {
  const uint8_t* pix = nullptr;
  int stride = 0;
  Rectangle rect;
};

inline Rectangle Rectangle::Intersect(const Rectangle& o) const {
  Rectangle r{{min.x > o.min.x ? min.x : o.min.x, min.y > o.min.y ? min.y : o.min.y},
              {max.x < o.max.x ? max.x : o.max.x, max.y < o.max.y ? max.y : o.max.y}};
  if (r.Empty()) return Rectangle{};
  return r;
}

}  // namespace ui::native
