// Model keys: ivory push keys. Off stands proud with its lower side showing; on is pressed
// into the channel and lit amber from behind.
#include <cmath>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

Picture PaintKey(bool on) {
  const Frame f{264, 147, 264 / amphead::kKeyWidth, 147 / amphead::kKeyHeight};
  // The face; when pressed it sinks, so more of the dark channel shows above it.
  const double top = on ? 2.2 : 0.6, bottom = on ? 41.2 : 38.2;
  const Mask outline = Fill(f, {RoundedRect(0.4, 0.4, 63.2, 41.2, 5)});
  const Mask face = Fill(f, {RoundedRect(1.2, top, 61.6, bottom - top, 4.4)});
  const float unit = float(f.sx + f.sy) / 2;
  Mask height = Blurred(face, 1.3f * unit);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      float h = height.at(x, y);
      height.at(x, y) = h * h * (3 - 2 * h) * 3.2f * unit;
    }
  // The face is slightly concave so the finger sits in it: a gentle dish across.
  Picture p(f.width, f.height);
  const Color ivory = on ? Rgb(255, 214, 128) : Rgb(240, 228, 198);
  const Color shade = on ? Rgb(214, 128, 40) : Rgb(156, 136, 100);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float cover = outline.at(x, y);
      if (cover <= 0) continue;
      const float u = float(f.X(x)), v = float(f.Y(y));
      // Behind the face: the key's lower side (off) or the dark channel (on).
      Color back = on ? Mix(Rgb(40, 22, 10), Rgb(120, 60, 16), Smoothstep(0.0f, 3.0f, v))
                      : Mix(Rgb(150, 132, 100), Rgb(84, 70, 50), Smoothstep(36.0f, 41.5f, v));
      const float fc = face.at(x, y);
      Color c = back;
      if (fc > 0) {
        Vec n = NormalOf(height, x, y, 1.0f);
        const float dish = (u - 32) / 32;
        n = Normalized(n + Vec{-0.06f * dish, 0, 0});
        Color body = Mix(shade, ivory, Clamp01(0.15f + 0.95f * Diffuse(n)));
        // Moulded plastic has a faint mottle.
        body = body * (1 + 0.035f * (Fbm(u * 0.9f, v * 0.9f, 3, on ? 51 : 52) - 0.5f));
        if (on) {
          // Light from behind the key: brightest in the middle, fading to the rim.
          const float glow =
              std::exp(-std::pow((u - 32) / 26, 2.0f) - std::pow((v - 22) / 15, 2.0f));
          body = body + Rgb(60, 40, 10) * glow;
        } else {
          // The top is a little whiter, the lower half a little yellowed.
          body = body * (1.04f - 0.08f * Smoothstep(4.0f, 36.0f, v));
        }
        body = body + Grey(0.30f * Specular(n, 30));
        // A broad gloss band across the upper face.
        body = body + Grey((on ? 0.05f : 0.08f) * Smoothstep(3.0f, 6.0f, v) *
                           (1 - Smoothstep(8.0f, 14.0f, v)));
        c = Mix(back, body, fc);
      }
      p.Set(x, y, c, cover);
    }
  return p;
}

}  // namespace artwork
