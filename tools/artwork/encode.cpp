/*
 * Turns a painted Picture into 8-bit pixels, hands them to the image codec and writes the finished
 * bytes to disk. Both encoders share one conversion and differ in whether colour under zero alpha
 * survives. Encoding failures travel in the Result, write failures come back as false.
 */
#include "encode.h"

#include <cmath>
#include <cstdio>

#include "imagecodec/imagecodec.h"
#include "pixels/image.h"

namespace artwork {

namespace {

std::uint8_t Byte(float v) {
  return std::uint8_t(std::lround(Clamp01(v) * 255));
}

// Each channel rounded to 8 bits; with keep_hidden false, a fully transparent pixel's colour is
// dropped.
pixels::RgbaImage Rgba(const Picture& p, bool keep_hidden) {
  pixels::RgbaImage out(pixels::Rect{{0, 0}, {p.Width(), p.Height()}});
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      std::uint8_t* q = out.At(x, y);
      // Alpha goes first because the test below reads the stored byte: 0.001 rounds to 0 and
      // counts as fully transparent.
      q[3] = Byte(p.Alpha(x, y));
      const bool shown = keep_hidden || q[3] != 0;
      const Color c = p.color(x, y);
      q[0] = shown ? Byte(c.r) : 0;
      q[1] = shown ? Byte(c.g) : 0;
      q[2] = shown ? Byte(c.b) : 0;
    }
  return out;
}

}  // namespace

heddle::Result<std::vector<std::uint8_t>> EncodePng(const Picture& p) {
  return imagecodec::EncodePng(Rgba(p, false));
}

heddle::Result<std::vector<std::uint8_t>> EncodeJpeg(const Picture& p, int quality) {
  return imagecodec::EncodeJpeg(Rgba(p, true), quality);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and buffered data may fail only at that point.
  return std::fclose(f) == 0 && ok;
}

}  // namespace artwork
