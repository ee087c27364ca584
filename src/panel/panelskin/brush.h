// The software painter of skins made of pictures: sprites, shading fields, skin text and cached
// tiles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "panel/gfx/font.h"
#include "panel/panelskin/shown.h"
#include "pixels/geometry.h"
#include "pixels/image.h"

namespace panel::panelskin {

using pixels::Color;

// A skin font and its cap height as a fraction of the font size, to centre capitals.
struct Font {
  std::shared_ptr<const gfx::Font> font;
  double capitals = 0;
};

// Decodes a PNG or JPEG (chosen by the data) into a new premultiplied RGBA picture at 0,0.
// Throws std::runtime_error when the data does not decode.
pixels::RgbaImage Picture(std::span<const std::uint8_t> encoded);

// Throws std::runtime_error when the bytes are not a font.
Font ParseFont(std::span<const std::uint8_t> bytes, double capitals);

// Brush::Blend of one colour at one strength, worked out once for many pixels.
class Blender {
 public:
  Blender(Color c, double strength) : Blender(c, Parts(strength)) {}
  // The colour's share of 256 that a strength mixes in; what a Blender of the strength does is
  // what OfParts of its parts does.
  static int Parts(double strength) {
    // NaN counts as no strength.
    const double s = strength > 0 ? std::min(strength, 1.0) : 0.0;
    return int(s * 256 + 0.5);
  }
  static Blender OfParts(Color c, int parts) { return Blender(c, parts); }
  void Blend(std::uint8_t* px) const {
    for (int i = 0; i < 3; ++i) px[i] = std::uint8_t((px[i] * keep_ + ink_[i]) >> 8);
  }

 private:
  Blender(Color c, int in)
      : keep_(256 - in), ink_{c.r * in + 128, c.g * in + 128, c.b * in + 128} {}

  int keep_;
  int ink_[3];
};

// A resized picture: its pixels, and the image holding them when it was made at run time (none
// for one made ahead, whose pixels outlive its users).
struct ResizedCopy {
  pixels::ConstRgbaView view;
  std::shared_ptr<const pixels::RgbaImage> made;
};

// Resized copies shared by the brushes that use the store, found by the source's pixels and the
// size; its sources, and the copies put in it, must outlive it. Brushes on several threads may
// share one.
class ResizedStore {
 public:
  // The copy lives as long as the store.
  pixels::ConstRgbaView Get(pixels::ConstRgbaView source, int w, int h);
  // Keeps a copy made ahead, at its size, for Get to hand out.
  void Put(pixels::ConstRgbaView source, pixels::ConstRgbaView copy);
  // The copies kept.
  std::size_t Size();

 private:
  std::mutex mu_;
  std::map<std::tuple<const std::uint8_t*, int, int>, ResizedCopy> copies_;
};

// Coordinates and sizes are logical unless said otherwise; scale gives device pixels per unit.
// A skin embeds one and calls Reset whenever its scale changes.
class Brush {
 public:
  double scale = 1;
  // Where resized copies come from when set.
  ResizedStore* store = nullptr;

  // New scale and font; forgets every face, resized copy and tile.
  void Reset(double new_scale, Font font);

  // A cached tile over the rectangle (clipped to the plate): repainted from the plate and the
  // callback only when shown differs from what the tile last showed, then copied into target.
  // With changed, target is kept (still holds the tile as last copied): only the pixels that the
  // repaint changed are copied, and rectangles covering them added to changed. The callback
  // paints in the target's device coordinates.
  void Part(pixels::RgbaView target, pixels::ConstRgbaView plate, std::uint32_t id,
            const Shown& shown, double x, double y, double w, double h,
            const std::function<void(pixels::RgbaView)>& paint,
            std::vector<pixels::Rect>* changed = nullptr);

  // A tile over the rectangle of a target that shows the plate there (a first frame, painted
  // over the plate): painted straight into the target, which saves making the tile's own copy
  // before the frame is shown. KeepPainted takes that copy later.
  void PartOverPlate(pixels::RgbaView target, std::uint32_t id, const Shown& shown, double x,
                     double y, double w, double h,
                     const std::function<void(pixels::RgbaView)>& paint);
  // Whether tiles painted over the plate still want their own copy.
  bool AwaitsKeep() const;
  // Copies the tiles painted over the plate from the target, which must still show them as
  // painted.
  void KeepPainted(pixels::ConstRgbaView target);

  // A tile as painted, to hand to another brush of the same scale over the same plate.
  struct PaintedTile {
    std::uint32_t id = 0;
    Shown shown;
    std::shared_ptr<const pixels::RgbaImage> img;
  };
  // Copies of the tiles painted since Reset.
  std::vector<PaintedTile> Tiles() const;
  // A copy of the tile becomes this brush's own, as if painted here.
  void Adopt(const PaintedTile& tile);

  // Blends the colour into every device pixel of the rectangle (clipped to the target) whose
  // strength, evaluated at the pixel centre in logical coordinates, is above 0.
  template <typename Strength>
  void Shade(pixels::RgbaView target, double x, double y, double w, double h, Color c,
             Strength&& strength) {
    const pixels::Rect r = Pixels(x, y, w, h).Intersect(target.Bounds());
    for (int j = r.min.y; j < r.max.y; ++j) {
      std::uint8_t* px = target.At(r.min.x, j);
      const double ly = (j + 0.5) / scale;
      for (int i = r.min.x; i < r.max.x; ++i, px += 4) {
        const double s = strength((i + 0.5) / scale, ly);
        if (s > 0) Blend(px, c, s);
      }
    }
  }

  // A shading field's blend parts (Blender::Parts of its strengths) over a device rectangle, row
  // by row, to blend the same field again, also elsewhere.
  struct Strengths {
    pixels::Rect area;
    std::vector<std::uint16_t> parts;
  };
  // What Shade over the rectangle, unclipped, would blend.
  template <typename Strength>
  void Measure(Strengths& out, double x, double y, double w, double h, Strength&& strength) const {
    out.area = Pixels(x, y, w, h);
    out.parts.assign(std::size_t(out.area.Width()) * std::size_t(out.area.Height()), 0);
    std::uint16_t* parts = out.parts.data();
    for (int j = out.area.min.y; j < out.area.max.y; ++j) {
      const double ly = (j + 0.5) / scale;
      for (int i = out.area.min.x; i < out.area.max.x; ++i, ++parts) {
        const double s = strength((i + 0.5) / scale, ly);
        if (s > 0) *parts = std::uint16_t(Blender::Parts(s));
      }
    }
  }
  // Blends the colour by the parts, moved by the offset in device pixels and clipped to the
  // target: what Shade does over the parts' area.
  static void Apply(pixels::RgbaView target, const Strengths& s, pixels::Point offset, Color c);

  // A resized copy of the source drawn with the over operator.
  void Sprite(pixels::RgbaView target, pixels::ConstRgbaView source, double x, double y, double w,
              double h);
  // The source resized to w × h device pixels; cached by source alone, so each source is drawn
  // at the first size asked until Reset.
  pixels::ConstRgbaView Resized(pixels::ConstRgbaView source, int w, int h);
  // Text centred on x, y naming the vertical centre of capitals; premultiplied colour.
  void Text(pixels::RgbaView target, double x, double y, double size, Color c, std::string_view s);

  // Anti-aliasing coverage of a signed distance: clamp(0.5 − distance·scale, 0, 1).
  double Cover(double distance) const { return std::clamp(0.5 - distance * scale, 0.0, 1.0); }
  // The device rectangle of a logical one, outward to whole pixels.
  pixels::Rect Pixels(double x, double y, double w, double h) const;

  // Mixes the colour into the pixel's R, G, B at the strength (alpha and the colour's alpha are
  // left out).
  static void Blend(std::uint8_t* px, Color c, double strength) { Blender(c, strength).Blend(px); }
  // Signed distance to a rounded rectangle centred on 0,0, negative inside.
  static double RoundedBox(double x, double y, double half_width, double half_height,
                           double radius);
  // t²(3 − 2t) of t = clamp((v − from)/(to − from), 0, 1); from > to makes a falling step.
  static double Smooth(double from, double to, double v);

 private:
  struct CachedPart {
    Shown shown;
    pixels::Rect area;
    pixels::RgbaImage img;  // empty while only the target holds the tile
    bool Painted() const { return !(shown == Shown()); }
    bool Own() const { return area.Empty() || img.Bounds() == area; }
  };
  gfx::Face& FaceAt(double size);

  Font font_;
  std::map<double, std::unique_ptr<gfx::Face>> faces_;
  // Resized copies by their source's pixels; made here only without a store.
  std::map<const std::uint8_t*, ResizedCopy> scaled_;
  std::map<std::uint32_t, CachedPart> parts_;
};

}  // namespace panel::panelskin
