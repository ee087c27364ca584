// The toolkit's fixed colours and the colour mix.
#pragma once

#include <cstdint>

#include "pixels/image.h"

namespace panel::panelkit {

using pixels::Color;

// An opaque colour from a 24-bit 0xRRGGBB number.
constexpr Color Rgb(std::uint32_t v) {
  return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255};
}

// Per channel the integer part of a + (b - a)·t + 0.5; opaque.
constexpr Color Mix(Color a, Color b, double t) {
  auto channel = [t](std::uint8_t p, std::uint8_t q) {
    return std::uint8_t(int(p + (q - p) * t + 0.5));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

inline constexpr Color kColorBackground = Rgb(0x1D1D1F);
inline constexpr Color kColorBody = Rgb(0x323236);
inline constexpr Color kColorBorder = Rgb(0x434348);
inline constexpr Color kColorTrack = Rgb(0x3C3C41);
inline constexpr Color kColorAccent = Rgb(0xF2A93B);
inline constexpr Color kColorOnAccent = Rgb(0x1D1D1F);
inline constexpr Color kColorText = Rgb(0xF3F1EC);
inline constexpr Color kColorLabel = Rgb(0xB9B6AE);
inline constexpr Color kColorQuiet = Rgb(0x7D7B76);

inline constexpr Color kFocusColor = Mix(kColorAccent, kColorBackground, 0.4);

// Texts and marks of a disabled widget turn quiet.
constexpr Color Ink(bool disabled, Color c) {
  return disabled ? kColorQuiet : c;
}

}  // namespace panel::panelkit
