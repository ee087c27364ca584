// Model keys: ivory push keys. Off stands proud with its lower side showing; on is pressed
// into the channel and lit amber from behind.
#include <cmath>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

Picture paintKey(bool on) {
  const Frame f{264, 147, 264 / 64.0, 147 / 42.0};
  // The face; when pressed it sinks, so more of the dark channel shows above it.
  const double top = on ? 2.2 : 0.6, bottom = on ? 41.2 : 38.2;
  const Mask outline = fill(f, {roundedRect(0.4, 0.4, 63.2, 41.2, 5)});
  const Mask face = fill(f, {roundedRect(1.2, top, 61.6, bottom - top, 4.4)});
  const float unit = float(f.sx + f.sy) / 2;
  Mask height = blurred(face, 1.3f * unit);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      float h = height.at(x, y);
      height.at(x, y) = h * h * (3 - 2 * h) * 3.2f * unit;
    }
  // The face is slightly concave so the finger sits in it: a gentle dish across.
  Picture p(f.width, f.height);
  const Color ivory = on ? rgb(255, 214, 128) : rgb(240, 228, 198);
  const Color shade = on ? rgb(214, 128, 40) : rgb(156, 136, 100);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float cover = outline.at(x, y);
      if (cover <= 0) continue;
      const float u = float(f.x(x)), v = float(f.y(y));
      // Behind the face: the key's lower side (off) or the dark channel (on).
      Color back = on ? mix(rgb(40, 22, 10), rgb(120, 60, 16), smoothstep(0.0f, 3.0f, v))
                      : mix(rgb(150, 132, 100), rgb(84, 70, 50), smoothstep(36.0f, 41.5f, v));
      const float fc = face.at(x, y);
      Color c = back;
      if (fc > 0) {
        Vec n = normalOf(height, x, y, 1.0f);
        const float dish = (u - 32) / 32;
        n = normalized(n + Vec{-0.06f * dish, 0, 0});
        Color body = mix(shade, ivory, clamp01(0.15f + 0.95f * diffuse(n)));
        // Moulded plastic has a faint mottle.
        body = body * (1 + 0.035f * (fbm(u * 0.9f, v * 0.9f, 3, on ? 51 : 52) - 0.5f));
        if (on) {
          // Light from behind the key: brightest in the middle, fading to the rim.
          const float glow =
              std::exp(-std::pow((u - 32) / 26, 2.0f) - std::pow((v - 22) / 15, 2.0f));
          body = body + rgb(60, 40, 10) * glow;
        } else {
          // The top is a little whiter, the lower half a little yellowed.
          body = body * (1.04f - 0.08f * smoothstep(4.0f, 36.0f, v));
        }
        body = body + grey(0.30f * specular(n, 30));
        // A broad gloss band across the upper face.
        body = body + grey((on ? 0.05f : 0.08f) * smoothstep(3.0f, 6.0f, v) *
                           (1 - smoothstep(8.0f, 14.0f, v)));
        c = mix(back, body, fc);
      }
      p.set(x, y, c, cover);
    }
  return p;
}

}  // namespace artwork
