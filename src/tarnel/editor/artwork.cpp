/*
 * Finds the pictures embedded in the binary and shares them through statics that are made on first
 * use. LoadArtwork checks the control pictures and keeps views into the embedded bytes, without
 * copying pixels. ResizedArtwork builds on it, entering the prepared sizes under those same views.
 * The panel goes its own way: PanelPicture decodes it, while PreparedPlate looks for a ready-made
 * copy of the wanted size.
 */
#include "tarnel/editor/artwork.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "panel/fontstore/fontstore.h"

// The second symbol marks where the first one's bytes stop; their difference is the only record of
// the length.
#define TARNEL_PICTURE(name) \
  extern const std::uint8_t tarnel_artwork_##name[], tarnel_artwork_##name##_end[];
// A picture as decoded, and as drawn at scales 1 and 2.
#define TARNEL_PICTURES(name) TARNEL_PICTURE(name) TARNEL_PICTURE(name##1x) TARNEL_PICTURE(name##2x)
extern "C" {
TARNEL_PICTURE(panel)
TARNEL_PICTURE(panel1x)
TARNEL_PICTURE(panel2x)
TARNEL_PICTURES(skirt)
TARNEL_PICTURES(pointer)
TARNEL_PICTURES(keyOff)
TARNEL_PICTURES(keyOn)
TARNEL_PICTURES(jewelOff)
TARNEL_PICTURES(jewelOn)
TARNEL_PICTURES(toggle)
TARNEL_PICTURES(toggleMono)
}
#undef TARNEL_PICTURES
#undef TARNEL_PICTURE

namespace tarnel::editor {

namespace panelskin = panel::panelskin;

namespace {

// A picture as tools/plate writes it: its width and height in 16 bytes, then its rows.
pixels::ConstRgbaView Prepared(const std::uint8_t* begin, const std::uint8_t* end) {
  constexpr std::ptrdiff_t kHeader = 16;
  std::uint32_t size[2] = {};
  // Data shorter than a header leaves both sizes 0, so the empty rectangle below throws. The copy
  // also avoids reading integers from bytes that may not be aligned for them.
  if (end - begin >= kHeader) std::memcpy(size, begin, sizeof size);
  const pixels::Rect r{{0, 0}, {int(size[0]), int(size[1])}};
  // The length must match exactly: a picture of 2 by 3 pixels takes 16 + 2 * 3 * 4 = 40 bytes.
  if (r.Empty() || end - begin != kHeader + std::ptrdiff_t(r.Width()) * r.Height() * 4)
    throw std::runtime_error("tarnel: an embedded picture is damaged");
  return {begin + kHeader, r.Width() * 4, r};
}

Artwork Find() {
#define TARNEL_FIND(name) Prepared(tarnel_artwork_##name, tarnel_artwork_##name##_end)
  // The order must be that of Artwork's members. The views share one type, so two swapped entries
  // would still compile and show the wrong picture.
  return {TARNEL_FIND(skirt),
          TARNEL_FIND(pointer),
          TARNEL_FIND(keyOff),
          TARNEL_FIND(keyOn),
          TARNEL_FIND(jewelOff),
          TARNEL_FIND(jewelOn),
          TARNEL_FIND(toggle),
          TARNEL_FIND(toggleMono),
          panelskin::ParseFont(panel::fontstore::BesleyBold(), 0.7)};
#undef TARNEL_FIND
}

// The store starts with each picture as drawn at scales 1 and 2.
void Seed(panelskin::ResizedStore& store) {
  const Artwork& a = LoadArtwork();
#define TARNEL_SEED(field, name)                                                          \
  store.Put(a.field, Prepared(tarnel_artwork_##name##1x, tarnel_artwork_##name##1x_end)); \
  store.Put(a.field, Prepared(tarnel_artwork_##name##2x, tarnel_artwork_##name##2x_end));
  TARNEL_SEED(skirt, skirt)
  TARNEL_SEED(pointer, pointer)
  TARNEL_SEED(key_off, keyOff)
  TARNEL_SEED(key_on, keyOn)
  TARNEL_SEED(jewel_off, jewelOff)
  TARNEL_SEED(jewel_on, jewelOn)
  TARNEL_SEED(toggle, toggle)
  TARNEL_SEED(toggle_mono, toggleMono)
#undef TARNEL_SEED
}

}  // namespace

const Artwork& LoadArtwork() {
  static const Artwork kArt = Find();
  return kArt;
}

panel::panelskin::ResizedStore& ResizedArtwork() {
  static panel::panelskin::ResizedStore store;
  // Seeding inside a static's initialiser makes it run once, before any caller gets the store. If
  // it throws, the next call seeds again, into the same store.
  static const bool kSeeded = (Seed(store), true);
  (void)kSeeded;
  return store;
}

const pixels::RgbaImage& PanelPicture() {
  static const pixels::RgbaImage kPanel = panelskin::Picture(
      std::span<const std::uint8_t>(tarnel_artwork_panel, tarnel_artwork_panel_end));
  return kPanel;
}

std::optional<pixels::ConstRgbaView> PreparedPlate(const pixels::Rect& bounds) {
  // Both plates are checked before the first comparison, so damage to either throws whichever is
  // wanted. Prepared bounds start at (0, 0), so a rectangle of the right size but another origin
  // finds nothing.
  for (const pixels::ConstRgbaView plate :
       {Prepared(tarnel_artwork_panel1x, tarnel_artwork_panel1x_end),
        Prepared(tarnel_artwork_panel2x, tarnel_artwork_panel2x_end)})
    if (plate.Bounds() == bounds) return plate;
  return std::nullopt;
}

}  // namespace tarnel::editor
