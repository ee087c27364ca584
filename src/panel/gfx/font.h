// Parsed TrueType/OpenType fonts and their faces at one pixel size: measuring with kerning and
// drawing strings onto RGBA pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"
#include "pixels/image.h"

namespace panel::gfx {

class Face;
struct GlyphMask;

// The font file's bytes, checked once by the parser; faces are made from it at any size.
class Font : public std::enable_shared_from_this<Font> {
 public:
  // The bytes are copied unless they live for the whole process (embedded data).
  static heddle::Result<std::shared_ptr<const Font>> Parse(std::span<const std::uint8_t> bytes,
                                                           bool static_bytes = false);
  // A face whose em is size26_6 pixels (26.6 fixed point), unhinted.
  std::unique_ptr<Face> MakeFace(std::int32_t size26_6) const;

 private:
  std::vector<std::uint8_t> copy_;
  std::span<const std::uint8_t> bytes_;
};

// One face, used by one thread at a time; it keeps the glyphs it drew, so that drawing text again
// allocates nothing. Glyph advances and kerning are the font's units scaled to 26.6 and rounded,
// so they do not depend on hinting.
class Face {
 public:
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // The string's advance in 26.6: glyph advances plus the kerning of each adjacent pair.
  std::int32_t Advance(std::string_view utf8) const;
  // Draws the string from pen x (26.6, image coordinates) on the baseline row, as a uniform
  // premultiplied colour through each glyph's coverage with the over operator.
  void Draw(pixels::RgbaView dst, std::int32_t pen_x26_6, int baseline_y, pixels::Color c,
            std::string_view utf8) const;

 private:
  friend class Font;
  struct Impl;
  Face(std::shared_ptr<const Font> font, std::unique_ptr<Impl> impl, std::int32_t size);
  std::int32_t Scaled(long units) const;
  long Kerning(unsigned left, unsigned right) const;
  // The glyph's coverage with the pen at phase 64ths of a pixel right of a whole pixel.
  GlyphMask Render(unsigned glyph, std::int32_t phase) const;

  std::shared_ptr<const Font> font_;
  std::unique_ptr<Impl> impl_;
  std::int32_t size_;
};

}  // namespace panel::gfx
