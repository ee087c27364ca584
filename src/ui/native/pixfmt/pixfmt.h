// RGBA rows converted into an X window's own pixel layout.
#pragma once

#include <cstdint>
#include <span>

#include "heddle/core/error.h"
#include "pixels/image.h"

namespace ui::native::pixfmt {

// Returned when the bits per pixel are not 8, 16, 24 or 32.
inline const heddle::Error kErrFormat = heddle::Error::Message("pixfmt: unsupported pixel format");

// A channel's 8-bit value rescaled to the width of mask's contiguous bit run, rounded to
// nearest and placed at the run's position.
uint32_t Channel(uint32_t mask, uint8_t value);

struct Visual {
  uint8_t depth = 0;
  uint8_t bits_per_pixel = 0;
  uint8_t scanline_pad = 0;  // in bits; 0 reads as 32
  bool msb_first = false;
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t bl = 0;

  int Stride(int width) const;
  // The bits outside the colour masks of a depth-32 visual, so its pixels show opaque.
  uint32_t Opaque() const;
  // The common layout that needs only a byte reordering.
  bool Fast() const;
  uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const;
  // Converts the area (its rows and columns, in destination pixels) of a width x height picture
  // from src, sampling the nearest source pixel when the sizes differ, into dst laid out as the
  // area's own image: rows Stride(area.Width()) bytes apart.
  heddle::Error Convert(std::span<uint8_t> dst, pixels::ConstRgbaView src, int width, int height,
                        pixels::Rect area) const;
};

}  // namespace ui::native::pixfmt
