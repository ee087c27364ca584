// The toolkit's fixed colours and the colour mix.
#pragma once

#include <cstdint>

#include "panel/gfx/image.h"

namespace panel::panelkit {

using gfx::Color;

// An opaque colour from a 24-bit 0xRRGGBB number.
constexpr Color rgb(std::uint32_t v) {
  return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255};
}

// Per channel the integer part of a + (b - a)·t + 0.5; opaque.
constexpr Color mix(Color a, Color b, double t) {
  auto channel = [t](std::uint8_t p, std::uint8_t q) {
    return std::uint8_t(int(p + (q - p) * t + 0.5));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

inline constexpr Color colorBackground = rgb(0x1D1D1F);
inline constexpr Color colorBody = rgb(0x323236);
inline constexpr Color colorBorder = rgb(0x434348);
inline constexpr Color colorTrack = rgb(0x3C3C41);
inline constexpr Color colorAccent = rgb(0xF2A93B);
inline constexpr Color colorOnAccent = rgb(0x1D1D1F);
inline constexpr Color colorText = rgb(0xF3F1EC);
inline constexpr Color colorLabel = rgb(0xB9B6AE);
inline constexpr Color colorQuiet = rgb(0x7D7B76);

inline constexpr Color focusColor = mix(colorAccent, colorBackground, 0.4);

// Texts and marks of a disabled widget turn quiet.
constexpr Color ink(bool disabled, Color c) {
  return disabled ? colorQuiet : c;
}

}  // namespace panel::panelkit
