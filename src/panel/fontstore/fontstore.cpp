/*
 * Gives access to font files linked into the program and parses them into shared font objects.
 * Each file is bounded by a start and an end symbol, from which the accessors form a span without
 * copying. FallbackFonts parses the Liberation pair once and keeps it; Besley Bold is only offered
 * as bytes.
 */
#include "panel/fontstore/fontstore.h"

#include <mutex>
#include <stdexcept>

extern "C" {
// C linkage keeps these names unmangled, so they match plain symbols from the embedded data. The
// end symbol only marks an address and is not read.
extern const std::uint8_t heddle_font_liberation_sans_regular[];
extern const std::uint8_t heddle_font_liberation_sans_regular_end[];
extern const std::uint8_t heddle_font_liberation_sans_bold[];
extern const std::uint8_t heddle_font_liberation_sans_bold_end[];
extern const std::uint8_t heddle_font_besley_bold[];
extern const std::uint8_t heddle_font_besley_bold_end[];
}

namespace panel::fontstore {

std::shared_ptr<const gfx::Font> ParseEmbedded(std::span<const std::uint8_t> bytes,
                                               const char* name) {
  auto font = gfx::Font::Parse(bytes, true);
  if (!font) {
    throw std::runtime_error(heddle::Format("fontstore: embedded %s: %v", name, font.error()));
  }
  return *font;
}

std::span<const std::uint8_t> LiberationSansRegular() {
  return {heddle_font_liberation_sans_regular, heddle_font_liberation_sans_regular_end};
}

std::span<const std::uint8_t> LiberationSansBold() {
  return {heddle_font_liberation_sans_bold, heddle_font_liberation_sans_bold_end};
}

std::span<const std::uint8_t> BesleyBold() {
  return {heddle_font_besley_bold, heddle_font_besley_bold_end};
}

FontPair ParseLiberationSans() {
  return {ParseEmbedded(LiberationSansRegular(), "Liberation Sans Regular"),
          ParseEmbedded(LiberationSansBold(), "Liberation Sans Bold")};
}

const FontPair& FallbackFonts() {
  static FontPair pair;
  static std::once_flag once;
  // The pair is assigned only after both fonts have parsed, so a throw from either leaves it
  // empty, and call_once does not count that call as done.
  std::call_once(once, [] { pair = ParseLiberationSans(); });
  return pair;
}

}  // namespace panel::fontstore
