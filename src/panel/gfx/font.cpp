/*
 * Parses font files with FreeType, then measures and draws UTF-8 text at a size in 26.6 fixed
 * point. A Font holds the bytes; each Face opens its own FreeType face over them and keeps the
 * Font alive. Metrics and outlines are read in font units and go through Scaled, so Advance and
 * Draw move the pen by the same rounded steps. Draw takes a glyph's coverage from the face's
 * cache, or from Render on a miss, and passes it to DrawMask. Even the const drawing calls change
 * the FreeType face or the cache, so threads must not use one Face at once.
 */
#include "panel/gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "heddle/core/utf.h"
#include "panel/gfx/compose.h"
#include "panel/gfx/pair_kerning.h"

namespace panel::gfx {
namespace {

// One library for the process; making and dropping faces and rendering go through its mutex,
// while each face is otherwise used by one thread at a time.
struct Library {
  FT_Library handle = nullptr;
  std::mutex mutex;
};

// Never destroyed: faces held by other statics close themselves during exit.
Library& ProcessLibrary() {
  static Library* lib = new Library;
  static std::once_flag once;
  // If the start fails and throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] {
    if (FT_Init_FreeType(&lib->handle) != 0) throw std::runtime_error("font: start FreeType");
  });
  return *lib;
}

FT_Face OpenFace(std::span<const std::uint8_t> bytes, FT_Error& error) {
  Library& lib = ProcessLibrary();
  std::lock_guard lock(lib.mutex);
  FT_Face face = nullptr;
  // FreeType reads from these bytes for as long as the face is open and makes no copy, so they
  // must outlive it.
  error = FT_New_Memory_Face(lib.handle, bytes.data(), FT_Long(bytes.size()), 0, &face);
  return error == 0 ? face : nullptr;
}

void CloseFace(FT_Face face) {
  Library& lib = ProcessLibrary();
  std::lock_guard lock(lib.mutex);
  FT_Done_Face(face);
}

std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d) {
  // Halves round away from zero on both sides, as the half is added to the magnitude: 3/2 gives 2
  // and -3/2 gives -2.
  return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

}  // namespace

// A glyph's coverage at one sub-pixel pen phase; left and top place it from the pen's whole
// pixel on the baseline. Empty for glyphs without ink.
struct GlyphMask {
  int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
  std::vector<std::uint8_t> coverage;
};

// Rendered glyphs of one face, keyed by glyph index and pen phase. Dropped whole when it grows
// past its bounds, which text of a panel never reaches.
class GlyphCache {
 public:
  static constexpr std::size_t kMaxGlyphs = 4096;
  static constexpr std::size_t kMaxBytes = std::size_t(8) << 20;

  const GlyphMask* find(unsigned glyph, std::int32_t phase) const {
    const auto it = masks_.find(Key(glyph, phase));
    return it == masks_.end() ? nullptr : &it->second;
  }
  const GlyphMask& Add(unsigned glyph, std::int32_t phase, GlyphMask mask) {
    // Clearing invalidates the masks handed out earlier, so a caller must finish with one before
    // the next Add. A mask that alone exceeds the byte bound is still stored, in the emptied map.
    if (masks_.size() >= kMaxGlyphs || bytes_ + mask.coverage.size() > kMaxBytes) {
      masks_.clear();
      bytes_ = 0;
    }
    bytes_ += mask.coverage.size();
    return masks_.insert_or_assign(Key(glyph, phase), std::move(mask)).first->second;
  }

 private:
  static std::uint64_t Key(unsigned glyph, std::int32_t phase) {
    // The phase is 0 to 63 and fills the low six bits, so keys cannot collide: glyph 5 at phase 3
    // gives 323.
    return std::uint64_t(glyph) << 6 | std::uint64_t(phase);
  }
  std::unordered_map<std::uint64_t, GlyphMask> masks_;
  std::size_t bytes_ = 0;
};

struct Face::Impl {
  FT_Face face = nullptr;
  // Used when the font has no kern table.
  PairKerning pairs;
  // Used by the face's one thread, like the face itself.
  GlyphCache glyphs;
  ~Impl() {
    if (face != nullptr) CloseFace(face);
  }
};

heddle::Result<std::shared_ptr<const Font>> Font::Parse(std::span<const std::uint8_t> bytes,
                                                        bool static_bytes) {
  auto font = std::make_shared<Font>();
  if (static_bytes) {
    // Nothing is copied here: the caller's bytes must outlive the font and its faces.
    font->bytes_ = bytes;
  } else {
    font->copy_.assign(bytes.begin(), bytes.end());
    font->bytes_ = font->copy_;
  }
  FT_Error error = 0;
  // A trial open, closed again below: it only checks the bytes, and MakeFace opens a separate face
  // for each Face.
  FT_Face face = OpenFace(font->bytes_, error);
  if (face == nullptr) return heddle::Errorf("parse font: error %d", int(error));
  const bool scalable = FT_IS_SCALABLE(face) && face->units_per_EM > 0;
  CloseFace(face);
  if (!scalable) return heddle::Errorf("parse font: no scalable outlines");
  return std::shared_ptr<const Font>(std::move(font));
}

std::unique_ptr<Face> Font::MakeFace(std::int32_t size26_6) const {
  auto impl = std::make_unique<Face::Impl>();
  FT_Error error = 0;
  impl->face = OpenFace(bytes_, error);
  // The bytes parsed once already; failing now means memory ran out.
  if (impl->face == nullptr) throw std::runtime_error("font: open face");
  if (!FT_HAS_KERNING(impl->face)) {
    FT_ULong length = 0;
    // With a null buffer and length 0 FreeType only reports the table's size; the second call
    // fills the buffer.
    if (FT_Load_Sfnt_Table(impl->face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0) {
      std::vector<std::uint8_t> gpos(length);
      if (FT_Load_Sfnt_Table(impl->face, TTAG_GPOS, 0, gpos.data(), &length) == 0) {
        impl->pairs = PairKerning(std::move(gpos));
      }
    }
  }
  return std::unique_ptr<Face>(new Face(shared_from_this(), std::move(impl), size26_6));
}

Face::Face(std::shared_ptr<const Font> font, std::unique_ptr<Impl> impl, std::int32_t size)
    : font_(std::move(font)), impl_(std::move(impl)), size_(size) {}

Face::~Face() = default;

std::int32_t Face::Scaled(long units) const {
  // 500 units at size 768 (12 pixels) and 1000 units per em give 384, which is 6 pixels. The
  // product is taken in 64 bits so that it cannot overflow before the division.
  return std::int32_t(RoundedQuotient(std::int64_t(units) * size_, impl_->face->units_per_EM));
}

long Face::Kerning(unsigned left, unsigned right) const {
  // Both sources answer in font units, which Advance and Draw then pass to Scaled.
  if (!impl_->pairs.Empty()) return impl_->pairs.Kern(std::uint16_t(left), std::uint16_t(right));
  FT_Vector v{0, 0};
  if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &v) != 0) return 0;
  return v.x;
}

std::int32_t Face::Advance(std::string_view utf8) const {
  std::int32_t total = 0;
  unsigned previous = 0;
  // A flag is needed because glyph 0, the index for a missing character, is also a real left
  // neighbour.
  bool first = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned glyph = FT_Get_Char_Index(impl_->face, heddle::utf::NextCodePoint(utf8, i));
    // Kerning and advance are rounded separately, exactly as in Draw; joining them into one Scaled
    // call here would let measured and drawn widths drift apart. Text measured in two pieces lacks
    // the kerning across the join.
    if (!first) total += Scaled(Kerning(previous, glyph));
    FT_Fixed advance = 0;
    FT_Get_Advance(impl_->face, glyph, FT_LOAD_NO_SCALE, &advance);
    total += Scaled(long(advance));
    previous = glyph, first = false;
  }
  return total;
}

GlyphMask Face::Render(unsigned glyph, std::int32_t phase) const {
  FT_Face face = impl_->face;
  GlyphMask mask;
  // A failed load or a glyph without points, such as a space, gives the empty mask. Draw caches
  // that too, so it is not loaded again while it stays cached.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) {
    return mask;
  }
  // Scale the outline from font units to 26.6 ourselves, at the pen's sub-pixel offset.
  FT_Outline& outline = face->glyph->outline;
  // The outline belongs to the face's glyph slot, which the next load overwrites, so it can be
  // changed in place.
  for (int p = 0; p < outline.n_points; ++p) {
    outline.points[p].x = Scaled(outline.points[p].x) + phase;
    outline.points[p].y = Scaled(outline.points[p].y);
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  // Widens the box outwards to whole pixels: x from -10 to 70 becomes pixels -1 to 2, a width of
  // 3. The shift rounds down for negative values too.
  const int x0 = int(box.xMin >> 6), y0 = int(box.yMin >> 6);
  const int x1 = int((box.xMax + 63) >> 6), y1 = int((box.yMax + 63) >> 6);
  if (x1 <= x0 || y1 <= y0) return mask;
  // Moves the box's lower left corner to 0,0, where the bitmap begins; left and top remember the
  // offset that Draw adds back.
  FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
  mask.left = x0, mask.top = y1, mask.width = x1 - x0, mask.rows = y1 - y0;
  mask.pitch = (mask.width + 3) & ~3;
  mask.coverage.assign(std::size_t(mask.pitch) * std::size_t(mask.rows), 0);
  FT_Bitmap bitmap{};
  bitmap.rows = unsigned(mask.rows);
  bitmap.width = unsigned(mask.width);
  bitmap.pitch = mask.pitch;
  bitmap.buffer = mask.coverage.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  Library& lib = ProcessLibrary();
  // Only the rasteriser needs the lock, as it works on the shared library; the steps above touch
  // this face alone.
  std::lock_guard lock(lib.mutex);
  FT_Outline_Get_Bitmap(lib.handle, &outline, &bitmap);
  return mask;
}

void Face::Draw(pixels::RgbaView dst, std::int32_t pen_x26_6, int baseline_y, pixels::Color c,
                std::string_view utf8) const {
  FT_Face face = impl_->face;
  std::int32_t pen = pen_x26_6;
  unsigned previous = 0;
  bool first = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned glyph = FT_Get_Char_Index(face, heddle::utf::NextCodePoint(utf8, i));
    if (!first) pen += Scaled(Kerning(previous, glyph));
    previous = glyph, first = false;
    FT_Fixed advance = 0;
    FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
    // Splits the pen into a whole pixel and a phase that is never negative: -10 gives pixel -1 and
    // phase 54, as -64 + 54 = -10.
    const std::int32_t pen_pixel = pen >> 6, phase = pen & 63;
    const GlyphMask* mask = impl_->glyphs.find(glyph, phase);
    // Render finishes before Add can clear the cache, and the pointer is used only until the next
    // glyph.
    if (mask == nullptr) mask = &impl_->glyphs.Add(glyph, phase, Render(glyph, phase));
    if (mask->width > 0) {
      DrawMask(dst, c,
               {mask->coverage.data(),
                mask->pitch,
                mask->width,
                mask->rows,
                {pen_pixel + mask->left, baseline_y - mask->top}});
    }
    pen += Scaled(long(advance));
  }
}

}  // namespace panel::gfx
