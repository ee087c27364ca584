#include "panel/gfx/compose.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace panel::gfx {
namespace {

struct PixmanImage {
  pixman_image_t* image;
  ~PixmanImage() { pixman_image_unref(image); }
};

// pixman's a8b8g8r8 is one little-endian word per pixel: the bytes R, G, B, A in memory.
PixmanImage wrap(const RGBA& img) {
  return {pixman_image_create_bits(PIXMAN_a8b8g8r8, img.Rect.Dx(), img.Rect.Dy(),
                                   reinterpret_cast<std::uint32_t*>(img.Pix), img.Stride)};
}

// x·y/255 rounded to nearest, exactly.
unsigned mul255(unsigned x, unsigned y) {
  const unsigned t = x * y + 0x80;
  return (t + (t >> 8)) >> 8;
}

std::uint8_t toByte(double v) {
  return std::uint8_t(v + 0.5);
}

// Stores a premultiplied resampled pixel, clamped so that no colour exceeds its alpha.
void put(std::uint8_t* px, double r, double g, double b, double a, Op op) {
  a = std::clamp(a, 0.0, 255.0);
  const std::uint8_t s[4] = {toByte(std::clamp(r, 0.0, a)), toByte(std::clamp(g, 0.0, a)),
                             toByte(std::clamp(b, 0.0, a)), toByte(a)};
  if (op == Op::Src) {
    for (int c = 0; c < 4; ++c) px[c] = s[c];
    return;
  }
  const int keep = 255 - s[3];
  for (int c = 0; c < 4; ++c) px[c] = std::uint8_t(s[c] + (px[c] * keep + 127) / 255);
}

// Weights of the source samples that make one destination sample along one axis.
struct Taps {
  int first = 0;
  std::vector<double> weights;
};

// Catmull-Rom taps per destination sample, the kernel stretched by the reduction factor when
// shrinking so that every source sample contributes; weights are normalised over the taps that
// fall inside the source.
std::vector<Taps> distribute(int sourceLength, int destinationLength) {
  const double scale = double(sourceLength) / double(destinationLength);
  double halfWidth = 2, argScale = 1;
  if (scale > 1) {
    halfWidth *= scale;
    argScale = 1 / scale;
  }
  std::vector<Taps> out;
  out.resize(std::size_t(destinationLength));
  for (int d = 0; d < destinationLength; ++d) {
    const double centre = (d + 0.5) * scale - 0.5;
    const int i = std::max(0, int(std::floor(centre - halfWidth)));
    const int j = std::max(i, std::min(sourceLength, int(std::ceil(centre + halfWidth))));
    Taps& t = out[std::size_t(d)];
    t.first = i;
    double total = 0;
    for (int k = i; k < j; ++k) {
      const double w = CatmullRom((centre - k) * argScale);
      t.weights.push_back(w);
      total += w;
    }
    if (total != 0) {
      for (double& w : t.weights) w /= total;
    }
  }
  return out;
}

}  // namespace

double CatmullRom(double x) {
  x = std::fabs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

void Draw(RGBA& dst, Rectangle r, const RGBA& src, Point sp, Op op) {
  const Point shift{sp.X - r.Min.X, sp.Y - r.Min.Y};
  const Rectangle s = r.Intersect(dst.Rect).Add(shift).Intersect(src.Rect);
  if (s.Empty()) return;
  r = s.Add({-shift.X, -shift.Y});
  if (op == Op::Src) {
    // A plain copy needs no compositor images, so whole-frame copies allocate nothing.
    const std::size_t row = std::size_t(r.Dx()) * 4;
    for (int y = 0; y < r.Dy(); ++y) {
      std::memmove(dst.At(r.Min.X, r.Min.Y + y), src.At(s.Min.X, s.Min.Y + y), row);
    }
    return;
  }
  PixmanImage from = wrap(src), to = wrap(dst);
  pixman_image_composite32(PIXMAN_OP_OVER, from.image, nullptr, to.image, s.Min.X - src.Rect.Min.X,
                           s.Min.Y - src.Rect.Min.Y, 0, 0, r.Min.X - dst.Rect.Min.X,
                           r.Min.Y - dst.Rect.Min.Y, r.Dx(), r.Dy());
}

void DrawMask(RGBA& dst, Color c, const Mask& mask) {
  const Rectangle m{mask.Origin, {mask.Origin.X + mask.Width, mask.Origin.Y + mask.Height}};
  const Rectangle r = m.Intersect(dst.Rect);
  if (r.Empty() || c.a == 0) return;
  // Composited here rather than through pixman so that no image is made per glyph; the
  // arithmetic is pixman's own for a solid source through an a8 mask, bit for bit.
  const unsigned colour[4] = {c.r, c.g, c.b, c.a};
  for (int y = r.Min.Y; y < r.Max.Y; ++y) {
    const std::uint8_t* coverage = mask.Pix + std::ptrdiff_t(y - m.Min.Y) * mask.Pitch;
    std::uint8_t* px = dst.At(r.Min.X, y);
    for (int x = r.Min.X; x < r.Max.X; ++x, px += 4) {
      const unsigned k = coverage[x - m.Min.X];
      if (k == 0) continue;
      const unsigned keep = 255 - mul255(colour[3], k);
      for (int ch = 0; ch < 4; ++ch) {
        px[ch] = std::uint8_t(std::min(255u, mul255(colour[ch], k) + mul255(px[ch], keep)));
      }
    }
  }
}

void ScaleCatmullRom(RGBA& dst, Rectangle dr, const RGBA& src, Rectangle sr, Op op) {
  sr = sr.Intersect(src.Rect);
  const Rectangle out = dr.Intersect(dst.Rect);
  if (sr.Empty() || out.Empty()) return;
  const std::vector<Taps> xs = distribute(sr.Dx(), dr.Dx());
  const std::vector<Taps> ys = distribute(sr.Dy(), dr.Dy());

  // Horizontal pass over the source rows that the clipped destination rows reach.
  const Taps& topRow = ys[std::size_t(out.Min.Y - dr.Min.Y)];
  const Taps& bottomRow = ys[std::size_t(out.Max.Y - 1 - dr.Min.Y)];
  const int rowFirst = topRow.first;
  const int rowEnd = bottomRow.first + int(bottomRow.weights.size());
  const int columns = out.Dx();
  std::vector<float> across(std::size_t(std::max(0, rowEnd - rowFirst)) * columns * 4);
  for (int sy = rowFirst; sy < rowEnd; ++sy) {
    const std::uint8_t* row = src.At(sr.Min.X, sr.Min.Y + sy);
    float* acc = &across[std::size_t(sy - rowFirst) * columns * 4];
    for (int c = 0; c < columns; ++c) {
      const Taps& t = xs[std::size_t(out.Min.X - dr.Min.X + c)];
      double v[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint8_t* p = row + (t.first + int(k)) * 4;
        for (int ch = 0; ch < 4; ++ch) v[ch] += t.weights[k] * p[ch];
      }
      for (int ch = 0; ch < 4; ++ch) acc[c * 4 + ch] = float(v[ch]);
    }
  }
  for (int y = out.Min.Y; y < out.Max.Y; ++y) {
    const Taps& t = ys[std::size_t(y - dr.Min.Y)];
    for (int c = 0; c < columns; ++c) {
      double v[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const float* p = &across[(std::size_t(t.first + int(k) - rowFirst) * columns + c) * 4];
        for (int ch = 0; ch < 4; ++ch) v[ch] += t.weights[k] * p[ch];
      }
      put(dst.At(out.Min.X + c, y), v[0], v[1], v[2], v[3], op);
    }
  }
}

void TransformCatmullRom(RGBA& dst, Rectangle clip, const Affine& m, const RGBA& src, Rectangle sr,
                         Op op) {
  sr = sr.Intersect(src.Rect);
  const double det = m[0] * m[4] - m[1] * m[3];
  if (sr.Empty() || det == 0 || !std::isfinite(det)) return;
  // Destination to source.
  const Affine d2s{m[4] / det,  -m[1] / det, (m[1] * m[5] - m[4] * m[2]) / det,
                   -m[3] / det, m[0] / det,  (m[3] * m[2] - m[0] * m[5]) / det};

  // The destination pixels that the source's corners can reach.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    const double sx = corner & 1 ? sr.Max.X : sr.Min.X, sy = corner & 2 ? sr.Max.Y : sr.Min.Y;
    const double dx = m[0] * sx + m[1] * sy + m[2], dy = m[3] * sx + m[4] * sy + m[5];
    x0 = std::min(x0, dx), x1 = std::max(x1, dx), y0 = std::min(y0, dy), y1 = std::max(y1, dy);
  }
  const Rectangle reach{{int(std::max(std::floor(x0), -1e9)), int(std::max(std::floor(y0), -1e9))},
                        {int(std::min(std::ceil(x1), 1e9)), int(std::min(std::ceil(y1), 1e9))}};
  const Rectangle out = reach.Intersect(clip).Intersect(dst.Rect);
  if (out.Empty()) return;

  // Shrinking widens the kernel by the larger of each source axis's steps per destination pixel.
  const double xScale = std::max(std::fabs(d2s[0]), std::fabs(d2s[1]));
  const double yScale = std::max(std::fabs(d2s[3]), std::fabs(d2s[4]));
  const double xHalf = 2 * std::max(1.0, xScale), xArg = 1 / std::max(1.0, xScale);
  const double yHalf = 2 * std::max(1.0, yScale), yArg = 1 / std::max(1.0, yScale);
  std::vector<double> xw, yw;
  for (int y = out.Min.Y; y < out.Max.Y; ++y) {
    for (int x = out.Min.X; x < out.Max.X; ++x) {
      const double dx = x + 0.5, dy = y + 0.5;
      double sx = d2s[0] * dx + d2s[1] * dy + d2s[2];
      double sy = d2s[3] * dx + d2s[4] * dy + d2s[5];
      if (!(sx >= sr.Min.X && sx < sr.Max.X && sy >= sr.Min.Y && sy < sr.Max.Y)) continue;
      sx -= 0.5, sy -= 0.5;
      const int ix = std::max(sr.Min.X, int(std::floor(sx - xHalf)));
      const int jx = std::min(sr.Max.X, int(std::ceil(sx + xHalf)));
      const int iy = std::max(sr.Min.Y, int(std::floor(sy - yHalf)));
      const int jy = std::min(sr.Max.Y, int(std::ceil(sy + yHalf)));
      xw.clear(), yw.clear();
      double xTotal = 0, yTotal = 0;
      for (int k = ix; k < jx; ++k) xTotal += xw.emplace_back(CatmullRom((sx - k) * xArg));
      for (int k = iy; k < jy; ++k) yTotal += yw.emplace_back(CatmullRom((sy - k) * yArg));
      if (xTotal == 0 || yTotal == 0) continue;
      double v[4] = {0, 0, 0, 0};
      for (int ky = iy; ky < jy; ++ky) {
        const std::uint8_t* row = src.At(ix, ky);
        double rowV[4] = {0, 0, 0, 0};
        for (int kx = ix; kx < jx; ++kx) {
          const std::uint8_t* p = row + (kx - ix) * 4;
          for (int ch = 0; ch < 4; ++ch) rowV[ch] += xw[std::size_t(kx - ix)] * p[ch];
        }
        for (int ch = 0; ch < 4; ++ch) v[ch] += yw[std::size_t(ky - iy)] * rowV[ch];
      }
      const double norm = 1 / (xTotal * yTotal);
      put(dst.At(x, y), v[0] * norm, v[1] * norm, v[2] * norm, v[3] * norm, op);
    }
  }
}

}  // namespace panel::gfx
