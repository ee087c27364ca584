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

gfx::RGBA mirrored(const gfx::RGBA& src) {
  gfx::RGBA out(src.Rect);
  const int w = src.Rect.Dx();
  for (int y = src.Rect.Min.Y; y < src.Rect.Max.Y; ++y)
    for (int x = 0; x < w; ++x)
      std::memcpy(out.At(src.Rect.Min.X + x, y), src.At(src.Rect.Max.X - 1 - x, y), 4);
  return out;
}

artwork decode() {
#define TARNEL_DECODE(name) picture(tarnel_artwork_##name, tarnel_artwork_##name##_end)
  artwork a{TARNEL_DECODE(panel),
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
  a.toggleMono = mirrored(a.toggle);
  return a;
}

}  // namespace

const artwork& loadArtwork() {
  static const artwork art = decode();
  return art;
}

}  // namespace tarnel::editor
