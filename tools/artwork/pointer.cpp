// The cream pointer cap: a moulded chicken-head with a raised spine, a domed hub and an
// inlaid line from the hub to the tip.
#include <cmath>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

namespace {

constexpr double kHeight = amphead::kPointerHeight, kWidth = kHeight * 112 / 282;
constexpr double kPivotX = kWidth / 2, kPivotY = amphead::kPointerPivot * kHeight;
constexpr double kBack = 16.2, kBackRadius = 10.2, kTip = 37.2, kTipRadius = 3.0, kHub = 8.5;

}  // namespace

Picture PaintPointer() {
  const Frame f{112, 282, 112 / kWidth, 282 / kHeight};
  Outline points = Circle(kPivotX, kPivotY + kBack, kBackRadius);
  for (PointF q : Circle(kPivotX, kPivotY - kTip, kTipRadius)) points.push_back(q);
  const Outline hull = ConvexHull(points);
  const Mask cap = Fill(f, {hull});
  const Mask line = Stroke(f, {{{kPivotX, kPivotY - 13}, {kPivotX, kPivotY - kTip + 2.4}}}, 1.3);
  const Mask line_shade =
      Stroke(f, {{{kPivotX, kPivotY - 12.6}, {kPivotX, kPivotY - kTip + 2.8}}}, 2.3);

  // Rounded moulding from the outline, a spine along the axis and a dome on the hub.
  const float px = float(f.sx);
  Mask height = Blurred(cap, 1.4f * px);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float u = float(f.X(x) - kPivotX), v = float(f.Y(y) - kPivotY);
      const float along = -v;
      const float g = std::clamp((along + float(kBack)) / float(kBack + kTip), 0.0f, 1.0f);
      const float half = float(kBackRadius) + (float(kTipRadius) - float(kBackRadius)) * g;
      const float q = std::min(1.0f, std::fabs(u) / half);
      const float spine = std::sqrt(1 - q * q);
      const float r = std::hypot(u, v);
      const float dome = std::max(0.0f, 1 - (r / float(kHub)) * (r / float(kHub)));
      float h = height.at(x, y);
      h = h * h * (3 - 2 * h);
      height.at(x, y) =
          cap.at(x, y) * (2.0f * h + 0.45f * half * spine * h + 1.6f * dome * dome) * px;
    }
  height = Blurred(height, 0.6f * px);

  Picture p(f.width, f.height);
  const Color cream = Rgb(242, 228, 192);
  const Color deep = Rgb(150, 118, 74);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float cover = cap.at(x, y);
      if (cover <= 0) continue;
      const Vec n = NormalOf(height, x, y, 1.0f);
      const float grain = Fbm(float(f.X(x)) * 1.6f, float(f.Y(y)) * 1.6f, 3, 31) - 0.5f;
      Color c = Mix(deep, cream, Clamp01(0.05f + 1.05f * Diffuse(n)));
      c = c * (1 + 0.05f * grain);
      // Lacquer gloss: a tight highlight and a broad sheen.
      c = c * (0.78f + 0.22f * n.z);
      c = c + Grey(0.24f * Specular(n, 70) + 0.08f * Specular(n, 10));
      // The inlaid line, with a soft groove round it.
      c = Mix(c, c * 0.82f, line_shade.at(x, y));
      c = Mix(c, Rgb(60, 24, 12), line.at(x, y));
      p.Set(x, y, c, cover);
    }
  return p;
}

}  // namespace artwork
