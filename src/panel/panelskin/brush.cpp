/*
 * Draws a skin's parts, sprites and texts in device pixels and keeps what is costly to make: font
 * faces by size, resized sprites by source, and finished part tiles by id. Reset sets the scale
 * and font and empties all three, so it has to come before any text. Part paints a tile over the
 * plate when its state differs and copies it to the target. PartOverPlate paints straight into the
 * target instead, and KeepPainted later takes those pixels as tiles. Tiles and Adopt carry
 * finished tiles from one brush to another.
 */
#include "panel/panelskin/brush.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "panel/gfx/compose.h"

namespace panel::panelskin {
namespace {

// Device coordinates far outside any picture, kept inside int range.
int DevicePixel(double v) {
  // The clamp has to precede the conversion, since turning a double beyond int's range into an int
  // is undefined.
  return int(std::clamp(v, -1e9, 1e9));
}

int RoundPixel(double v) {
  return DevicePixel(std::round(v));
}

}  // namespace

Font ParseFont(std::span<const std::uint8_t> bytes, double capitals) {
  auto font = gfx::Font::Parse(bytes);
  if (!font) throw std::runtime_error(heddle::Format("panelskin: %v", font.error()));
  return {*font, capitals};
}

void Brush::Reset(double new_scale, Font font) {
  scale = new_scale;
  font_ = std::move(font);
  // Faces, sprites and tiles were all made for the old scale or font and would be drawn at the
  // wrong size if kept.
  faces_.clear();
  scaled_.clear();
  parts_.clear();
}

pixels::Rect Brush::Pixels(double x, double y, double w, double h) const {
  // Rounds outward so that partly covered pixels belong to the rectangle: x 1 and w 3 at scale 1.5
  // span 1.5 to 6, giving 1 to 6. A negative width or height ends up swapped into order.
  int x0 = DevicePixel(std::floor(x * scale)), y0 = DevicePixel(std::floor(y * scale));
  int x1 = DevicePixel(std::ceil((x + w) * scale)), y1 = DevicePixel(std::ceil((y + h) * scale));
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return {{x0, y0}, {x1, y1}};
}

namespace {

// Unchanged rows that end a run of changed ones: fewer are sent with the run.
constexpr int kRowGap = 8;

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, 4) == 0;
}

// Copies into dst the pixels of the area where src differs, and adds rectangles covering them:
// each run of changed rows, across the columns that changed in it.
void CopyChanged(pixels::RgbaView dst, pixels::ConstRgbaView src, const pixels::Rect& area,
                 std::vector<pixels::Rect>& changed) {
  const std::size_t row_bytes = std::size_t(area.Width()) * 4;
  std::optional<pixels::Rect> run;
  int unchanged = 0;
  for (int y = area.min.y; y < area.max.y; ++y) {
    const std::uint8_t* from = src.At(area.min.x, y);
    std::uint8_t* to = dst.At(area.min.x, y);
    if (std::memcmp(from, to, row_bytes) == 0) {
      // Changes in rows 2 and 9 have six equal rows between them and share one rectangle; in rows
      // 2 and 11 there are eight, so two rectangles come out.
      if (run && ++unchanged == kRowGap) {
        changed.push_back(*run);
        run.reset();
      }
      continue;
    }
    // The row is known to differ somewhere, which is what stops both scans without a bounds check.
    int first = 0, past = area.Width();
    while (SamePixel(from + 4 * first, to + 4 * first)) ++first;
    while (SamePixel(from + 4 * (past - 1), to + 4 * (past - 1))) --past;
    std::memcpy(to + 4 * first, from + 4 * first, std::size_t(past - first) * 4);
    const int x0 = area.min.x + first, x1 = area.min.x + past;
    if (run) {
      run->min.x = std::min(run->min.x, x0);
      run->max.x = std::max(run->max.x, x1);
      // Also takes in the equal rows skipped since the last change.
      run->max.y = y + 1;
    } else {
      run = pixels::Rect{{x0, y}, {x1, y + 1}};
    }
    unchanged = 0;
  }
  if (run) changed.push_back(*run);
}

}  // namespace

void Brush::Part(pixels::RgbaView target, pixels::ConstRgbaView plate, std::uint32_t id,
                 const Shown& shown, double x, double y, double w, double h,
                 const std::function<void(pixels::RgbaView)>& paint,
                 std::vector<pixels::Rect>* changed) {
  auto it = parts_.find(id);
  if (it == parts_.end()) {
    // The area is settled when the id is first seen; later calls with other coordinates keep it
    // until the entry is replaced or Reset clears it.
    const pixels::Rect area = Pixels(x, y, w, h).Intersect(plate.Bounds());
    it = parts_.emplace(id, CachedPart{Shown(), area, pixels::RgbaImage()}).first;
  }
  CachedPart& tile = it->second;
  const pixels::Rect area = tile.area;
  const bool kept = changed != nullptr;
  // A tile without pixels of its own is painted for a full picture even if its state is unchanged.
  // On a kept picture it can be left alone, because the target already shows it.
  const bool repaint = !(tile.shown == shown) || (!tile.Own() && !kept);
  if (repaint) {
    if (!tile.Own()) tile.img = pixels::RgbaImage(area);
    // Restoring the plate first keeps translucent strokes from piling up on the tile's previous
    // picture.
    gfx::Draw(tile.img, area, plate, area.min, gfx::Op::kSrc);
    paint(tile.img);
    tile.shown = shown;
  }
  if (!kept) {
    gfx::Draw(target, area, tile.img, area.min, gfx::Op::kSrc);
  } else if (repaint) {
    // A repainted tile often differs in few pixels, so only those are copied and reported.
    CopyChanged(target, tile.img, area, *changed);
  }
}

void Brush::PartOverPlate(pixels::RgbaView target, std::uint32_t id, const Shown& shown, double x,
                          double y, double w, double h,
                          const std::function<void(pixels::RgbaView)>& paint) {
  // The target must already hold the background here, as nothing is laid under the paint. The view
  // passed on covers just the area but keeps the target's coordinates.
  const pixels::Rect area = Pixels(x, y, w, h).Intersect(target.Bounds());
  paint(pixels::RgbaView(target.At(area.min.x, area.min.y), target.Stride(), area));
  // Recorded without pixels, which marks the part as held only by the target until KeepPainted
  // runs.
  parts_.insert_or_assign(id, CachedPart{shown, area, pixels::RgbaImage()});
}

bool Brush::AwaitsKeep() const {
  return std::any_of(parts_.begin(), parts_.end(),
                     [](const auto& p) { return p.second.Painted() && !p.second.Own(); });
}

// Has to run while the target still shows the parts as painted; anything drawn over them since
// would become part of the tiles.
void Brush::KeepPainted(pixels::ConstRgbaView target) {
  for (auto& [id, part] : parts_) {
    if (!part.Painted() || part.Own()) continue;
    const pixels::Rect& a = part.area;
    part.img =
        pixels::RgbaImage(pixels::ConstRgbaView(target.At(a.min.x, a.min.y), target.Stride(), a));
  }
}

std::vector<Brush::PaintedTile> Brush::Tiles() const {
  std::vector<PaintedTile> out;
  for (const auto& [id, part] : parts_) {
    // Made and never painted, or held only by a target.
    if (!part.Painted() || !part.Own()) continue;
    out.push_back({id, part.shown, std::make_shared<const pixels::RgbaImage>(part.img.View())});
  }
  return out;
}

void Brush::Adopt(const PaintedTile& tile) {
  // Part then finds the id with its state and pixels in place, and does not call paint until the
  // state differs.
  parts_.insert_or_assign(
      tile.id, CachedPart{tile.shown, tile.img->Bounds(), pixels::RgbaImage(tile.img->View())});
}

void Brush::Apply(pixels::RgbaView target, const Strengths& s, pixels::Point offset, Color c) {
  const pixels::Rect r = s.area.Translated(offset).Intersect(target.Bounds());
  const int width = s.area.Width();
  for (int j = r.min.y; j < r.max.y; ++j) {
    std::uint8_t* px = target.At(r.min.x, j);
    // The strengths lie row by row from the corner of their own area, so offset and corner are
    // both taken off. With the corner at (2, 3), width 10 and offset (5, 0), target pixel (9, 4)
    // reads row 1, column 2, which is entry 12.
    const std::uint16_t* parts = &s.parts[std::size_t(j - offset.y - s.area.min.y) * width +
                                          std::size_t(r.min.x - offset.x - s.area.min.x)];
    for (int i = r.min.x; i < r.max.x; ++i, px += 4, ++parts)
      if (*parts != 0) Blender::OfParts(c, *parts).Blend(px);
  }
}

void Brush::Sprite(pixels::RgbaView target, pixels::ConstRgbaView source, double x, double y,
                   double w, double h) {
  // Size and position are rounded separately, so a sprite keeps its pixel size wherever it stands,
  // and never shrinks below one pixel.
  int dw = RoundPixel(w * scale), dh = RoundPixel(h * scale);
  if (dw <= 0) dw = 1;
  if (dh <= 0) dh = 1;
  const pixels::ConstRgbaView img = Resized(source, dw, dh);
  const pixels::Rect from = img.Bounds();
  const pixels::Point at{RoundPixel(x * scale), RoundPixel(y * scale)};
  gfx::Draw(target, from.Translated({at.x - from.min.x, at.y - from.min.y}), img, from.min,
            gfx::Op::kOver);
}

namespace {

ResizedCopy Resize(pixels::ConstRgbaView source, int w, int h) {
  pixels::RgbaImage copy(pixels::Rect{{0, 0}, {std::max(w, 1), std::max(h, 1)}});
  gfx::ScaleCatmullRom(copy, copy.Bounds(), source, source.Bounds(), gfx::Op::kSrc);
  // The view is taken only after the image has moved to its final place, and the shared pointer
  // beside it keeps those pixels alive.
  auto made = std::make_shared<const pixels::RgbaImage>(std::move(copy));
  return {made->View(), made};
}

// What a source is known by.
const std::uint8_t* FirstPixel(pixels::ConstRgbaView source) {
  // Sources are told apart by address alone, so their pixels must stay in place and unchanged
  // while a copy is cached.
  return source.Empty() ? nullptr : source.At(source.Bounds().min.x, source.Bounds().min.y);
}

}  // namespace

pixels::ConstRgbaView ResizedStore::Get(pixels::ConstRgbaView source, int w, int h) {
  const std::lock_guard lock(mu_);
  // The lock is held through the resize, so callers asking for the same size at once share a
  // single copy instead of each making one.
  ResizedCopy& copy = copies_[{FirstPixel(source), w, h}];
  if (copy.view.Empty()) copy = Resize(source, w, h);
  return copy.view;
}

void ResizedStore::Put(pixels::ConstRgbaView source, pixels::ConstRgbaView copy) {
  const std::lock_guard lock(mu_);
  const pixels::Rect r = copy.Bounds();
  // No owner is stored: the given pixels must outlive their use through this store. The copy's own
  // size forms the key, so Get finds it only for exactly that width and height.
  copies_[{FirstPixel(source), r.Width(), r.Height()}] = ResizedCopy{copy, nullptr};
}

std::size_t ResizedStore::Size() {
  const std::lock_guard lock(mu_);
  return copies_.size();
}

pixels::ConstRgbaView Brush::Resized(pixels::ConstRgbaView source, int w, int h) {
  // The size is not part of this key: the first request for a source fixes its copy until Reset.
  auto it = scaled_.find(FirstPixel(source));
  if (it == scaled_.end()) {
    ResizedCopy copy =
        store ? ResizedCopy{store->Get(source, w, h), nullptr} : Resize(source, w, h);
    it = scaled_.emplace(FirstPixel(source), std::move(copy)).first;
  }
  return it->second.view;
}

gfx::Face& Brush::FaceAt(double size) {
  auto& slot = faces_[size];
  if (slot == nullptr) {
    if (font_.font == nullptr) throw std::logic_error("panelskin: text before Reset gave a font");
    // Face sizes are in 64ths of a pixel, rounded to the nearest: size 12 at scale 1.5 gives 1152,
    // which is 18 pixels.
    slot = font_.font->MakeFace(std::int32_t(scale * size * 72 * 64 / 72 + 0.5));
  }
  return *slot;
}

void Brush::Text(pixels::RgbaView target, double x, double y, double size, Color c,
                 std::string_view s) {
  if (s.empty()) return;
  gfx::Face& f = FaceAt(size);
  const std::int32_t advance = f.Advance(s);
  // Half the advance is taken off in 64ths of a pixel, which centres the text on x without
  // rounding to whole pixels.
  const std::int32_t pen = std::int32_t(x * scale * 64) - advance / 2;
  // Centres the capitals on y: with y 20, size 10, capitals 0.7 and scale 2, the baseline is (20 +
  // 3.5) * 2 = 47.
  const int baseline = RoundPixel((y + font_.capitals * size * 0.5) * scale);
  f.Draw(target, pen, baseline, c, s);
}

double Brush::RoundedBox(double x, double y, double half_width, double half_height, double radius) {
  // Signed distance to the outline, negative inside. For half sizes 10 and 5 with radius 2, the
  // point (12, 0) gives qx 4 and qy -3, hence 4 + 0 - 2 = 2; the centre gives 0 - 3 - 2 = -5.
  const double qx = std::fabs(x) - half_width + radius, qy = std::fabs(y) - half_height + radius;
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  // hypot(v, ±0) is |v| exactly: off the corners no root is needed.
  const double outside = ox == 0 ? std::fabs(oy) : oy == 0 ? std::fabs(ox) : std::hypot(ox, oy);
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double Brush::Smooth(double from, double to, double v) {
  // A step of no width: fully on from its edge, in the step's own direction.
  if (from == to) return v >= to ? 1 : 0;
  // The edges may come in either order: v 1 gives about 0.16 from 0 to 4, and about 0.84 from 4 to
  // 0.
  const double t = std::clamp((v - from) / (to - from), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace panel::panelskin
