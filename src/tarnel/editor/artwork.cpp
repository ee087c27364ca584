#include "tarnel/editor/artwork.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "panel/fontstore/fontstore.h"

#define TARNEL_PICTURE(name) \
  extern const std::uint8_t tarnel_artwork_##name[], tarnel_artwork_##name##_end[];
extern "C" {
TARNEL_PICTURE(panel)
TARNEL_PICTURE(skirt)
TARNEL_PICTURE(pointer)
TARNEL_PICTURE(keyOff)
TARNEL_PICTURE(keyOn)
TARNEL_PICTURE(jewelOff)
TARNEL_PICTURE(jewelOn)
TARNEL_PICTURE(toggle)
TARNEL_PICTURE(panel1x)
TARNEL_PICTURE(panel2x)
}
#undef TARNEL_PICTURE

namespace tarnel::editor {

namespace panelskin = panel::panelskin;

namespace {

// A picture as tools/plate writes it: its width and height in 16 bytes, then its rows.
pixels::ConstRgbaView Prepared(const std::uint8_t* begin, const std::uint8_t* end) {
  constexpr std::ptrdiff_t kHeader = 16;
  std::uint32_t size[2] = {};
  if (end - begin >= kHeader) std::memcpy(size, begin, sizeof size);
  const pixels::Rect r{{0, 0}, {int(size[0]), int(size[1])}};
  if (r.Empty() || end - begin != kHeader + std::ptrdiff_t(r.Width()) * r.Height() * 4)
    throw std::runtime_error("tarnel: an embedded picture is damaged");
  return {begin + kHeader, r.Width() * 4, r};
}

pixels::RgbaImage Mirrored(const pixels::RgbaImage& src) {
  const pixels::Rect r = src.Bounds();
  pixels::RgbaImage out(r);
  const int w = r.Width();
  for (int y = r.min.y; y < r.max.y; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(out.At(r.min.x + x, y), src.At(r.max.x - 1 - x, y), 4);
  return out;
}

Artwork Copy() {
#define TARNEL_COPY(name) \
  pixels::RgbaImage(Prepared(tarnel_artwork_##name, tarnel_artwork_##name##_end))
  Artwork a{TARNEL_COPY(skirt),
            TARNEL_COPY(pointer),
            TARNEL_COPY(keyOff),
            TARNEL_COPY(keyOn),
            TARNEL_COPY(jewelOff),
            TARNEL_COPY(jewelOn),
            TARNEL_COPY(toggle),
            {},
            panelskin::ParseFont(panel::fontstore::BesleyBold(), 0.7)};
#undef TARNEL_COPY
  a.toggle_mono = Mirrored(a.toggle);
  return a;
}

}  // namespace

const Artwork& LoadArtwork() {
  static const Artwork kArt = Copy();
  return kArt;
}

panel::panelskin::ResizedStore& ResizedArtwork() {
  static panel::panelskin::ResizedStore store;
  return store;
}

const pixels::RgbaImage& PanelPicture() {
  static const pixels::RgbaImage kPanel = panelskin::Picture(
      std::span<const std::uint8_t>(tarnel_artwork_panel, tarnel_artwork_panel_end));
  return kPanel;
}

std::optional<pixels::ConstRgbaView> PreparedPlate(const pixels::Rect& bounds) {
  for (const pixels::ConstRgbaView plate :
       {Prepared(tarnel_artwork_panel1x, tarnel_artwork_panel1x_end),
        Prepared(tarnel_artwork_panel2x, tarnel_artwork_panel2x_end)})
    if (plate.Bounds() == bounds) return plate;
  return std::nullopt;
}

}  // namespace tarnel::editor
