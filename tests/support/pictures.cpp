/*
 * Makes, compares and stores RGBA pictures as raw bytes, four to a pixel. Pixels are reached
 * through At and the bounds, which need not start at (0, 0). Files are read whole before decoding
 * and encoded whole before writing.
 */
#include "support/pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "imagecodec/imagecodec.h"

namespace testpixels {

pixels::RgbaImage Filled(pixels::Rect r, pixels::Color c) {
  pixels::RgbaImage img(r);
  for (int y = r.min.y; y < r.max.y; ++y) {
    // Copies the colour's bytes as they stand, so Color has to keep the channel order of the
    // image.
    for (int x = r.min.x; x < r.max.x; ++x) std::memcpy(img.At(x, y), &c, 4);
  }
  return img;
}

pixels::RgbaImage Gradient(int width, int height, int seed, std::uint8_t alpha) {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {width, height}});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = img.At(x, y);
      // The casts wrap: x = 250 with seed 10 gives 260, stored as 4. Colour is not scaled by
      // alpha.
      p[0] = std::uint8_t(x + seed), p[1] = std::uint8_t(y), p[2] = std::uint8_t(x ^ y);
      p[3] = alpha;
    }
  }
  return img;
}

pixels::Color PixelAt(pixels::ConstRgbaView img, int x, int y) {
  pixels::Color c;
  std::memcpy(&c, img.At(x, y), 4);
  return c;
}

bool SamePixels(pixels::ConstRgbaView a, pixels::ConstRgbaView b) {
  const pixels::Rect r = a.Bounds();
  // Has to come first, since the rows of b are addressed with the bounds of a.
  if (r != b.Bounds()) return false;
  for (int y = r.min.y; y < r.max.y; ++y) {
    // Goes row by row, so bytes between the rows of a view never count.
    if (std::memcmp(a.At(r.min.x, y), b.At(r.min.x, y), std::size_t(r.Width()) * 4) != 0) {
      return false;
    }
  }
  return true;
}

Difference Compare(pixels::ConstRgbaView a, pixels::ConstRgbaView b, int limit) {
  Difference d;
  const pixels::Rect r = a.Bounds();
  // Walks the bounds of a alone; the caller makes sure that b has the same ones.
  for (int y = r.min.y; y < r.max.y; ++y) {
    const std::uint8_t* p = a.At(r.min.x, y);
    const std::uint8_t* q = b.At(r.min.x, y);
    for (int i = 0; i < r.Width() * 4; ++i) {
      const int delta = std::abs(int(p[i]) - int(q[i]));
      d.worst = std::max(d.worst, delta);
      d.differing += delta > 0;
      // With limit 3, channels 10 and 14 add one to both counts and 4 to the total. The default of
      // 255 keeps this count at 0.
      d.beyond += delta > limit;
      d.total += delta;
    }
  }
  return d;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

heddle::Result<pixels::RgbaImage> ReadPicture(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  // An existing file of zero bytes ends here too, before the decoder sees it.
  if (bytes.empty()) return heddle::Errorf("cannot read %s", path);
  return imagecodec::Decode(bytes);
}

bool WritePng(const std::string& path, pixels::ConstRgbaView img) {
  auto png = imagecodec::EncodePng(img);
  if (!png) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
  return bool(out);
}

}  // namespace testpixels
