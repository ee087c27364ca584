#include "raster/internal/vcgen.h"

#include <algorithm>
#include <cmath>

#include "raster/internal/curves.h"
#include "raster/internal/rasterizer.h"

namespace raster::internal {

namespace {

// Points closer than this are one point.
constexpr double kCoincident = 1e-14;

double distance(Point a, Point b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

void StrokeGenerator::setWidth(double width) {
  halfWidth_ = std::fabs(width / 2);
  epsilon_ = halfWidth_ / 1024;
}

void StrokeGenerator::emit(double x, double y) {
  if (first_) {
    out_->moveTo(x, y);
    first_ = false;
  } else {
    out_->lineTo(x, y);
  }
}

// From `from` (at startAngle) around the centre by sweep (> 0, growing angles) to `to`.
void StrokeGenerator::arc(Point centre, Point from, double startAngle, double sweep, Point to) {
  const double w = halfWidth_;
  const int n = floorSteps(sweep / arcAngleStep(w, scale_));
  const double step = sweep / (n + 1);
  emit(from.x, from.y);
  for (int i = 1; i <= n; ++i) {
    const double a = startAngle + i * step;
    emit(centre.x + std::cos(a) * w, centre.y + std::sin(a) * w);
  }
  emit(to.x, to.y);
}

// Round cap at v0 for the segment towards v1: half a turn around the back of v0.
void StrokeGenerator::cap(Point v0, Point v1, double len) {
  const double ox = halfWidth_ * (v1.y - v0.y) / len;
  const double oy = -halfWidth_ * (v1.x - v0.x) / len;
  arc(v0, {v0.x - ox, v0.y - oy}, std::atan2(-oy, -ox), kPi, {v0.x + ox, v0.y + oy});
}

// Corner at v1 on the side the offsets (dy, −dx)·w point to.
void StrokeGenerator::join(Point v0, Point v1, Point v2, double len1, double len2) {
  const double w = halfWidth_;
  const double d1x = (v1.x - v0.x) / len1, d1y = (v1.y - v0.y) / len1;
  const double d2x = (v2.x - v1.x) / len2, d2y = (v2.y - v1.y) / len2;
  const Point o1{w * d1y, -w * d1x};
  const Point o2{w * d2y, -w * d2x};
  const double cross = d1x * d2y - d1y * d2x;
  const double dot = d1x * d2x + d1y * d2y;
  const Point p1{v1.x + o1.x, v1.y + o1.y};
  const Point p2{v1.x + o2.x, v1.y + o2.y};
  // Bisector point where the two offset edges meet: |m − v1| = w / cos(θ/2).
  auto miterPoint = [&] {
    emit(v1.x + (o1.x + o2.x) / (1 + dot), v1.y + (o1.y + o2.y) / (1 + dot));
  };

  if (cross < 0) {
    const double limit = std::max(std::min(len1, len2) / w, kInnerMiterLimit);
    if (1 + dot > 0 && 2 <= limit * limit * (1 + dot)) {
      miterPoint();
    } else {
      emit(p1.x, p1.y);
      emit(p2.x, p2.y);
    }
    return;
  }
  if (cross == 0 && dot > 0) {
    emit(p1.x, p1.y);
    return;
  }
  // A corner this flat is indistinguishable from its miter point: its sagitta w·(1 − cos(θ/2))
  // is below the epsilon, with cos(θ/2) = √((1 + cos θ)/2).
  const double halfCos = std::sqrt(std::max(0.0, (1 + dot) / 2));
  if ((w - w * halfCos) * scale_ < epsilon_ && 1 + dot > 0) {
    miterPoint();
    return;
  }
  const double sweep = std::atan2(std::fabs(cross), dot);
  arc(v1, p1, std::atan2(o1.y, o1.x), sweep, p2);
}

void StrokeGenerator::stroke(std::span<const Point> points, bool closed, ScanlineRasterizer& out) {
  if (!(halfWidth_ > 0)) return;
  points_.clear();
  for (const Point& p : points) {
    if (points_.empty() || distance(points_.back(), p) > kCoincident) points_.push_back(p);
  }
  if (closed && points_.size() > 1 && distance(points_.back(), points_.front()) <= kCoincident) {
    points_.pop_back();
  }
  if (points_.size() < 3) closed = false;
  const std::size_t n = points_.size();
  if (n < 2) return;
  lengths_.resize(n);
  for (std::size_t i = 0; i < n; ++i) lengths_[i] = distance(points_[i], points_[(i + 1) % n]);

  out_ = &out;
  const std::vector<Point>& p = points_;
  const std::vector<double>& len = lengths_;
  if (!closed) {
    first_ = true;
    cap(p[0], p[1], len[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) join(p[i - 1], p[i], p[i + 1], len[i - 1], len[i]);
    cap(p[n - 1], p[n - 2], len[n - 2]);
    for (std::size_t i = n - 2; i > 0; --i) join(p[i + 1], p[i], p[i - 1], len[i], len[i - 1]);
    out.closePolygon();
    return;
  }
  first_ = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    join(p[prev], p[i], p[next], len[prev], len[i]);
  }
  out.closePolygon();
  first_ = true;
  for (std::size_t k = n; k > 0; --k) {
    const std::size_t i = k % n, prev = (i + 1) % n, next = (i + n - 1) % n;
    join(p[prev], p[i], p[next], len[i], len[next]);
  }
  out.closePolygon();
}

}  // namespace raster::internal
