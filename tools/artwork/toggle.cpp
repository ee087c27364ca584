// The bat switch, thrown to the right: a turned washer, a hex nut and bushing, and a chrome
// bat with a ball end that casts a soft shadow on the panel.
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The height follows the 220 by 172 pixel frame, so both axis scales are equal and circles stay
// round in pixels.
constexpr double kWidth = amphead::kToggleWidth, kHeight = kWidth * 172 / 220;
constexpr double kPivotX = 18, kPivotY = kHeight / 2;
constexpr double kWasher = 12.2, kNut = 8.6, kBushing = 5.0, kHole = 3.2;
// With y pointing down, the negative angle raises the tip: it lies about 22.9 units right of the
// pivot and 3.9 above it.
constexpr double kBatAngle = -0.17, kBatLength = 23.2, kBatBase = 4.2, kBatNeck = 2.6, kBall = 4.3;

// Zero tilt faces the viewer; a positive one leans outward along (ca, sa), a negative one towards
// the centre.
Vec RadialTilt(float ca, float sa, float tilt) {
  return Normalized({ca * std::sin(tilt), sa * std::sin(tilt), std::cos(tilt)});
}

}  // namespace

// Renders one mask per part, then composites the parts at each pixel from back to front: shadow,
// washer, nut, bushing, bat, ball. The order of the blocks is the stacking order, so moving one
// changes what hides what.
Picture PaintToggle() {
  const Frame f{220, 172, 220 / kWidth, 172 / kHeight};
  const double bx = kPivotX + kBatLength * std::cos(kBatAngle);
  const double by = kPivotY + kBatLength * std::sin(kBatAngle);
  Outline bat_points = Circle(kPivotX, kPivotY, kBatBase);
  for (PointF q : Circle(bx, by, kBatNeck)) bat_points.push_back(q);
  const Mask washer = Fill(f, {Circle(kPivotX, kPivotY, kWasher)});
  const Mask nut = Fill(f, {Regular(kPivotX, kPivotY, kNut, 6, 0)});
  const Mask bushing = Fill(f, {Circle(kPivotX, kPivotY, kBushing)});
  const Mask bat = Fill(f, {ConvexHull(bat_points)});
  const Mask ball = Fill(f, {Circle(bx, by, kBall)});
  // Pixels per logical unit, used for blur and offset on both axes since the scales match.
  const float unit = float(f.sx);
  // Taking the maximum joins bat and ball into one silhouette, so their overlap casts no darker
  // shadow.
  Mask lever(f.width, f.height);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) lever.at(x, y) = std::max(bat.at(x, y), ball.at(x, y));
  // The light comes from the upper left, so the shadow moves right and further down. The offsets
  // are cut to whole pixels.
  const Mask shadow = Shifted(Blurred(lever, 1.3f * unit), int(1.6f * unit), int(3.2f * unit));

  const float dir_x = float(std::cos(kBatAngle)), dir_y = float(std::sin(kBatAngle));
  Picture p(f.width, f.height);
  for (int py = 0; py < f.height; ++py)
    for (int px = 0; px < f.width; ++px) {
      const float u = float(f.X(px) - kPivotX), v = float(f.Y(py) - kPivotY);
      const float r = std::hypot(u, v), a = std::atan2(v, u);
      // The exact centre has no direction, so it falls back to +x instead of dividing by zero.
      const float ca = r > 0 ? u / r : 1, sa = r > 0 ? v / r : 0;
      // Set() replaces colour and alpha, so it has to come before the Over() calls. Where no part
      // covers the pixel, this shadow of at most half opacity is all that remains.
      p.Set(px, py, Rgb(20, 10, 4), 0.5f * shadow.at(px, py));
      if (washer.at(px, py) > 0) {
        // Turned washer: concentric rings and a bow tie of light.
        const Vec l = LightDirection();
        // The absolute cosine gives two opposite lobes, and the power narrows them: 45° off the
        // light leaves about 0.03.
        const float bow = std::pow(std::fabs(std::cos(a - std::atan2(l.y, l.x))), 10.0f);
        float w = 0.42f + 0.45f * bow + 0.07f * (Noise(r * 20, 0.5f, 13) - 0.5f);
        // Darkens the outermost unit of the washer by up to 45%, which rounds off its edge.
        w *= 1 - 0.45f * Smoothstep(float(kWasher) - 1.0f, float(kWasher), r);
        p.Over(px, py, Mix(Rgb(70, 72, 78), Rgb(236, 238, 242), Clamp01(w)), washer.at(px, py));
      }
      if (nut.at(px, py) > 0) {
        // Flat top with chamfered corners towards each of the six faces.
        const float step = kPi / 3;
        // Corners sit at multiples of 60°, so face centres lie at 30°, 90° and so on. An angle of
        // 50° rounds to the face at 30°, and 70° to the one at 90°.
        const float face = std::round((a - step / 2) / step) * step + step / 2;
        const float apothem = float(kNut) * std::cos(kPi / 6);
        const float across = r * std::cos(a - face);
        // The apothem is about 7.45, so the chamfer begins near 5.85 from the centre, measured
        // along the face direction, and is full at 6.85.
        const float chamfer = Smoothstep(apothem - 1.6f, apothem - 0.6f, across);
        const Vec n =
            Normalized({std::cos(face) * 0.75f * chamfer, std::sin(face) * 0.75f * chamfer, 1});
        Color c = Chrome(n) * (0.92f + 0.08f * Noise(u * 3, v * 0.4f, 17));
        p.Over(px, py, c, nut.at(px, py));
      }
      if (bushing.at(px, py) > 0) {
        // Threaded bushing: fine rings round a dark hole.
        Color c;
        if (r < kHole) {
          c = Rgb(18, 14, 10);
        } else {
          // Runs from -1 at the hole's edge to 1 at the outer edge, so the ring leans inward, then
          // outward, like a rounded lip.
          const float s = (r - float(kHole + kBushing) / 2) / float(kBushing - kHole) * 2;
          // One ripple per 0.55 units gives a little over three rings across the 1.8 unit wall.
          const float thread = std::sin(r * 2 * kPi / 0.55f);
          c = Chrome(RadialTilt(ca, sa, 0.8f * s + 0.25f * thread));
        }
        p.Over(px, py, c, bushing.at(px, py));
      }
      if (bat.at(px, py) > 0) {
        // A tapered rod: round across, the taper tilts it a little along.
        const float along = u * dir_x + v * dir_y;
        // Together with `along`, this rotates the offset into the bat's own axes: distance from
        // the pivot and signed distance from the centre line.
        const float side = -u * dir_y + v * dir_x;
        const float g = std::clamp(along / float(kBatLength), 0.0f, 1.0f);
        // The half width shrinks linearly from 4.2 at the pivot to 2.6 at the tip, following the
        // hull's taper; midway it is 3.4.
        const float half = float(kBatBase) + (float(kBatNeck) - float(kBatBase)) * g;
        // Stopping short of 1 keeps `lift` at 0.14 or more, so edge pixels still face the viewer
        // slightly.
        const float q = std::clamp(side / half, -0.99f, 0.99f);
        const float lift = std::sqrt(1 - q * q);
        const Vec n = Normalized({-dir_y * q + dir_x * 0.05f, dir_x * q + dir_y * 0.05f, lift});
        p.Over(px, py, Chrome(n), bat.at(px, py));
      }
      if (ball.at(px, py) > 0) {
        const float bu = float((f.X(px) - bx) / kBall), bv = float((f.Y(py) - by) / kBall);
        // Height of a unit sphere over this pixel. Partly covered edge pixels can have centres
        // just outside the ball, where the root would otherwise be taken of a negative number.
        const float z = std::sqrt(std::max(0.0f, 1 - bu * bu - bv * bv));
        p.Over(px, py, Chrome(Normalized({bu, bv, z})), ball.at(px, py));
      }
    }
  return p;
}

}  // namespace artwork
