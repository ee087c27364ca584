// Points and half-open rectangles, in whole device pixels (Point, Rect) or in logical units and
// sub-pixel positions (PointF, RectF).
#pragma once

#include <algorithm>

namespace pixels {

template <typename T>
struct BasicPoint {
  T x{};
  T y{};
  friend constexpr bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

// Half-open: min is inside, max is not.
template <typename T>
struct BasicRect {
  BasicPoint<T> min;
  BasicPoint<T> max;

  static constexpr BasicRect FromSize(T x, T y, T width, T height) {
    return {{x, y}, {x + width, y + height}};
  }

  constexpr T Width() const { return max.x - min.x; }
  constexpr T Height() const { return max.y - min.y; }
  constexpr bool Empty() const { return min.x >= max.x || min.y >= max.y; }
  constexpr bool Contains(T x, T y) const {
    return x >= min.x && x < max.x && y >= min.y && y < max.y;
  }
  // The empty rectangle when the two do not overlap.
  constexpr BasicRect Intersect(const BasicRect& o) const {
    const BasicRect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                      {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    return r.Empty() ? BasicRect{} : r;
  }
  constexpr BasicRect Translated(BasicPoint<T> d) const {
    return {{min.x + d.x, min.y + d.y}, {max.x + d.x, max.y + d.y}};
  }
  friend constexpr bool operator==(const BasicRect&, const BasicRect&) = default;
};

using Point = BasicPoint<int>;
using Rect = BasicRect<int>;
using PointF = BasicPoint<double>;
using RectF = BasicRect<double>;

}  // namespace pixels
