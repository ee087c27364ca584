// Porter-Duff copies between pictures, glyph masks and Catmull-Rom resampling.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pixels/geometry.h"
#include "pixels/image.h"

namespace panel::gfx {

// Pictures and glyphs are composited premultiplied.
using pixels::Color;

enum class Op { kSrc, kOver };

// Copies src onto dst over r (dst coordinates), src's point sp landing at r.min; clipped to both
// pictures. The over operator needs 4-byte aligned rows and throws std::invalid_argument without.
void Draw(pixels::RgbaView dst, pixels::Rect r, pixels::ConstRgbaView src, pixels::Point sp, Op op);

// An 8-bit coverage mask, rows pitch bytes apart (a multiple of 4), whose top-left pixel lands
// at origin of the target.
struct Mask {
  const std::uint8_t* pix = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  pixels::Point origin;
};

// A uniform premultiplied colour through the mask, with the over operator; clipped to dst.
void DrawMask(pixels::RgbaView dst, Color c, const Mask& mask);

// Scales the src rectangle sr onto the dst rectangle dr with the Catmull-Rom kernel, widened by
// the reduction factor when shrinking; clipped to dst.
void ScaleCatmullRom(pixels::RgbaView dst, pixels::Rect dr, pixels::ConstRgbaView src,
                     pixels::Rect sr, Op op);

// Source-to-destination affine map: x' = m[0]x + m[1]y + m[2], y' = m[3]x + m[4]y + m[5].
using Affine = std::array<double, 6>;

// Draws src's rectangle sr through the map with the Catmull-Rom kernel into the part of dst inside
// clip. Destination pixels whose centre maps outside sr are left alone. A map that cannot be
// inverted draws nothing.
void TransformCatmullRom(pixels::RgbaView dst, pixels::Rect clip, const Affine& m,
                         pixels::ConstRgbaView src, pixels::Rect sr, Op op);

// The same drawing prepared once for several clip rectangles of one picture and map. The source
// pixels must stay as they are while it is used.
class CatmullRomTransform {
 public:
  CatmullRomTransform(const Affine& m, pixels::ConstRgbaView src, pixels::Rect sr);
  void Draw(pixels::RgbaView dst, pixels::Rect clip, Op op);

 private:
  pixels::ConstRgbaView src_;
  pixels::Rect sr_;
  bool drawable_ = false;
  Affine m_{}, d2s_{};  // source to destination and back
  double x_half_ = 0, x_arg_ = 0, y_half_ = 0, y_arg_ = 0;
  // Per source row, its run from the first to past the last pixel that is not clear.
  std::vector<int> first_seen_, past_seen_;
  std::vector<double> xw_, yw_;  // the taps' weights, kept for their capacity
};

// The Catmull-Rom kernel (support 2).
double CatmullRom(double x);

}  // namespace panel::gfx
