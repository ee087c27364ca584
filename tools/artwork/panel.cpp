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

constexpr double kScale = 2;
constexpr float kPi = std::numbers::pi_v<float>;

// Layout of the editor, in logical units.
constexpr double kPlateX = 20, kPlateY = 20, kPlateW = 728, kPlateH = 472;
constexpr double kKnobY = 270;
double knobX(int i) {
  return 93 + 116 * i;
}
constexpr double kScreenX = 374, kScreenW = 226, kClipX = 622, kClipW = 80, kScreenTop = 72,
                 kScreenBottom = 158;
constexpr double kJewelX = 538, kJewelY = 429;

using Shader = std::function<Color(int x, int y, Color under)>;

struct Panel {
  Frame f{1536, 1024, kScale, kScale};
  Picture p{1536, 1024};

  void apply(const Mask& m, const Shader& shade) {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const float a = m.at(x, y);
        if (a <= 0) continue;
        const Color under = p.color(x, y);
        p.set(x, y, mix(under, shade(x, y, under), a));
      }
  }
  void multiply(const Mask& m, float amount) {
    apply(m, [&](int, int, Color c) { return c * (1 - amount); });
  }
  void paint(const Mask& m, Color c, float amount) {
    apply(
        m, [&](int, int, Color) { return c; }, amount);
  }
  void apply(const Mask& m, const Shader& shade, float amount) {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const float a = m.at(x, y) * amount;
        if (a <= 0) continue;
        const Color under = p.color(x, y);
        p.set(x, y, mix(under, shade(x, y, under), a));
      }
  }
  // Shadow cast by a raised shape onto what is around it.
  void dropShadow(const Mask& shape, float sigma, double dx, double dy, float amount) {
    const Mask s = minus(
        shifted(blurred(shape, float(sigma * kScale)), int(dx * kScale), int(dy * kScale)), shape);
    multiply(s, amount);
  }
  // Inner shadow at the top of a recess and a catch light at its lower lip.
  void recess(const Mask& area, float sigma, double depth, float dark, float light) {
    const Mask b = blurred(area, float(sigma * kScale));
    const int d = int(std::lround(depth * kScale));
    Mask top = product(area, shifted(b, 0, d));
    Mask low = product(area, shifted(b, 0, -d));
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const float a = area.at(x, y);
        top.at(x, y) = a - top.at(x, y);
        low.at(x, y) = a - low.at(x, y);
      }
    multiply(top, dark);
    apply(
        low, [](int, int, Color c) { return c + grey(0.25f); }, light);
  }
  // A line cut into the metal: dark groove with a bright edge below it.
  void engrave(const std::vector<Outline>& lines, double width, float strength) {
    std::vector<Outline> lower;
    for (Outline o : lines) {
      for (Point& q : o) q.y += 0.6;
      lower.push_back(o);
    }
    apply(
        stroke(f, lower, width), [](int, int, Color c) { return c + grey(0.22f); },
        0.6f * strength);
    multiply(stroke(f, lines, width), 0.45f * strength);
  }
};

float brushed(const Frame& f, int x, int y) {
  const float u = float(f.x(x)), v = float(f.y(y));
  float s = 0.5f * (noise(u * 0.012f, v * 3.5f, 1) - 0.5f) +
            0.35f * (noise(u * 0.05f, v * 9.0f, 2) - 0.5f) +
            0.45f * (noise(u * 0.08f, float(y), 3) - 0.5f) + 0.2f * (hash01(x, y, 4) - 0.5f);
  return s;
}

Color gold(const Frame& f, int x, int y) {
  const float u = float(f.x(x)), v = float(f.y(y));
  // The brushing catches a broad band of light towards the upper left.
  const float sheen = 0.10f * std::exp(-std::pow((u - 230) / 260, 2.0f)) - 0.07f * (v / 512);
  const float t = 0.56f + 0.22f * brushed(f, x, y) + sheen;
  return mix(rgb(150, 120, 72), rgb(238, 218, 168), clamp01(t));
}

// Polished gold: the room reflected in a warm metal.
Color polishedGold(Vec n) {
  const Color c = chrome(n);
  const float l = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
  return mix(rgb(92, 62, 22), rgb(255, 236, 178), clamp01(l * 1.05f)) +
         grey(0.2f * std::max(0.0f, l - 0.9f));
}

void paintTolex(Panel& s) {
  Mask height(s.f.width, s.f.height);
  for (int y = 0; y < s.f.height; ++y)
    for (int x = 0; x < s.f.width; ++x) {
      const float u = float(s.f.x(x)), v = float(s.f.y(y));
      // Pebbled grain: sharp-edged cells from folded noise.
      const float g = std::fabs(fbm(u * 0.9f, v * 0.9f, 4, 21) - 0.5f);
      height.at(x, y) = (1 - g * 2.2f) * 1.4f + 0.6f * fbm(u * 0.25f, v * 0.25f, 2, 22);
    }
  for (int y = 0; y < s.f.height; ++y)
    for (int x = 0; x < s.f.width; ++x) {
      const Vec n = normalOf(height, x, y, 1.0f);
      const float u = float(s.f.x(x)), v = float(s.f.y(y));
      Color c = rgb(40, 31, 26) * (0.55f + 0.6f * diffuse(n)) + grey(0.05f * specular(n, 10));
      // The cabinet's edges round away from the light.
      const float edge = std::min({u, v, 768 - u, 512 - v});
      c = c * (0.55f + 0.45f * smoothstep(0.0f, 7.0f, edge));
      c = c + grey(0.09f * (1 - smoothstep(0.5f, 3.5f, v)));
      s.p.set(x, y, c);
    }
}

void paintPiping(Panel& s) {
  const Mask pipe = stroke(s.f, {[] {
                             Outline o = roundedRect(11, 11, 746, 490, 11);
                             o.push_back(o.front());
                             return o;
                           }()},
                           3.0);
  s.dropShadow(pipe, 0.8f, 0.4, 1.0, 0.6f);
  const Mask height = blurred(pipe, 0.9f * float(kScale));
  s.apply(pipe, [&](int x, int y, Color) {
    Vec n = normalOf(height, x, y, 3.5f * float(kScale));
    Color c = rgb(226, 210, 172) * (0.35f + 0.75f * diffuse(n)) + grey(0.35f * specular(n, 30));
    return c * (0.97f + 0.06f * noise(float(x) * 0.7f, float(y) * 0.7f, 23));
  });
}

void paintPlate(Panel& s, const Mask& plate) {
  s.dropShadow(plate, 3.0f, 0, 2.5, 0.7f);
  const Mask height = blurred(plate, 1.1f * float(kScale));
  const float flat = diffuse({0, 0, 1});
  s.apply(plate, [&](int x, int y, Color) {
    const Vec n = normalOf(height, x, y, 2.5f * float(kScale));
    const float light = diffuse(n) / flat;
    return gold(s.f, x, y) * (0.3f + 0.7f * light) + grey(0.25f * std::max(0.0f, light - 1.05f));
  });
  // A pin stripe engraved round the edge.
  Outline stripe = roundedRect(kPlateX + 5.5, kPlateY + 5.5, kPlateW - 11, kPlateH - 11, 4);
  stripe.push_back(stripe.front());
  s.engrave({stripe}, 0.7, 0.8f);
}

void paintScrew(Panel& s, double cx, double cy, double angle) {
  const double r = 5.0;
  const Mask hole = fill(s.f, {circle(cx, cy, r + 0.7)});
  s.multiply(blurred(hole, 0.6f * float(kScale)), 0.45f);
  const Mask head = fill(s.f, {circle(cx, cy, r)});
  s.dropShadow(head, 0.7f, 0.4, 0.9, 0.5f);
  const double ca = std::cos(angle), sa = std::sin(angle), l = r * 0.9, w = 0.85;
  const Outline slot = {{cx - ca * l + sa * w, cy - sa * l - ca * w},
                        {cx + ca * l + sa * w, cy + sa * l - ca * w},
                        {cx + ca * l - sa * w, cy + sa * l + ca * w},
                        {cx - ca * l - sa * w, cy - sa * l + ca * w}};
  const Mask cut = fill(s.f, {slot});
  s.apply(head, [&](int x, int y, Color) {
    const float u = float((s.f.x(x) - cx) / r), v = float((s.f.y(y) - cy) / r);
    const float z = std::sqrt(std::max(0.05f, 1 - u * u - v * v));
    // A low dome: flatten the sphere's normal.
    return chrome(normalized({u * 0.35f, v * 0.35f, z}));
  });
  s.apply(cut, [&](int, int y, Color) {
    const float v = float(s.f.y(y) - cy);
    return mix(rgb(20, 18, 16), rgb(70, 66, 60), clamp01(0.5f + v / 2));
  });
}

// One stroke per letter part; the name in a geometric capital.
std::vector<Outline> nameStrokes(double x0, double top, double h) {
  std::vector<Outline> out;
  auto add = [&](std::initializer_list<Point> pts, double dx) {
    Outline o;
    for (Point q : pts) o.push_back({x0 + dx + q.x, top + q.y * h / 38});
    out.push_back(o);
  };
  double x = 0;
  add({{0, 0}, {26, 0}}, x);  // T
  add({{13, 0}, {13, 38}}, x);
  x += 26 + 10;
  add({{0, 38}, {15, 0}, {30, 38}}, x);  // A
  add({{6.5, 24}, {23.5, 24}}, x);
  x += 30 + 10;
  {
    Outline bowl = {{0, 38}, {0, 0}, {13, 0}};  // R
    for (int i = 0; i <= 16; ++i) {
      const double a = -kPi / 2 + kPi * i / 16;
      bowl.push_back({13 + 10 * std::cos(a), 10 + 10 * std::sin(a)});
    }
    bowl.push_back({0, 20});
    Outline o;
    for (Point q : bowl) o.push_back({x0 + x + q.x, top + q.y * h / 38});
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
void goldRim(Panel& s, const Mask& outer, const Mask& inner, float outerSoftness,
             float innerSoftness) {
  const Mask rim = blurred(outer, outerSoftness * float(kScale));
  const Mask rimIn = blurred(inner, innerSoftness * float(kScale));
  s.apply(minus(outer, inner), [&](int px, int py, Color) {
    const Vec a = normalOf(rim, px, py, 3.0f * float(kScale));
    const Vec b = normalOf(rimIn, px, py, -3.0f * float(kScale));
    return polishedGold(normalized({a.x + b.x, a.y + b.y, 1}));
  });
}

void paintBadge(Panel& s) {
  const double x = 48, y = 60, w = 276, h = 120;
  const Mask outer = fill(s.f, {roundedRect(x, y, w, h, 9)});
  const Mask inner = fill(s.f, {roundedRect(x + 3.2, y + 3.2, w - 6.4, h - 6.4, 6.5)});
  s.dropShadow(outer, 1.6f, 0.5, 1.8, 0.6f);
  // Raised gold rim.
  goldRim(s, outer, inner, 1.0f, 0.8f);
  // Oxblood enamel field with a soft glaze.
  s.apply(inner, [&](int px, int py, Color) {
    const float u = float(s.f.x(px)), v = float(s.f.y(py));
    const float t = fbm(u * 0.08f, v * 0.08f, 3, 41);
    Color c = mix(rgb(50, 13, 10), rgb(66, 18, 13), t);
    c = c * (1.1f - 0.35f * smoothstep(float(y), float(y + h), v));
    const float glaze = std::exp(-std::pow((u - float(x) - 70) / 90, 2.0f) -
                                 std::pow((v - float(y) - 22) / 28, 2.0f));
    return c + grey(0.05f * glaze);
  });
  s.recess(inner, 1.2f, 1.2, 0.5f, 0.15f);
  // The name in raised polished gold.
  const auto strokes = nameStrokes(186 - 200 / 2.0, 99, 38);
  const Mask letters = stroke(s.f, strokes, 5.4);
  s.dropShadow(letters, 1.0f, 0.8, 1.6, 0.75f);
  const Mask relief = blurred(letters, 1.1f * float(kScale));
  s.apply(letters, [&](int px, int py, Color) {
    return polishedGold(normalOf(relief, px, py, 3.5f * float(kScale)));
  });
  // A rule with a diamond under the name.
  const double ry = 154;
  const Mask rule = stroke(s.f, {{{78, ry}, {176, ry}}, {{196, ry}, {294, ry}}}, 1.1);
  const Mask diamond = fill(s.f, {{{186, ry - 4.5}, {191, ry}, {186, ry + 4.5}, {181, ry}}});
  Mask ornament = rule;
  for (int py = 0; py < s.f.height; ++py)
    for (int px = 0; px < s.f.width; ++px)
      ornament.at(px, py) = std::max(rule.at(px, py), diamond.at(px, py));
  s.dropShadow(ornament, 0.6f, 0.4, 0.9, 0.6f);
  const Mask ornRelief = blurred(ornament, 0.7f * float(kScale));
  s.apply(ornament, [&](int px, int py, Color) {
    return polishedGold(normalOf(ornRelief, px, py, 2.5f * float(kScale)));
  });
}

void paintScreenBezel(Panel& s) {
  const double x = 344, y = 60, w = 370, h = 120;
  const Mask outer = fill(s.f, {roundedRect(x, y, w, h, 8)});
  const Mask inner = fill(s.f, {roundedRect(x + 2.6, y + 2.6, w - 5.2, h - 5.2, 6)});
  s.dropShadow(outer, 1.4f, 0.4, 1.5, 0.5f);
  goldRim(s, outer, inner, 0.9f, 0.7f);
  // Cream enamel, smooth, with a faint cloud.
  s.apply(inner, [&](int px, int py, Color) {
    const float u = float(s.f.x(px)), v = float(s.f.y(py));
    const float t = fbm(u * 0.05f, v * 0.05f, 3, 43) - 0.5f;
    Color c = rgb(226, 210, 170) * (1 + 0.04f * t);
    return c * (1.03f - 0.07f * smoothstep(float(y), float(y + h), v));
  });
  s.recess(inner, 1.0f, 1.0, 0.35f, 0.12f);
  // The two windows: backlit glass sunk into the enamel.
  for (const auto& [wx, ww] : {std::pair{kScreenX, kScreenW}, std::pair{kClipX, kClipW}}) {
    const double wh = kScreenBottom - kScreenTop;
    const Mask seat = fill(s.f, {roundedRect(wx - 2.2, kScreenTop - 2.2, ww + 4.4, wh + 4.4, 2.6)});
    s.multiply(seat, 0.12f);
    s.recess(seat, 0.8f, 0.8, 0.3f, 0.3f);
    const Mask glass = fill(s.f, {roundedRect(wx, kScreenTop, ww, wh, 1)});
    const double cx = wx + ww / 2, cy = (kScreenTop + kScreenBottom) / 2;
    s.apply(glass, [&](int px, int py, Color) {
      const float u = float((s.f.x(px) - cx) / (ww / 2)), v = float((s.f.y(py) - cy) / (wh / 2));
      const float glow = std::exp(-0.7f * (u * u + v * v));
      Color c = mix(rgb(222, 196, 146), rgb(252, 240, 208), glow);
      // A faint sheet of reflection across the glass.
      const float diag = float(s.f.x(px) - wx) * 0.55f + float(s.f.y(py) - kScreenTop);
      c = c + grey(0.035f * smoothstep(10.0f, 30.0f, diag) * (1 - smoothstep(40.0f, 70.0f, diag)));
      return c;
    });
    s.recess(glass, 2.5f, 2.0, 0.25f, 0.0f);
  }
}

void paintKnobWell(Panel& s, double cx) {
  const double r = 40;
  const Mask well = fill(s.f, {circle(cx, kKnobY, r)});
  const Vec l = lightDirection();
  const float toward = std::atan2(l.y, l.x);
  s.apply(well, [&](int px, int py, Color c) {
    const float u = float(s.f.x(px) - cx), v = float(s.f.y(py) - kKnobY);
    const float rr = std::hypot(u, v), a = std::atan2(v, u);
    // Turned finish: rings instead of brushing, with a faint bow tie of light.
    const float rings = noise(rr * 6.0f, 0.5f, 61) - 0.5f;
    const float bow = std::pow(std::fabs(std::cos(a - toward)), 8.0f);
    const Color base =
        mix(rgb(150, 120, 72), rgb(238, 218, 168), clamp01(0.56f + 0.16f * rings + 0.14f * bow));
    return mix(c, base, 0.85f);
  });
  Outline edge = circle(cx, kKnobY, r);
  edge.push_back(edge.front());
  s.engrave({edge}, 0.6, 0.7f);
}

void paintValueSlot(Panel& s, double cx) {
  const Mask slot = fill(s.f, {roundedRect(cx - 41, 338, 82, 18, 4)});
  s.multiply(slot, 0.1f);
  s.recess(slot, 0.9f, 0.9, 0.35f, 0.35f);
}

void paintKeyChannel(Panel& s) {
  const Mask lip = fill(s.f, {roundedRect(36, 401, 476, 57, 9.5)});
  const Mask channel = fill(s.f, {roundedRect(38.5, 403.5, 471, 52, 7.5)});
  // A polished lip round a dark channel.
  const Mask lipHeight = blurred(lip, 0.8f * float(kScale));
  s.apply(minus(lip, channel), [&](int px, int py, Color) {
    return polishedGold(normalOf(lipHeight, px, py, 2.5f * float(kScale)));
  });
  s.apply(channel, [&](int px, int py, Color) {
    const float v = float(s.f.y(py));
    return mix(rgb(16, 10, 7), rgb(46, 32, 22), smoothstep(404.0f, 456.0f, v)) *
           (0.95f + 0.1f * noise(float(px) * 0.3f, float(py) * 0.3f, 71));
  });
  s.recess(channel, 2.0f, 2.5, 0.6f, 0.1f);
}

void paintSwitchField(Panel& s) {
  const Mask field = fill(s.f, {roundedRect(512, 398, 224, 62, 6)});
  s.multiply(field, 0.06f);
  Outline edge = roundedRect(512, 398, 224, 62, 6);
  edge.push_back(edge.front());
  s.engrave({edge}, 0.7, 0.8f);
  // The jewel sits in a drilled seat.
  const Mask seat = fill(s.f, {circle(kJewelX, kJewelY, 19.6)});
  s.multiply(seat, 0.5f);
  s.recess(seat, 0.6f, 0.6, 0.4f, 0.3f);
}

}  // namespace

Picture paintPanel() {
  Panel s;
  paintTolex(s);
  paintPiping(s);
  const Mask plate = fill(s.f, {roundedRect(kPlateX, kPlateY, kPlateW, kPlateH, 7)});
  paintPlate(s, plate);
  paintBadge(s);
  paintScreenBezel(s);
  for (int i = 0; i < 6; ++i) {
    paintKnobWell(s, knobX(i));
    paintValueSlot(s, knobX(i));
  }
  paintKeyChannel(s);
  paintSwitchField(s);
  const Point screws[] = {{33, 33}, {735, 33}, {33, 479}, {735, 479}};
  for (int i = 0; i < 4; ++i) paintScrew(s, screws[i].x, screws[i].y, 0.4 + 1.1 * i);
  return std::move(s.p);
}

}  // namespace artwork
