// The embedded toolkit fonts (Liberation Sans Regular and Bold) and the skin font (Besley Bold).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "panel/gfx/font.h"

namespace panel::fontstore {

// The font files' bytes, alive for the whole process.
std::span<const std::uint8_t> LiberationSansRegular();
std::span<const std::uint8_t> LiberationSansBold();
std::span<const std::uint8_t> BesleyBold();

struct FontPair {
  std::shared_ptr<const gfx::Font> regular;
  std::shared_ptr<const gfx::Font> bold;
};

// Parses one embedded font file, borrowing its bytes; throws std::runtime_error naming the font
// when it does not parse.
std::shared_ptr<const gfx::Font> ParseEmbedded(std::span<const std::uint8_t> bytes,
                                               const char* name);

// Parses both toolkit fonts; throws std::runtime_error when an embedded font does not parse.
FontPair ParseLiberationSans();

// The toolkit fonts parsed on the first call (concurrent first callers wait for it). A failure
// throws at that call and is retried at the next.
const FontPair& FallbackFonts();

}  // namespace panel::fontstore
