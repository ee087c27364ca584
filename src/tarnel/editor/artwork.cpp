#include "tarnel/editor/artwork.h"

#include <cstdint>
#include <cstring>
#include <span>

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
}
#undef TARNEL_PICTURE

namespace tarnel::editor {

namespace gfx = panel::gfx;
namespace panelskin = panel::panelskin;

namespace {

gfx::RGBA picture(const std::uint8_t* begin, const std::uint8_t* end) {
  return panelskin::Picture(std::span<const std::uint8_t>(begin, end));
}

gfx::RGBA Mirrored(const gfx::RGBA& src) {
  gfx::RGBA out(src.rect);
  const int w = src.rect.Dx();
  for (int y = src.rect.min.y; y < src.rect.max.y; ++y)
    for (int x = 0; x < w; ++x)
      std::memcpy(out.At(src.rect.min.x + x, y), src.At(src.rect.max.x - 1 - x, y), 4);
  return out;
}

Artwork Decode() {
#define TARNEL_DECODE(name) picture(tarnel_artwork_##name, tarnel_artwork_##name##_end)
  Artwork a{TARNEL_DECODE(panel),
            TARNEL_DECODE(skirt),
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

}  // namespace tarnel::editor
