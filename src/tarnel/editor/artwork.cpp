#include "tarnel/editor/artwork.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "panel/fontstore/fontstore.h"
#include "tarnel/editor/amp_head_geometry.h"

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
}
#undef TARNEL_PICTURE

namespace tarnel::editor {

namespace panelskin = panel::panelskin;

namespace {

pixels::RgbaImage picture(const std::uint8_t* begin, const std::uint8_t* end) {
  return panelskin::Picture(std::span<const std::uint8_t>(begin, end));
}

pixels::RgbaImage Mirrored(const pixels::RgbaImage& src) {
  const pixels::Rect r = src.Bounds();
  pixels::RgbaImage out(r);
  const int w = r.Width();
  for (int y = r.min.y; y < r.max.y; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(out.At(r.min.x + x, y), src.At(r.max.x - 1 - x, y), 4);
  return out;
}

Artwork Decode() {
#define TARNEL_DECODE(name) picture(tarnel_artwork_##name, tarnel_artwork_##name##_end)
  Artwork a{TARNEL_DECODE(skirt),
            TARNEL_DECODE(pointer),
            TARNEL_DECODE(keyOff),
            TARNEL_DECODE(keyOn),
            TARNEL_DECODE(jewelOff),
            TARNEL_DECODE(jewelOn),
            TARNEL_DECODE(toggle),
            {},
            panelskin::ParseFont(panel::fontstore::BesleyBold(), 0.7)};
#undef TARNEL_DECODE
  a.toggle_mono = Mirrored(a.toggle);
  return a;
}

}  // namespace

const Artwork& LoadArtwork() {
  static const Artwork kArt = Decode();
  return kArt;
}

panel::panelskin::ResizedStore& ResizedArtwork() {
  static panel::panelskin::ResizedStore store;
  return store;
}

const pixels::RgbaImage& PanelPicture() {
  static const pixels::RgbaImage kPanel = picture(tarnel_artwork_panel, tarnel_artwork_panel_end);
  return kPanel;
}

pixels::ConstRgbaView PanelAtScaleOne() {
  const pixels::Rect r{{0, 0}, {kEditorWidth, kEditorHeight}};
  if (tarnel_artwork_panel1x_end - tarnel_artwork_panel1x !=
      std::ptrdiff_t(r.Width()) * r.Height() * 4)
    throw std::runtime_error("tarnel: the embedded plate has the wrong size");
  return {tarnel_artwork_panel1x, r.Width() * 4, r};
}

}  // namespace tarnel::editor
