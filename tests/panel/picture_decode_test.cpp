/*
 * Checks that Picture turns PNG and JPEG bytes into premultiplied RGBA and throws on data it
 * cannot read. PNGs with alpha come from imagecodec's encoder, while grey and RGB ones are
 * assembled by hand: PlainPng compresses the rows and Chunk frames each part with its length and
 * checksum. The tests compare single decoded pixels, exactly for PNG and within a tolerance for
 * JPEG colours.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "imagecodec/imagecodec.h"
#include "panel/panelskin/brush.h"
#include "support/pictures.h"

namespace panel::panelskin {
namespace {

using testpixels::PixelAt;

// Straight R, G, B, A rows without padding as an image of that size.
pixels::RgbaImage Straight(int width, int height, const std::vector<std::uint8_t>& rgba) {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {width, height}});
  // One copy fills the whole image, so rgba must hold exactly width · height · 4 bytes and the
  // image's rows must follow each other without gaps.
  std::memcpy(img.At(0, 0), rgba.data(), rgba.size());
  return img;
}

std::vector<std::uint8_t> Png(const pixels::RgbaImage& img) {
  return imagecodec::EncodePng(img).value();
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, std::vector<std::uint8_t> data) {
  // Taken before the type letters are put in front, because PNG counts only the data here; IEND
  // therefore stores 0.
  const auto size = std::uint32_t(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(std::uint8_t(size >> shift));
  data.insert(data.begin(), type, type + 4);
  // The checksum covers type and data but not the length, so the type has to be inserted first.
  const auto crc = std::uint32_t(crc32(0, data.data(), uInt(data.size())));
  png.insert(png.end(), data.begin(), data.end());
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(std::uint8_t(crc >> shift));
}

// An 8-bit grey (colour type 0) or RGB (2) PNG, put together here: the codec only ever writes
// RGBA, and the decoder must read what other tools write.
std::vector<std::uint8_t> PlainPng(int width, int height, int colour_type,
                                   const std::vector<std::uint8_t>& pixels) {
  const std::size_t row = std::size_t(width) * (colour_type == 0 ? 1 : 3);
  std::vector<std::uint8_t> filtered;
  for (int y = 0; y < height; ++y) {
    filtered.push_back(0);  // no filter
    filtered.insert(filtered.end(), pixels.begin() + std::ptrdiff_t(y * row),
                    pixels.begin() + std::ptrdiff_t((y + 1) * row));
  }
  // compress reads packed_size as the room available and overwrites it with the bytes used, so the
  // buffer starts at the worst-case size and is cut down afterwards.
  uLongf packed_size = compressBound(uLong(filtered.size()));
  std::vector<std::uint8_t> packed(packed_size);
  EXPECT_EQ(compress(packed.data(), &packed_size, filtered.data(), uLong(filtered.size())), Z_OK);
  packed.resize(packed_size);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  for (std::uint32_t side : {std::uint32_t(width), std::uint32_t(height)}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(std::uint8_t(side >> shift));
  }
  header.insert(header.end(), {8, std::uint8_t(colour_type), 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

TEST(Picture, PngWithAlphaIsPremultiplied) {
  const pixels::RgbaImage straight =
      Straight(3, 2, {200, 100, 50, 128, 255, 255, 255, 255, 0,  0,  0,  0,  //
                      9,   8,   7,  255, 255, 0,   0,   1,   90, 60, 30, 255});
  const pixels::RgbaImage img = Picture(Png(straight));
  ASSERT_EQ(img.Bounds(), (pixels::Rect{{0, 0}, {3, 2}}));
  // c·a/255 rounded: 200·128/255 = 100.4, 100·128/255 = 50.2, 50·128/255 = 25.1.
  EXPECT_EQ(PixelAt(img, 0, 0), (Color{100, 50, 25, 128}));
  EXPECT_EQ(PixelAt(img, 1, 0), (Color{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(img, 2, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(img, 0, 1), (Color{9, 8, 7, 255}));
  // Even the faintest alpha keeps a trace of full red: 255·1/255 = 1.
  EXPECT_EQ(PixelAt(img, 1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(PixelAt(img, 2, 1), (Color{90, 60, 30, 255}));
}

TEST(Picture, PngWithoutAlphaIsOpaque) {
  const pixels::RgbaImage rgb = Picture(PlainPng(2, 1, 2, {1, 2, 3, 250, 251, 252}));
  EXPECT_EQ(PixelAt(rgb, 0, 0), (Color{1, 2, 3, 255}));
  EXPECT_EQ(PixelAt(rgb, 1, 0), (Color{250, 251, 252, 255}));
  const pixels::RgbaImage grey = Picture(PlainPng(2, 1, 0, {0, 77}));
  EXPECT_EQ(PixelAt(grey, 1, 0), (Color{77, 77, 77, 255}));
}

TEST(Picture, JpegDecodesToOpaqueRgba) {
  pixels::RgbaImage colours(pixels::Rect{{0, 0}, {16, 8}});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Color c{std::uint8_t(x < 8 ? 200 : 30), 40, 90, 0};  // the encoder leaves alpha out
      std::memcpy(colours.At(x, y), &c, 4);
    }
  }
  const pixels::RgbaImage img = Picture(imagecodec::EncodeJpeg(colours, 100).value());
  ASSERT_EQ(img.Bounds(), (pixels::Rect{{0, 0}, {16, 8}}));
  // Columns 2 and 13 lie clear of the colour change between 7 and 8, where lossy coding may smear.
  const Color left = PixelAt(img, 2, 4), right = PixelAt(img, 13, 4);
  EXPECT_NEAR(left.r, 200, 4);
  EXPECT_NEAR(left.g, 40, 4);
  EXPECT_NEAR(left.b, 90, 4);
  EXPECT_NEAR(right.r, 30, 4);
  EXPECT_EQ(left.a, 255);
  EXPECT_EQ(right.a, 255);
}

TEST(Picture, UndecodableDataIsAFault) {
  const std::vector<std::uint8_t> png = PlainPng(2, 2, 2, std::vector<std::uint8_t>(12, 5));
  // In turn: no data, a bare GIF signature, a PNG cut off after the width in its header (8 + 4 + 4
  // + 4 = 20 bytes), and a JPEG whose first segment has length 3, leaving 2, 3, 4 where a marker
  // belongs.
  const std::vector<std::uint8_t> cases[] = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 20),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 3, 1, 2, 3, 4},
  };
  for (const auto& data : cases) EXPECT_THROW(Picture(data), std::runtime_error);
}

}  // namespace
}  // namespace panel::panelskin
