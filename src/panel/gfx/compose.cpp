#include "panel/gfx/compose.h"

#include <emmintrin.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace panel::gfx {
namespace {

struct PixmanImage {
  pixman_image_t* image;
  ~PixmanImage() { pixman_image_unref(image); }
};

// pixman's a8b8g8r8 is one little-endian word per pixel: the bytes R, G, B, A in memory. It takes
// the bits as mutable even where it only reads them.
PixmanImage Wrap(pixels::ConstRgbaView img) {
  const pixels::Rect r = img.Bounds();
  auto* first = const_cast<std::uint8_t*>(img.At(r.min.x, r.min.y));
  if (reinterpret_cast<std::uintptr_t>(first) % 4 != 0 || img.Stride() % 4 != 0) {
    throw std::invalid_argument("gfx: composited pixels need rows of whole 32-bit words");
  }
  return {pixman_image_create_bits(PIXMAN_a8b8g8r8, r.Width(), r.Height(),
                                   reinterpret_cast<std::uint32_t*>(first), img.Stride())};
}

// x·y/255 rounded to nearest, exactly.
unsigned Mul255(unsigned x, unsigned y) {
  const unsigned t = x * y + 0x80;
  return (t + (t >> 8)) >> 8;
}

std::uint8_t ToByte(double v) {
  return std::uint8_t(v + 0.5);
}

// Stores a premultiplied resampled pixel, clamped so that no colour exceeds its alpha.
void Put(std::uint8_t* px, double r, double g, double b, double a, Op op) {
  a = std::clamp(a, 0.0, 255.0);
  const std::uint8_t s[4] = {ToByte(std::clamp(r, 0.0, a)), ToByte(std::clamp(g, 0.0, a)),
                             ToByte(std::clamp(b, 0.0, a)), ToByte(a)};
  if (op == Op::kSrc) {
    for (int c = 0; c < 4; ++c) px[c] = s[c];
    return;
  }
  const int keep = 255 - s[3];
  for (int c = 0; c < 4; ++c) px[c] = std::uint8_t(s[c] + (px[c] * keep + 127) / 255);
}

// A pixel's four channels as the double pairs (R, G) and (B, A). Each lane does what the scalar
// sum of its channel would, operation for operation, so the sums are the same to the bit.
struct Channels {
  __m128d rg = _mm_setzero_pd();
  __m128d ba = _mm_setzero_pd();
};

Channels Load(const std::uint8_t* p) {
  std::int32_t word;
  std::memcpy(&word, p, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
  return {_mm_cvtepi32_pd(wide), _mm_cvtepi32_pd(_mm_srli_si128(wide, 8))};
}

Channels Load(const float* p) {
  const __m128 f = _mm_loadu_ps(p);
  return {_mm_cvtps_pd(f), _mm_cvtps_pd(_mm_movehl_ps(f, f))};
}

// sum += w·p, channel by channel.
void Add(Channels& sum, double w, const Channels& p) {
  const __m128d k = _mm_set1_pd(w);
  sum.rg = _mm_add_pd(sum.rg, _mm_mul_pd(k, p.rg));
  sum.ba = _mm_add_pd(sum.ba, _mm_mul_pd(k, p.ba));
}

void Store(float* out, const Channels& c) {
  _mm_storeu_ps(out, _mm_movelh_ps(_mm_cvtpd_ps(c.rg), _mm_cvtpd_ps(c.ba)));
}

// Put of the channels in the lanes: the same clamps, roundings and over arithmetic, whose bytes
// are the same (a clamp of -0 may keep its sign here and not there; both store 0).
void Put(std::uint8_t* px, const Channels& c, Op op) {
  const __m128d zero = _mm_setzero_pd(), half = _mm_set1_pd(0.5);
  const __m128d ba = _mm_min_pd(_mm_max_pd(c.ba, zero), _mm_set1_pd(255));  // alpha clamped
  const __m128d alpha = _mm_unpackhi_pd(ba, ba);
  const __m128d rg = _mm_min_pd(_mm_max_pd(c.rg, zero), alpha);
  const __m128d b = _mm_min_pd(ba, alpha);  // blue below alpha, alpha itself unchanged
  const __m128i rg_bytes = _mm_cvttpd_epi32(_mm_add_pd(rg, half));
  const __m128i ba_bytes = _mm_cvttpd_epi32(_mm_add_pd(b, half));
  __m128i s = _mm_unpacklo_epi64(rg_bytes, ba_bytes);  // R, G, B, A as 32-bit lanes
  s = _mm_packs_epi32(s, s);                           // as 16-bit lanes
  if (op == Op::kOver) {
    std::int32_t word;
    std::memcpy(&word, px, 4);
    const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), _mm_setzero_si128());
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, 0xFF));
    // (under·keep + 127) / 255, exactly, for sums up to 255·255 + 127.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(under, keep), _mm_set1_epi16(127));
    const __m128i q =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
    s = _mm_add_epi16(s, q);
  }
  const std::int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(s, s));
  std::memcpy(px, &out, 4);
}

void Put(std::uint8_t* px, const Channels& c, double scale, Op op) {
  const __m128d k = _mm_set1_pd(scale);
  Put(px, Channels{_mm_mul_pd(c.rg, k), _mm_mul_pd(c.ba, k)}, op);
}

// A scale of 1 has the taps 0, 0, 1, 0 everywhere: each pixel is its source pixel, stored as the
// resampler stores it (no colour above its alpha).
void CopyAsResampled(pixels::RgbaView dst, pixels::Rect out, pixels::ConstRgbaView src,
                     pixels::Point from, Op op) {
  // Each byte at most its pixel's alpha byte, four pixels at a time.
  const __m128i alpha_byte = _mm_set1_epi32(0xFF);
  const __m128i alpha_lane = _mm_set1_epi32(int(0xFF000000u));
  const auto limit = [&](__m128i p) {
    const __m128i a = _mm_and_si128(_mm_srli_epi32(p, 24), alpha_byte);
    const __m128i caps = _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 8)),
                                      _mm_or_si128(_mm_slli_epi32(a, 16), alpha_lane));
    return _mm_min_epu8(p, caps);
  };
  for (int y = out.min.y; y < out.max.y; ++y) {
    const std::uint8_t* s = src.At(from.x, from.y + (y - out.min.y));
    std::uint8_t* d = dst.At(out.min.x, y);
    int x = 0;
    if (op == Op::kSrc) {
      for (; x + 4 <= out.Width(); x += 4, s += 16, d += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), limit(p));
      }
    }
    for (; x < out.Width(); ++x, s += 4, d += 4) Put(d, s[0], s[1], s[2], s[3], op);
  }
}

// int(std::floor(v)) and int(std::ceil(v)) for v well inside int's range, without the library.
int Floor(double v) {
  const int i = int(v);
  return v < i ? i - 1 : i;
}
int Ceil(double v) {
  const int i = int(v);
  return v > i ? i + 1 : i;
}

// Weights of the source samples that make one destination sample along one axis.
struct Taps {
  int first = 0;
  std::vector<double> weights;
};

// Catmull-Rom taps per destination sample, the kernel stretched by the reduction factor when
// shrinking so that every source sample contributes; weights are normalised over the taps that
// fall inside the source.
std::vector<Taps> Distribute(int source_length, int destination_length) {
  const double scale = double(source_length) / double(destination_length);
  double half_width = 2, arg_scale = 1;
  if (scale > 1) {
    half_width *= scale;
    arg_scale = 1 / scale;
  }
  std::vector<Taps> out;
  out.resize(std::size_t(destination_length));
  for (int d = 0; d < destination_length; ++d) {
    const double centre = (d + 0.5) * scale - 0.5;
    const int i = std::max(0, int(std::floor(centre - half_width)));
    const int j = std::max(i, std::min(source_length, int(std::ceil(centre + half_width))));
    Taps& t = out[std::size_t(d)];
    t.first = i;
    double total = 0;
    for (int k = i; k < j; ++k) {
      const double w = CatmullRom((centre - k) * arg_scale);
      t.weights.push_back(w);
      total += w;
    }
    if (total != 0) {
      for (double& w : t.weights) w /= total;
    }
    // Taps of weight 0 at either end add nothing (a zero term changes no sum but the sign of a
    // zero, which no stored byte keeps).
    std::size_t lead = 0;
    while (lead < t.weights.size() && t.weights[lead] == 0) ++lead;
    t.weights.erase(t.weights.begin(), t.weights.begin() + std::ptrdiff_t(lead));
    t.first += int(lead);
    while (!t.weights.empty() && t.weights.back() == 0) t.weights.pop_back();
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

void Draw(pixels::RgbaView dst, pixels::Rect r, pixels::ConstRgbaView src, pixels::Point sp,
          Op op) {
  const pixels::Point shift{sp.x - r.min.x, sp.y - r.min.y};
  const pixels::Rect s = r.Intersect(dst.Bounds()).Translated(shift).Intersect(src.Bounds());
  if (s.Empty()) return;
  r = s.Translated({-shift.x, -shift.y});
  if (op == Op::kSrc) {
    // A plain copy needs no compositor images, so whole-frame copies allocate nothing.
    const std::size_t row = std::size_t(r.Width()) * 4;
    for (int y = 0; y < r.Height(); ++y) {
      std::memmove(dst.At(r.min.x, r.min.y + y), src.At(s.min.x, s.min.y + y), row);
    }
    return;
  }
  PixmanImage from = Wrap(src), to = Wrap(dst);
  const pixels::Rect from_bounds = src.Bounds(), to_bounds = dst.Bounds();
  pixman_image_composite32(PIXMAN_OP_OVER, from.image, nullptr, to.image,
                           s.min.x - from_bounds.min.x, s.min.y - from_bounds.min.y, 0, 0,
                           r.min.x - to_bounds.min.x, r.min.y - to_bounds.min.y, r.Width(),
                           r.Height());
}

void DrawMask(pixels::RgbaView dst, Color c, const Mask& mask) {
  const pixels::Rect m{mask.origin, {mask.origin.x + mask.width, mask.origin.y + mask.height}};
  const pixels::Rect r = m.Intersect(dst.Bounds());
  if (r.Empty() || c.a == 0) return;
  // Composited here rather than through pixman so that no image is made per glyph; the
  // arithmetic is pixman's own for a solid source through an a8 mask, bit for bit.
  const unsigned colour[4] = {c.r, c.g, c.b, c.a};
  for (int y = r.min.y; y < r.max.y; ++y) {
    const std::uint8_t* coverage = mask.pix + std::ptrdiff_t(y - m.min.y) * mask.pitch;
    std::uint8_t* px = dst.At(r.min.x, y);
    for (int x = r.min.x; x < r.max.x; ++x, px += 4) {
      const unsigned k = coverage[x - m.min.x];
      if (k == 0) continue;
      const unsigned keep = 255 - Mul255(colour[3], k);
      for (int ch = 0; ch < 4; ++ch) {
        px[ch] = std::uint8_t(std::min(255u, Mul255(colour[ch], k) + Mul255(px[ch], keep)));
      }
    }
  }
}

void ScaleCatmullRom(pixels::RgbaView dst, pixels::Rect dr, pixels::ConstRgbaView src,
                     pixels::Rect sr, Op op) {
  sr = sr.Intersect(src.Bounds());
  const pixels::Rect out = dr.Intersect(dst.Bounds());
  if (sr.Empty() || out.Empty()) return;
  if (sr.Width() == dr.Width() && sr.Height() == dr.Height()) {
    CopyAsResampled(dst, out, src,
                    {sr.min.x + out.min.x - dr.min.x, sr.min.y + out.min.y - dr.min.y}, op);
    return;
  }
  const std::vector<Taps> xs = Distribute(sr.Width(), dr.Width());
  const std::vector<Taps> ys = Distribute(sr.Height(), dr.Height());

  // Horizontal pass over the source rows that the clipped destination rows reach.
  const Taps& top_row = ys[std::size_t(out.min.y - dr.min.y)];
  const Taps& bottom_row = ys[std::size_t(out.max.y - 1 - dr.min.y)];
  const int row_first = top_row.first;
  const int row_end = bottom_row.first + int(bottom_row.weights.size());
  const int columns = out.Width();
  std::vector<float> across(std::size_t(std::max(0, row_end - row_first)) * columns * 4);
  // Each source pixel of a row is read by several taps: converted once per row.
  const Taps& left = xs[std::size_t(out.min.x - dr.min.x)];
  const Taps& right = xs[std::size_t(out.max.x - 1 - dr.min.x)];
  const int column_first = left.first;
  std::vector<Channels> row_values(
      std::size_t(std::max(0, right.first + int(right.weights.size()) - column_first)));
  for (int sy = row_first; sy < row_end; ++sy) {
    const std::uint8_t* row = src.At(sr.min.x + column_first, sr.min.y + sy);
    for (std::size_t i = 0; i < row_values.size(); ++i) row_values[i] = Load(row + 4 * i);
    float* acc = &across[std::size_t(sy - row_first) * columns * 4];
    for (int c = 0; c < columns; ++c) {
      const Taps& t = xs[std::size_t(out.min.x - dr.min.x + c)];
      Channels v;
      const Channels* p = &row_values[std::size_t(t.first - column_first)];
      for (const double w : t.weights) Add(v, w, *p++);
      Store(acc + c * 4, v);
    }
  }
  for (int y = out.min.y; y < out.max.y; ++y) {
    const Taps& t = ys[std::size_t(y - dr.min.y)];
    const float* first = &across[std::size_t(t.first - row_first) * columns * 4];
    for (int c = 0; c < columns; ++c) {
      Channels v;
      const float* p = first + c * 4;
      for (const double w : t.weights) Add(v, w, Load(p)), p += std::size_t(columns) * 4;
      Put(dst.At(out.min.x + c, y), v, op);
    }
  }
}

void TransformCatmullRom(pixels::RgbaView dst, pixels::Rect clip, const Affine& m,
                         pixels::ConstRgbaView src, pixels::Rect sr, Op op) {
  CatmullRomTransform(m, src, sr).Draw(dst, clip, op);
}

CatmullRomTransform::CatmullRomTransform(const Affine& m, pixels::ConstRgbaView src,
                                         pixels::Rect sr)
    : src_(src), sr_(sr.Intersect(src.Bounds())), m_(m) {
  const double det = m[0] * m[4] - m[1] * m[3];
  if (sr_.Empty() || det == 0 || !std::isfinite(det)) return;
  drawable_ = true;
  d2s_ = {m[4] / det,  -m[1] / det, (m[1] * m[5] - m[4] * m[2]) / det,
          -m[3] / det, m[0] / det,  (m[3] * m[2] - m[0] * m[5]) / det};
  // Shrinking widens the kernel by the larger of each source axis's steps per destination pixel.
  const double x_scale = std::max(std::fabs(d2s_[0]), std::fabs(d2s_[1]));
  const double y_scale = std::max(std::fabs(d2s_[3]), std::fabs(d2s_[4]));
  x_half_ = 2 * std::max(1.0, x_scale), x_arg_ = 1 / std::max(1.0, x_scale);
  y_half_ = 2 * std::max(1.0, y_scale), y_arg_ = 1 / std::max(1.0, y_scale);
  // The clear pixels around a row's run add nothing (a zero term changes no sum but the sign of a
  // zero, which no stored byte keeps), so the taps skip them.
  first_seen_.resize(std::size_t(sr_.Height()));
  past_seen_.resize(std::size_t(sr_.Height()));
  for (int j = sr_.min.y; j < sr_.max.y; ++j) {
    const auto clear = [&](int i) {
      std::uint32_t word;
      std::memcpy(&word, src_.At(i, j), 4);
      return word == 0;
    };
    int a = sr_.min.x, b = sr_.max.x;
    while (a < b && clear(a)) ++a;
    while (b > a && clear(b - 1)) --b;
    first_seen_[std::size_t(j - sr_.min.y)] = a;
    past_seen_[std::size_t(j - sr_.min.y)] = b;
  }
}

void CatmullRomTransform::Draw(pixels::RgbaView dst, pixels::Rect clip, Op op) {
  if (!drawable_) return;
  const Affine& m = m_;
  const pixels::Rect sr = sr_;
  // The destination pixels that the source's corners can reach.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    const double sx = corner & 1 ? sr.max.x : sr.min.x, sy = corner & 2 ? sr.max.y : sr.min.y;
    const double dx = m[0] * sx + m[1] * sy + m[2], dy = m[3] * sx + m[4] * sy + m[5];
    x0 = std::min(x0, dx), x1 = std::max(x1, dx), y0 = std::min(y0, dy), y1 = std::max(y1, dy);
  }
  const pixels::Rect reach{
      {int(std::max(std::floor(x0), -1e9)), int(std::max(std::floor(y0), -1e9))},
      {int(std::min(std::ceil(x1), 1e9)), int(std::min(std::ceil(y1), 1e9))}};
  const pixels::Rect out = reach.Intersect(clip).Intersect(dst.Bounds());
  if (out.Empty()) return;

  const Affine& d2s = d2s_;
  // A pixel's taps lie within the kernel's reach of its centre.
  xw_.resize(std::size_t(2 * std::ceil(x_half_) + 2));
  yw_.resize(std::size_t(2 * std::ceil(y_half_) + 2));
  double* xw = xw_.data();
  double* yw = yw_.data();
  for (int y = out.min.y; y < out.max.y; ++y) {
    for (int x = out.min.x; x < out.max.x; ++x) {
      const double dx = x + 0.5, dy = y + 0.5;
      double sx = d2s[0] * dx + d2s[1] * dy + d2s[2];
      double sy = d2s[3] * dx + d2s[4] * dy + d2s[5];
      if (!(sx >= sr.min.x && sx < sr.max.x && sy >= sr.min.y && sy < sr.max.y)) continue;
      sx -= 0.5, sy -= 0.5;
      int ix = std::max(sr.min.x, Floor(sx - x_half_));
      int jx = std::min(sr.max.x, Ceil(sx + x_half_));
      int iy = std::max(sr.min.y, Floor(sy - y_half_));
      int jy = std::min(sr.max.y, Ceil(sy + y_half_));
      double x_total = 0, y_total = 0;
      for (int k = ix; k < jx; ++k) x_total += xw[k - ix] = CatmullRom((sx - k) * x_arg_);
      for (int k = iy; k < jy; ++k) y_total += yw[k - iy] = CatmullRom((sy - k) * y_arg_);
      if (x_total == 0 || y_total == 0) continue;
      // The outermost taps often lie on the kernel's zeros: they add nothing (the sums stay +0
      // before the first term; after the last, only a zero's sign could change).
      const double* xs = xw;
      const double* ys = yw;
      while (ix < jx && *xs == 0) ++ix, ++xs;
      while (jx > ix && xs[jx - 1 - ix] == 0) --jx;
      while (iy < jy && *ys == 0) ++iy, ++ys;
      while (jy > iy && ys[jy - 1 - iy] == 0) --jy;
      Channels v;
      for (int ky = iy; ky < jy; ++ky) {
        const int a = std::max(ix, first_seen_[std::size_t(ky - sr.min.y)]);
        const int b = std::min(jx, past_seen_[std::size_t(ky - sr.min.y)]);
        if (a >= b) continue;
        const std::uint8_t* p = src_.At(a, ky);
        Channels row_v;
        for (int kx = a; kx < b; ++kx, p += 4) Add(row_v, xs[kx - ix], Load(p));
        Add(v, ys[ky - iy], row_v);
      }
      Put(dst.At(x, y), v, 1 / (x_total * y_total), op);
    }
  }
}

}  // namespace panel::gfx
