#include "raster/internal/vcgen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "raster/internal/curves.h"
#include "raster/internal/rasterizer.h"

namespace raster::internal {

namespace {

// Points closer than this are one point.
constexpr double kCoincident = 1e-14;

// Overflows only for coordinates past 1e154, which then make the shape non-finite and skipped.
double Distance(PointF a, PointF b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

PointF Reversed(PointF d) {
  return {-d.x, -d.y};
}

}  // namespace

void StrokeGenerator::SetWidth(double width) {
  half_width_ = std::fabs(width / 2);
  epsilon_ = half_width_ / 1024;
}

void StrokeGenerator::Emit(double x, double y) {
  if (first_) {
    out_->MoveTo(x, y);
    first_ = false;
  } else {
    out_->LineTo(x, y);
  }
}

// From `from` (at start_angle) around the centre by sweep (> 0, growing angles) to `to`.
void StrokeGenerator::Arc(PointF centre, PointF from, double start_angle, double sweep, PointF to) {
  const double w = half_width_;
  const int n = FloorSteps(sweep / arc_step_);
  const double step = sweep / (n + 1);
  Emit(from.x, from.y);
  for (int i = 1; i <= n; ++i) {
    const double a = start_angle + i * step;
    Emit(centre.x + std::cos(a) * w, centre.y + std::sin(a) * w);
  }
  Emit(to.x, to.y);
}

// Round cap at v of the segment leaving v along d: half a turn around the back of v.
void StrokeGenerator::Cap(PointF v, PointF d) {
  const double ox = half_width_ * d.y;
  const double oy = -half_width_ * d.x;
  Arc(v, {v.x - ox, v.y - oy}, std::atan2(-oy, -ox), kPi, {v.x + ox, v.y + oy});
}

// Corner at v1 on the side the offsets (dy, −dx)·w point to.
void StrokeGenerator::Join(const PointF& v1, const PointF& d1, const PointF& d2, double len1,
                           double len2) {
  const double w = half_width_;
  const PointF o1{w * d1.y, -w * d1.x};
  const PointF o2{w * d2.y, -w * d2.x};
  const double cross = d1.x * d2.y - d1.y * d2.x;
  const double dot = d1.x * d2.x + d1.y * d2.y;
  // Bisector point where the two offset edges meet: |m − v1| = w / cos(θ/2).
  auto miter_point = [&] {
    Emit(v1.x + (o1.x + o2.x) / (1 + dot), v1.y + (o1.y + o2.y) / (1 + dot));
  };

  if (cross < 0) {
    const double limit = std::max(std::min(len1, len2) / w, kInnerMiterLimit);
    if (1 + dot > 0 && 2 <= limit * limit * (1 + dot)) {
      miter_point();
    } else {
      Emit(v1.x + o1.x, v1.y + o1.y);
      Emit(v1.x + o2.x, v1.y + o2.y);
    }
    return;
  }
  if (cross == 0 && dot > 0) {
    Emit(v1.x + o1.x, v1.y + o1.y);
    return;
  }
  if (dot > flat_dot_) {
    miter_point();
    return;
  }
  const double sweep = std::atan2(std::fabs(cross), dot);
  Arc(v1, {v1.x + o1.x, v1.y + o1.y}, std::atan2(o1.y, o1.x), sweep, {v1.x + o2.x, v1.y + o2.y});
}

bool StrokeGenerator::TakePoints(std::span<const PathVertex> vertices, bool closed) {
  points_.clear();
  lengths_.clear();
  for (const PathVertex& v : vertices) {
    const PointF p{v.x, v.y};
    if (points_.empty()) {
      points_.push_back(p);
      continue;
    }
    const double len = Distance(points_.back(), p);
    if (len > kCoincident) {
      points_.push_back(p);
      lengths_.push_back(len);
    }
  }
  if (closed && points_.size() > 1 && Distance(points_.back(), points_.front()) <= kCoincident) {
    points_.pop_back();
    lengths_.pop_back();
  }
  return points_.size() >= 2;
}

void StrokeGenerator::Stroke(std::span<const PathVertex> vertices, bool closed,
                             ScanlineRasterizer& out) {
  if (!(half_width_ > 0) || !TakePoints(vertices, closed)) return;
  const std::size_t n = points_.size();
  if (n < 3) closed = false;
  // Segment n − 1 closes the path.
  if (closed) lengths_.push_back(Distance(points_[n - 1], points_[0]));
  directions_.resize(lengths_.size());
  for (std::size_t i = 0; i < lengths_.size(); ++i) {
    const PointF a = points_[i], b = points_[(i + 1) % n];
    directions_[i] = {(b.x - a.x) / lengths_[i], (b.y - a.y) / lengths_[i]};
  }
  arc_step_ = ArcAngleStep(half_width_, scale_);
  // A corner this flat is indistinguishable from its miter point: its sagitta w·(1 − cos(θ/2))
  // is below the epsilon. With cos(θ/2) = √((1 + cos θ)/2) and epsilon w/1024 that is
  // cos θ > 2·(1 − 1/(1024·s))² − 1.
  const double c = 1 - epsilon_ / (half_width_ * scale_);
  flat_dot_ = c > 0 ? 2 * c * c - 1 : std::numeric_limits<double>::infinity();

  out_ = &out;
  const std::vector<PointF>& p = points_;
  const std::vector<double>& len = lengths_;
  const std::vector<PointF>& dir = directions_;
  if (!closed) {
    first_ = true;
    Cap(p[0], dir[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) Join(p[i], dir[i - 1], dir[i], len[i - 1], len[i]);
    Cap(p[n - 1], Reversed(dir[n - 2]));
    for (std::size_t i = n - 2; i > 0; --i) {
      Join(p[i], Reversed(dir[i]), Reversed(dir[i - 1]), len[i], len[i - 1]);
    }
    out.ClosePolygon();
    return;
  }
  first_ = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t prev = (i + n - 1) % n;
    Join(p[i], dir[prev], dir[i], len[prev], len[i]);
  }
  out.ClosePolygon();
  first_ = true;
  for (std::size_t k = n; k > 0; --k) {
    const std::size_t i = k % n, prev = (i + n - 1) % n;
    Join(p[i], Reversed(dir[i]), Reversed(dir[prev]), len[i], len[prev]);
  }
  out.ClosePolygon();
}

}  // namespace raster::internal
