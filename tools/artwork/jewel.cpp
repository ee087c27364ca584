// The jewel lamp: a knurled chrome bezel round a faceted red lens, dark when off and
// glowing from a hot core when on.
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kCentre = amphead::kJewelSize / 2, kOuter = 18.6;
constexpr float kKnurl = 16.6f, kLip = 13.7f, kLens = 12.9f, kCore = 4.6f, kMiddle = 9.0f;

// Distance to the centre measured across the flat sides of a regular polygon whose first
// side faces angle `phase`.
float PolygonRadius(float r, float a, int sides, float phase) {
  const float step = 2 * kPi / float(sides);
  // Folding the angle to within half a step of the nearest side's direction makes r * cos the
  // distance along that side's normal, so comparing it with a constant gives a straight edge. With
  // 8 sides a corner lies 22.5 degrees off, so the 4.6 core reaches out to about 4.98 there.
  const float local = std::remainder(a - phase, step);
  return r * std::cos(local);
}

struct Facet {
  Vec normal;
  int id;
};

// The lens has a flat octagonal table (id 0), a ring of 8 facets (ids 1 to 8) and a rim of 16 (ids
// 20 to 35). The middle ring ends on a 16-sided edge whose sides face the rim facets, so each of
// those starts on a straight line.
Facet FacetAt(float r, float a) {
  if (PolygonRadius(r, a, 8, 0) < kCore) return {{0, 0, 1}, 0};
  const bool middle = PolygonRadius(r, a, 16, kPi / 16) < kMiddle;
  const int sides = middle ? 8 : 16;
  const float step = 2 * kPi / float(sides);
  const float phase = middle ? 0 : step / 2;
  const int k = int(std::lround((a - phase) / step));
  const float az = phase + float(k) * step;
  const float tilt = middle ? 0.5f : 0.95f;
  // The double modulo joins the facet that atan2 splits at plus and minus pi: in the middle ring k
  // is 4 on one side and -4 on the other, and both give id 5.
  return {{std::cos(az) * std::sin(tilt), std::sin(az) * std::sin(tilt), std::cos(tilt)},
          (middle ? 1 : 20) + ((k % sides) + sides) % sides};
}

Color Lens(float r, float a, bool on) {
  const Facet facet = FacetAt(r, a);
  const Vec n = facet.normal;
  // Hashing the facet id rather than the position gives a whole facet one brightness, which is
  // what makes its edges visible.
  const float refract = 0.7f + 0.6f * Hash01(facet.id, 3, on ? 91 : 92);
  const float facing = 0.5f + 0.5f * Dot(n, Normalized({0.3f, 0.45f, 0.85f}));
  Color body;
  if (on) {
    const Color hot = Rgb(255, 238, 176), red = Rgb(255, 58, 22), deep = Rgb(160, 12, 4);
    body = Mix(hot, red, Smoothstep(0.5f, 8.0f, r));
    body = Mix(body, deep, Smoothstep(9.0f, kLens, r));
    body = body * (0.72f + 0.42f * refract * facing);
  } else {
    body = Mix(Rgb(96, 10, 6), Rgb(34, 3, 2), Smoothstep(2.0f, kLens, r));
    body = body * (0.55f + 0.7f * refract * facing);
  }
  const float fresnel = 0.06f + 0.5f * std::pow(1 - n.z, 3.0f);
  Color c = body + Chrome(n) * fresnel * (on ? 0.5f : 1.0f);
  c = c + Grey((on ? 0.6f : 0.9f) * Specular(n, 90));
  return c;
}

}  // namespace

Picture PaintJewel(bool on) {
  const int height = on ? 162 : 163;
  const Frame f{160, height, 160 / amphead::kJewelSize, height / amphead::kJewelSize};
  const Mask body = Fill(f, {Circle(kCentre, kCentre, kOuter)});
  Picture p(f.width, f.height);
  constexpr int kSamples = 4;
  for (int py = 0; py < f.height; ++py)
    for (int px = 0; px < f.width; ++px) {
      const float cover = body.at(px, py);
      if (cover <= 0) continue;
      Color sum;
      // The facets meet in hard edges: average a few samples per pixel.
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const float u = float((px + (i + 0.5) / kSamples) / f.sx - kCentre);
          const float v = float((py + (j + 0.5) / kSamples) / f.sy - kCentre);
          const float r = std::hypot(u, v), a = std::atan2(v, u);
          // At the exact centre there is no direction, so (1, 0) stands in and the division by
          // zero is avoided.
          const float ca = r > 0 ? u / r : 1, sa = r > 0 ? v / r : 0;
          Color c;
          if (r < kLens) {
            c = Lens(r, a, on);
          } else if (r < kLip) {
            c = on ? Rgb(90, 10, 4) : Rgb(14, 6, 4);  // the dark seat of the lens
          } else if (r < kKnurl) {
            // Polished lip sloping down into the lens.
            const float s = (r - (kLip + kKnurl) / 2) / (kKnurl - kLip) * 2;
            // s runs from -1 at kLip to 1 at kKnurl, so the lip leans towards the lens at its
            // inner edge and outwards at its outer edge.
            const float tilt = 0.85f * s;
            c = Chrome(Normalized({ca * std::sin(tilt), sa * std::sin(tilt), std::cos(tilt)}));
            if (on) c = c + Rgb(150, 30, 12) * std::exp(-(r - kLip) / 1.2f);
          } else {
            // Forty whole ridges go round, so the pattern meets itself where the angle wraps. The
            // ridge term tips the normal along the tangent (-sa, ca), and the cosine below halves
            // the brightness in the grooves at whole phases.
            const float phase = a * 40 / (2 * kPi);
            const float ridge = std::sin(2 * kPi * phase);
            const float tilt = 0.6f;
            c = Chrome(Normalized({ca * std::sin(tilt) - sa * 0.7f * ridge,
                                   sa * std::sin(tilt) + ca * 0.7f * ridge, std::cos(tilt)}));
            c = c * (1 - 0.5f * std::pow(0.5f + 0.5f * std::cos(2 * kPi * phase), 6.0f));
            c = c * (1 - 0.55f * Smoothstep(float(kOuter) - 0.8f, float(kOuter), r));
          }
          sum = sum + c;
        }
      // Samples beyond kOuter still take the bezel's colour, so edge pixels don't average in
      // black; the outline itself is carried by cover as alpha.
      p.Set(px, py, sum * (1.0f / (kSamples * kSamples)), cover);
    }
  return p;
}

}  // namespace artwork
