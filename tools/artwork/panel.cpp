// The front plate: tolex round a brushed gold panel with cream piping, corner screws, an
// enamel name badge, the screen's bezel and windows, turned wells under the knobs, value
// slots, the key channel and the switch's engraved field. Everything the editor prints or
// draws itself (scales, labels, grid, values) is left off; positions follow its layout.
#include <cmath>
#include <functional>
#include <numbers>

#include "artwork.h"
#include "shapes.h"
#include "surface.h"

namespace artwork {

namespace {

// The plate is painted at twice the size of the editor's logical units.
constexpr int kPixelsPerUnit = 2;
constexpr double kScale = kPixelsPerUnit;
constexpr int kWidth = amphead::kEditorWidth * kPixelsPerUnit;
constexpr int kHeight = amphead::kEditorHeight * kPixelsPerUnit;
constexpr float kPi = std::numbers::pi_v<float>;

using amphead::kKnobY;
using amphead::kScreenTop;
// The plate leaves a 20-unit margin of tolex on all sides: 20 + 728 is 20 short of 768, and 20 +
// 472 is 20 short of 512.
constexpr double kPlateX = 20, kPlateY = 20, kPlateW = 728, kPlateH = 472;

using Shader = std::function<Color(int x, int y, Color under)>;

// Holds the one canvas that the painting steps share. Each masked step mixes over what is already
// there, so the order of calls is the order of the layers, and a shadow has to be cast before the
// shape that throws it is painted.
struct Panel {
  Frame f{kWidth, kHeight, kScale, kScale};
  Picture p{kWidth, kHeight};

  // The shader sees the colour already on the canvas, which lets one routine both cover and tint.
  // Pixels outside the mask are skipped before the shader is called.
  void Apply(const Mask& m, const Shader& shade) {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const float a = m.at(x, y);
        if (a <= 0) continue;
        const Color under = p.color(x, y);
        p.Set(x, y, Mix(under, shade(x, y, under), a));
      }
  }
  void Multiply(const Mask& m, float amount) {
    // Mask and amount work together: amount 0.45 leaves 0.55 of the colour under a full mask and
    // 0.775 under a half-covered edge pixel.
    Apply(m, [&](int, int, Color c) { return c * (1 - amount); });
  }
  void Paint(const Mask& m, Color c, float amount) {
    Apply(
        m, [&](int, int, Color) { return c; }, amount);
  }
  void Apply(const Mask& m, const Shader& shade, float amount) {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const float a = m.at(x, y) * amount;
        if (a <= 0) continue;
        const Color under = p.color(x, y);
        p.Set(x, y, Mix(under, shade(x, y, under), a));
      }
  }
  // Shadow cast by a raised shape onto what is around it.
  void DropShadow(const Mask& shape, float sigma, double dx, double dy, float amount) {
    // Taking the shape away again leaves only its surroundings darkened, so the shape's own area
    // keeps its colour. Offsets are cut to whole pixels: 2.5 units become 5 pixels, 1.8 units
    // become 3.
    const Mask s = Minus(
        Shifted(Blurred(shape, float(sigma * kScale)), int(dx * kScale), int(dy * kScale)), shape);
    Multiply(s, amount);
  }
  // Inner shadow at the top of a recess and a catch light at its lower lip.
  void Recess(const Mask& area, float sigma, double depth, float dark, float light) {
    // Inside the area, a blurred copy moved down is weak near the top edge and one moved up is
    // weak near the bottom edge. What each product lacks against the area is therefore the shadow
    // and the light. The copies move whole pixels, so a depth of 2.5 units is 5.
    const Mask b = Blurred(area, float(sigma * kScale));
    const int d = int(std::lround(depth * kScale));
    Mask top = Product(area, Shifted(b, 0, d));
    Mask low = Product(area, Shifted(b, 0, -d));
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const float a = area.at(x, y);
        top.at(x, y) = a - top.at(x, y);
        low.at(x, y) = a - low.at(x, y);
      }
    Multiply(top, dark);
    Apply(
        low, [](int, int, Color c) { return c + Grey(0.25f); }, light);
  }
  // A line cut into the metal: dark groove with a bright edge below it.
  void Engrave(const std::vector<Outline>& lines, double width, float strength) {
    // The bright copy lies 0.6 units lower and is drawn first; the groove then darkens the overlap
    // and leaves a light strip below. Each outline is copied in the loop, so the caller's lines
    // stay where they are.
    std::vector<Outline> lower;
    for (Outline o : lines) {
      for (PointF& q : o) q.y += 0.6;
      lower.push_back(o);
    }
    Apply(
        Stroke(f, lower, width), [](int, int, Color c) { return c + Grey(0.22f); },
        0.6f * strength);
    Multiply(Stroke(f, lines, width), 0.45f * strength);
  }
};

float Brushed(const Frame& f, int x, int y) {
  const float u = float(f.X(x)), v = float(f.Y(y));
  // The noise changes far faster down than across, 3.5 against 0.012 per unit in the first term,
  // which draws it out into horizontal streaks. Subtracting 0.5 lets the streaks go both lighter
  // and darker than the base tone.
  float s = 0.5f * (Noise(u * 0.012f, v * 3.5f, 1) - 0.5f) +
            0.35f * (Noise(u * 0.05f, v * 9.0f, 2) - 0.5f) +
            0.45f * (Noise(u * 0.08f, float(y), 3) - 0.5f) + 0.2f * (Hash01(x, y, 4) - 0.5f);
  return s;
}

Color Gold(const Frame& f, int x, int y) {
  const float u = float(f.X(x)), v = float(f.Y(y));
  // The brushing catches a broad band of light towards the upper left.
  const float sheen = 0.10f * std::exp(-std::pow((u - 230) / 260, 2.0f)) - 0.07f * (v / 512);
  // Without brushing, t at u = 230 falls from 0.66 at the top to 0.59 at the bottom, well inside
  // the range, so the streaks have room before the clamp flattens them.
  const float t = 0.56f + 0.22f * Brushed(f, x, y) + sheen;
  return Mix(Rgb(150, 120, 72), Rgb(238, 218, 168), Clamp01(t));
}

// Polished gold: the room reflected in a warm metal.
Color PolishedGold(Vec n) {
  const Color c = Chrome(n);
  // Only the brightness of the chrome reflection is kept; it picks a tone between dark brown and
  // pale gold. Above 0.9 some grey is added so that the strongest highlights bleach.
  const float l = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
  return Mix(Rgb(92, 62, 22), Rgb(255, 236, 178), Clamp01(l * 1.05f)) +
         Grey(0.2f * std::max(0.0f, l - 0.9f));
}

// Overwrites every pixel without reading the canvas, so it has to run before all other steps. The
// height map is completed in a first pass because the normals of the second are taken from it.
void PaintTolex(Panel& s) {
  Mask height(s.f.width, s.f.height);
  for (int y = 0; y < s.f.height; ++y)
    for (int x = 0; x < s.f.width; ++x) {
      const float u = float(s.f.X(x)), v = float(s.f.Y(y));
      // Pebbled grain: sharp-edged cells from folded noise.
      const float g = std::fabs(Fbm(u * 0.9f, v * 0.9f, 4, 21) - 0.5f);
      // The folds, where g is 0, form the crests at 1.4, and the height drops to about -0.14 where
      // g reaches 0.5. The slower noise adds a gentle unevenness over many cells.
      height.at(x, y) = (1 - g * 2.2f) * 1.4f + 0.6f * Fbm(u * 0.25f, v * 0.25f, 2, 22);
    }
  for (int y = 0; y < s.f.height; ++y)
    for (int x = 0; x < s.f.width; ++x) {
      const Vec n = NormalOf(height, x, y, 1.0f);
      const float u = float(s.f.X(x)), v = float(s.f.Y(y));
      Color c = Rgb(40, 31, 26) * (0.55f + 0.6f * Diffuse(n)) + Grey(0.05f * Specular(n, 10));
      // The cabinet's edges round away from the light.
      const float edge = std::min({u, v, amphead::kEditorWidth - u, amphead::kEditorHeight - v});
      // Brightness starts at 0.55 on the picture's border and is full 7 units in.
      c = c * (0.55f + 0.45f * Smoothstep(0.0f, 7.0f, edge));
      c = c + Grey(0.09f * (1 - Smoothstep(0.5f, 3.5f, v)));
      s.p.Set(x, y, c);
    }
}

void PaintPiping(Panel& s) {
  // Strokes are open lines, so the first point is repeated at the end to close the loop.
  const Mask pipe = Stroke(s.f, {[] {
                             Outline o = RoundedRect(11, 11, 746, 490, 11);
                             o.push_back(o.front());
                             return o;
                           }()},
                           3.0);
  s.DropShadow(pipe, 0.8f, 0.4, 1.0, 0.6f);
  // Blurring the 3-unit stroke turns its flat mask into a rounded ridge, and the normals taken
  // from that make the piping look like a cord.
  const Mask height = Blurred(pipe, 0.9f * float(kScale));
  s.Apply(pipe, [&](int x, int y, Color) {
    Vec n = NormalOf(height, x, y, 3.5f * float(kScale));
    Color c = Rgb(226, 210, 172) * (0.35f + 0.75f * Diffuse(n)) + Grey(0.35f * Specular(n, 30));
    return c * (0.97f + 0.06f * Noise(float(x) * 0.7f, float(y) * 0.7f, 23));
  });
}

void PaintPlate(Panel& s, const Mask& plate) {
  s.DropShadow(plate, 3.0f, 0, 2.5, 0.7f);
  const Mask height = Blurred(plate, 1.1f * float(kScale));
  const float flat = Diffuse({0, 0, 1});
  s.Apply(plate, [&](int x, int y, Color) {
    const Vec n = NormalOf(height, x, y, 2.5f * float(kScale));
    // Light is measured against a face pointing straight out, so the flat middle gets exactly 1
    // and keeps the plain gold. Only the blurred edge departs from it, as a bevel.
    const float light = Diffuse(n) / flat;
    return Gold(s.f, x, y) * (0.3f + 0.7f * light) + Grey(0.25f * std::max(0.0f, light - 1.05f));
  });
  // A pin stripe engraved round the edge.
  Outline stripe = RoundedRect(kPlateX + 5.5, kPlateY + 5.5, kPlateW - 11, kPlateH - 11, 4);
  stripe.push_back(stripe.front());
  s.Engrave({stripe}, 0.7, 0.8f);
}

void PaintScrew(Panel& s, double cx, double cy, double angle) {
  const double r = 5.0;
  const Mask hole = Fill(s.f, {Circle(cx, cy, r + 0.7)});
  s.Multiply(Blurred(hole, 0.6f * float(kScale)), 0.45f);
  const Mask head = Fill(s.f, {Circle(cx, cy, r)});
  s.DropShadow(head, 0.7f, 0.4, 0.9, 0.5f);
  // The slot is a rectangle turned by angle: l is half its length along (ca, sa), w half its width
  // across. With r = 5 it is 9 units long and 1.7 wide.
  const double ca = std::cos(angle), sa = std::sin(angle), l = r * 0.9, w = 0.85;
  const Outline slot = {{cx - ca * l + sa * w, cy - sa * l - ca * w},
                        {cx + ca * l + sa * w, cy + sa * l - ca * w},
                        {cx + ca * l - sa * w, cy + sa * l + ca * w},
                        {cx - ca * l - sa * w, cy - sa * l + ca * w}};
  const Mask cut = Fill(s.f, {slot});
  s.Apply(head, [&](int x, int y, Color) {
    const float u = float((s.f.X(x) - cx) / r), v = float((s.f.Y(y) - cy) / r);
    // Antialiased rim pixels can lie just outside the unit circle, so the floor of 0.05 keeps the
    // square root real and z above zero.
    const float z = std::sqrt(std::max(0.05f, 1 - u * u - v * v));
    // A low dome: flatten the sphere's normal.
    return Chrome(Normalized({u * 0.35f, v * 0.35f, z}));
  });
  s.Apply(cut, [&](int, int y, Color) {
    const float v = float(s.f.Y(y) - cy);
    // The slot goes from dark at one unit above the screw's centre to light at one unit below, as
    // if its lower wall caught the light.
    return Mix(Rgb(20, 18, 16), Rgb(70, 66, 60), Clamp01(0.5f + v / 2));
  });
}

// One stroke per letter part; the name in a geometric capital.
std::vector<Outline> NameStrokes(double x0, double top, double h) {
  std::vector<Outline> out;
  auto add = [&](std::initializer_list<PointF> pts, double dx) {
    Outline o;
    // Letters are drawn on a grid 38 high and only y is scaled by h, so another height changes the
    // proportions but not the width.
    for (PointF q : pts) o.push_back({x0 + dx + q.x, top + q.y * h / 38});
    out.push_back(o);
  };
  // x is the left edge of the current letter and moves on by that letter's width plus 10. The six
  // letters span 199 units, which is why the badge starts them 100 left of its middle at 186.
  double x = 0;
  add({{0, 0}, {26, 0}}, x);  // T
  add({{13, 0}, {13, 38}}, x);
  x += 26 + 10;
  add({{0, 38}, {15, 0}, {30, 38}}, x);  // A
  add({{6.5, 24}, {23.5, 24}}, x);
  x += 30 + 10;
  {
    Outline bowl = {{0, 38}, {0, 0}, {13, 0}};  // R
    // Sixteen steps trace the half circle round (13, 10) from (13, 0) through (23, 10) to (13,
    // 20). Stem and bowl stay one outline, so the stroke runs through their joins.
    for (int i = 0; i <= 16; ++i) {
      const double a = -kPi / 2 + kPi * i / 16;
      bowl.push_back({13 + 10 * std::cos(a), 10 + 10 * std::sin(a)});
    }
    bowl.push_back({0, 20});
    Outline o;
    for (PointF q : bowl) o.push_back({x0 + x + q.x, top + q.y * h / 38});
    out.push_back(o);
    add({{11, 20}, {24, 38}}, x);
  }
  x += 24 + 10;
  add({{0, 38}, {0, 0}, {26, 38}, {26, 0}}, x);  // N
  x += 26 + 10;
  add({{22, 0}, {0, 0}, {0, 38}, {22, 38}}, x);  // E
  add({{0, 19}, {17, 19}}, x);
  x += 22 + 10;
  add({{0, 0}, {0, 38}, {21, 38}}, x);  // L
  return out;
}

// A raised polished-gold rim between two nested shapes, lit from both of its edges.
void GoldRim(Panel& s, const Mask& outer, const Mask& inner, float outer_softness,
             float inner_softness) {
  // Each mask gives the slope of one edge. The inner one is read with a negative height, so the
  // rim falls away towards the field as well as outwards, and the sum of both tilts rounds it.
  const Mask rim = Blurred(outer, outer_softness * float(kScale));
  const Mask rim_in = Blurred(inner, inner_softness * float(kScale));
  s.Apply(Minus(outer, inner), [&](int px, int py, Color) {
    const Vec a = NormalOf(rim, px, py, 3.0f * float(kScale));
    const Vec b = NormalOf(rim_in, px, py, -3.0f * float(kScale));
    return PolishedGold(Normalized({a.x + b.x, a.y + b.y, 1}));
  });
}

void PaintBadge(Panel& s) {
  const double x = 48, y = 60, w = 276, h = 120;
  const Mask outer = Fill(s.f, {RoundedRect(x, y, w, h, 9)});
  const Mask inner = Fill(s.f, {RoundedRect(x + 3.2, y + 3.2, w - 6.4, h - 6.4, 6.5)});
  s.DropShadow(outer, 1.6f, 0.5, 1.8, 0.6f);
  // Raised gold rim.
  GoldRim(s, outer, inner, 1.0f, 0.8f);
  // Oxblood enamel field with a soft glaze.
  s.Apply(inner, [&](int px, int py, Color) {
    const float u = float(s.f.X(px)), v = float(s.f.Y(py));
    const float t = Fbm(u * 0.08f, v * 0.08f, 3, 41);
    Color c = Mix(Rgb(50, 13, 10), Rgb(66, 18, 13), t);
    // The enamel darkens from 1.1 at the badge's top to 0.75 at its bottom.
    c = c * (1.1f - 0.35f * Smoothstep(float(y), float(y + h), v));
    const float glaze = std::exp(-std::pow((u - float(x) - 70) / 90, 2.0f) -
                                 std::pow((v - float(y) - 22) / 28, 2.0f));
    return c + Grey(0.05f * glaze);
  });
  s.Recess(inner, 1.2f, 1.2, 0.5f, 0.15f);
  // The name in raised polished gold.
  const auto strokes = NameStrokes(186 - 200 / 2.0, 99, 38);
  const Mask letters = Stroke(s.f, strokes, 5.4);
  s.DropShadow(letters, 1.0f, 0.8, 1.6, 0.75f);
  const Mask relief = Blurred(letters, 1.1f * float(kScale));
  s.Apply(letters, [&](int px, int py, Color) {
    return PolishedGold(NormalOf(relief, px, py, 3.5f * float(kScale)));
  });
  // A rule with a diamond under the name.
  const double ry = 154;
  const Mask rule = Stroke(s.f, {{{78, ry}, {176, ry}}, {{196, ry}, {294, ry}}}, 1.1);
  const Mask diamond = Fill(s.f, {{{186, ry - 4.5}, {191, ry}, {186, ry + 4.5}, {181, ry}}});
  // Rule and diamond are joined by taking the larger coverage, so the shadow and the relief treat
  // them as one piece. The rule stops 5 units short of the diamond on both sides.
  Mask ornament = rule;
  for (int py = 0; py < s.f.height; ++py)
    for (int px = 0; px < s.f.width; ++px)
      ornament.at(px, py) = std::max(rule.at(px, py), diamond.at(px, py));
  s.DropShadow(ornament, 0.6f, 0.4, 0.9, 0.6f);
  const Mask orn_relief = Blurred(ornament, 0.7f * float(kScale));
  s.Apply(ornament, [&](int px, int py, Color) {
    return PolishedGold(NormalOf(orn_relief, px, py, 2.5f * float(kScale)));
  });
}

void PaintScreenBezel(Panel& s) {
  const double x = 344, y = 60, w = 370, h = 120;
  const Mask outer = Fill(s.f, {RoundedRect(x, y, w, h, 8)});
  const Mask inner = Fill(s.f, {RoundedRect(x + 2.6, y + 2.6, w - 5.2, h - 5.2, 6)});
  s.DropShadow(outer, 1.4f, 0.4, 1.5, 0.5f);
  GoldRim(s, outer, inner, 0.9f, 0.7f);
  // Cream enamel, smooth, with a faint cloud.
  s.Apply(inner, [&](int px, int py, Color) {
    const float u = float(s.f.X(px)), v = float(s.f.Y(py));
    const float t = Fbm(u * 0.05f, v * 0.05f, 3, 43) - 0.5f;
    Color c = Rgb(226, 210, 170) * (1 + 0.04f * t);
    return c * (1.03f - 0.07f * Smoothstep(float(y), float(y + h), v));
  });
  s.Recess(inner, 1.0f, 1.0, 0.35f, 0.12f);
  // The two windows: backlit glass sunk into the enamel.
  for (const auto& [wx, ww] : {std::pair{amphead::kResponseX, amphead::kResponseWidth},
                               std::pair{amphead::kWaveX, amphead::kWaveWidth}}) {
    const double wh = amphead::kScreenHeight;
    const Mask seat = Fill(s.f, {RoundedRect(wx - 2.2, kScreenTop - 2.2, ww + 4.4, wh + 4.4, 2.6)});
    // The seat is 2.2 units larger than the glass all round, so its shadow stays visible as a
    // frame once the glass is painted over the middle.
    s.Multiply(seat, 0.12f);
    s.Recess(seat, 0.8f, 0.8, 0.3f, 0.3f);
    const Mask glass = Fill(s.f, {RoundedRect(wx, kScreenTop, ww, wh, 1)});
    const double cx = wx + ww / 2, cy = amphead::kScreenMiddle;
    s.Apply(glass, [&](int px, int py, Color) {
      // u and v run from -1 to 1 across the window whatever its size, so the glow is 1 in the
      // middle and about 0.25 in the corners of both windows.
      const float u = float((s.f.X(px) - cx) / (ww / 2)), v = float((s.f.Y(py) - cy) / (wh / 2));
      const float glow = std::exp(-0.7f * (u * u + v * v));
      Color c = Mix(Rgb(222, 196, 146), Rgb(252, 240, 208), glow);
      // A faint sheet of reflection across the glass.
      const float diag = float(s.f.X(px) - wx) * 0.55f + float(s.f.Y(py) - kScreenTop);
      // Lines of equal diag slant up to the right. The reflection grows from 10 to 30, holds to 40
      // and is gone at 70.
      c = c + Grey(0.035f * Smoothstep(10.0f, 30.0f, diag) * (1 - Smoothstep(40.0f, 70.0f, diag)));
      return c;
    });
    // A light of 0 leaves out the lower catch light, and the glass gets only its shadow.
    s.Recess(glass, 2.5f, 2.0, 0.25f, 0.0f);
  }
}

void PaintKnobWell(Panel& s, double cx) {
  const double r = amphead::kKnobRadius;
  const Mask well = Fill(s.f, {Circle(cx, kKnobY, r)});
  const Vec l = LightDirection();
  const float toward = std::atan2(l.y, l.x);
  s.Apply(well, [&](int px, int py, Color c) {
    const float u = float(s.f.X(px) - cx), v = float(s.f.Y(py) - kKnobY);
    const float rr = std::hypot(u, v), a = std::atan2(v, u);
    // Turned finish: rings instead of brushing, with a faint bow tie of light.
    const float rings = Noise(rr * 6.0f, 0.5f, 61) - 0.5f;
    // The absolute cosine peaks both towards the light and directly away from it, which makes the
    // two wings. The eighth power narrows them: 45 degrees off, only 1/16 is left.
    const float bow = std::pow(std::fabs(std::cos(a - toward)), 8.0f);
    // These are the same two golds and the same 0.56 base as the plate's; change them together or
    // the wells will stand out as a different metal.
    const Color base =
        Mix(Rgb(150, 120, 72), Rgb(238, 218, 168), Clamp01(0.56f + 0.16f * rings + 0.14f * bow));
    // The remaining 15 percent lets the plate's brushing show through the rings.
    return Mix(c, base, 0.85f);
  });
  Outline edge = Circle(cx, kKnobY, r);
  edge.push_back(edge.front());
  s.Engrave({edge}, 0.6, 0.7f);
}

void PaintValueSlot(Panel& s, double cx) {
  // Centred on the value the editor prints.
  const Mask slot = Fill(s.f, {RoundedRect(cx - 41, amphead::kValueY - 9, 82, 18, 4)});
  s.Multiply(slot, 0.1f);
  s.Recess(slot, 0.9f, 0.9, 0.35f, 0.35f);
}

void PaintKeyChannel(Panel& s) {
  const Mask lip = Fill(s.f, {RoundedRect(36, 401, 476, 57, 9.5)});
  const Mask channel = Fill(s.f, {RoundedRect(38.5, 403.5, 471, 52, 7.5)});
  // A polished lip round a dark channel.
  const Mask lip_height = Blurred(lip, 0.8f * float(kScale));
  // Removing the channel leaves a lip 2.5 units wide. Its height comes from the whole outer shape,
  // so it is rounded at the outer edge only, unlike the badge's rim.
  s.Apply(Minus(lip, channel), [&](int px, int py, Color) {
    return PolishedGold(NormalOf(lip_height, px, py, 2.5f * float(kScale)));
  });
  s.Apply(channel, [&](int px, int py, Color) {
    const float v = float(s.f.Y(py));
    return Mix(Rgb(16, 10, 7), Rgb(46, 32, 22), Smoothstep(404.0f, 456.0f, v)) *
           (0.95f + 0.1f * Noise(float(px) * 0.3f, float(py) * 0.3f, 71));
  });
  s.Recess(channel, 2.0f, 2.5, 0.6f, 0.1f);
}

void PaintSwitchField(Panel& s) {
  // The field begins at x = 512, exactly where the key channel's lip ends (36 + 476), so moving
  // one means moving the other.
  const Mask field = Fill(s.f, {RoundedRect(512, 398, 224, 62, 6)});
  s.Multiply(field, 0.06f);
  Outline edge = RoundedRect(512, 398, 224, 62, 6);
  edge.push_back(edge.front());
  s.Engrave({edge}, 0.7, 0.8f);
  // The jewel sits in a drilled seat.
  const Mask seat = Fill(s.f, {Circle(amphead::kJewelX, amphead::kSwitchY, 19.6)});
  // At radius 19.6 the seat shows as a ring one unit wide round the jewel, whose bezel ends at
  // 18.6.
  s.Multiply(seat, 0.5f);
  s.Recess(seat, 0.6f, 0.6, 0.4f, 0.3f);
}

}  // namespace

// Works from the back to the front: the covering first, then the plate, then what is set into or
// onto it. The later steps tint or cover the gold, so the plate cannot be painted after them.
Picture PaintPanel() {
  Panel s;
  PaintTolex(s);
  PaintPiping(s);
  const Mask plate = Fill(s.f, {RoundedRect(kPlateX, kPlateY, kPlateW, kPlateH, 7)});
  PaintPlate(s, plate);
  PaintBadge(s);
  PaintScreenBezel(s);
  for (int i = 0; i < amphead::kKnobCount; ++i) {
    PaintKnobWell(s, amphead::KnobX(i));
    PaintValueSlot(s, amphead::KnobX(i));
  }
  PaintKeyChannel(s);
  PaintSwitchField(s);
  const PointF screws[] = {{33, 33}, {735, 33}, {33, 479}, {735, 479}};
  // The slots turn by 1.1 radians from screw to screw, so no two of them line up.
  for (int i = 0; i < 4; ++i) PaintScrew(s, screws[i].x, screws[i].y, 0.4 + 1.1 * i);
  // The picture is a member of a local and would be copied by a plain return; the move hands over
  // its pixels.
  return std::move(s.p);
}

}  // namespace artwork
