/*
 * Compares the engine's RGBA blending with a second implementation in plain integer arithmetic.
 * Expected computes what one pixel should become, while Blended runs the engine on a one-pixel
 * image through either the single-pixel or the run call. Fixed cases, random triples and whole
 * runs are then required to agree exactly, with no tolerance, so the rounding in the helpers here
 * must match the engine's to the last bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "raster/internal/buffer.h"
#include "raster/internal/pixfmt.h"

namespace {

using Pixel = std::array<int, 4>;

// The plain blender written out again from its definition, independently of the engine.
int Mul(int a, int b) {
  // Divides by 255 with rounding but without a division: 200 · 128 gives t = 25728, then (25728 +
  // 100) >> 8 = 100, where the exact value is 100.39.
  const int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}
int Lrp(int p, int q, int a) {
  // Shifting a negative number rounds towards minus infinity, so a downward step is biased by one
  // less. Lrp(10, 200, 128) gives 10 + 95 = 105, and Lrp(255, 0, 255) lands exactly on 0.
  const int t = (q - p) * a + 128 - (p > q ? 1 : 0);
  return p + ((t + (t >> 8)) >> 8);
}
int Prelrp(int p, int q, int a) {
  // With a equal to q this is the alpha of one layer over another: 128 over 128 gives 128 + 128 -
  // 64 = 192.
  return p + q - Mul(p, a);
}

Pixel Expected(Pixel px, Pixel c, int cover) {
  if (cover == 255 && c[3] == 255) return {c[0], c[1], c[2], 255};
  const int alpha = Mul(c[3], cover);
  // Returning early keeps the pixel's bytes exact. Going through the premultiplied form would
  // change them: 10 under alpha 40 becomes 2, and 2 · 255 / 40 comes back as 12.
  if (alpha == 0) return px;
  const int da = px[3];
  Pixel out;
  // The stored colour is not premultiplied, so it is scaled by its own alpha before the lerp. That
  // also drops stale colour bytes under alpha 0.
  for (int i = 0; i < 3; ++i) out[i] = Lrp(Mul(px[i], da), c[i], alpha);
  out[3] = Prelrp(da, alpha, alpha);
  for (int i = 0; i < 3; ++i) {
    if (out[3] == 0) {
      out[i] = 0;
    } else if (out[3] < 255) {
      // Back to straight colour, truncating: 200 at cover 128 over a transparent pixel is 100 with
      // alpha 128, stored as 100 · 255 / 128 = 199. The cap keeps rounding from passing a byte's
      // range.
      out[i] = std::min(255, out[i] * 255 / out[3]);
    }
  }
  return out;
}

Pixel Blended(Pixel px, Pixel c, int cover, bool as_pixel) {
  std::array<std::uint8_t, 4> bytes{};
  for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(px[i]);
  raster::internal::PixfmtRgba8 pf(
      raster::internal::RenderingBuffer(pixels::RgbaView(bytes, 1, 1, 4)));
  const pixels::Color colour{std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]),
                             std::uint8_t(c[3])};
  const std::uint8_t cov = std::uint8_t(cover);
  if (as_pixel) {
    pf.BlendPixel(0, 0, colour, cov);
  } else {
    pf.BlendHline(0, 0, 1, colour, cov);
  }
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

TEST(RasterBlender, TableOfCases) {
  struct Case {
    Pixel px, colour;
    int cover;
  };
  const Case cases[] = {
      {{10, 20, 30, 255}, {200, 100, 50, 255}, 255},  // copy
      {{10, 20, 30, 255}, {200, 100, 50, 255}, 128},  // lerp on an opaque pixel
      {{250, 5, 128, 255}, {0, 255, 127, 255}, 1},
      {{250, 5, 128, 255}, {0, 255, 127, 200}, 255},  // translucent colour, full cover
      {{0, 0, 0, 0}, {200, 100, 50, 255}, 128},       // transparent destination
      {{90, 180, 40, 0}, {200, 100, 50, 128}, 200},   // stale colour bytes under alpha 0
      {{90, 180, 40, 60}, {200, 100, 50, 128}, 77},   // translucent over translucent
      {{255, 255, 255, 1}, {0, 0, 0, 2}, 255},
      {{10, 20, 30, 40}, {200, 100, 50, 0}, 255},  // alpha 0: nothing happens
      {{10, 20, 30, 40}, {200, 100, 50, 255}, 0},  // cover 0: nothing happens
  };
  for (const Case& c : cases) {
    // Both entry points must give the same bytes for the same pixel.
    for (bool as_pixel : {false, true}) {
      EXPECT_EQ(Blended(c.px, c.colour, c.cover, as_pixel), Expected(c.px, c.colour, c.cover))
          << c.px[0] << "," << c.px[3] << " cover " << c.cover;
    }
  }
  // The reduction on opaque pixels: a lerp per channel with alpha staying 255.
  EXPECT_EQ(Blended({10, 20, 30, 255}, {200, 100, 50, 255}, 128, false),
            (Pixel{Lrp(10, 200, 128), Lrp(20, 100, 128), Lrp(30, 50, 128), 255}));
}

TEST(RasterBlender, RandomTriplesAgreeWithTheFormulas) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int n = 0; n < 20000; ++n) {
    // A third of the pixels and half of the colours are forced opaque, since chance alone would
    // seldom produce alpha 255.
    Pixel px{byte(rng), byte(rng), byte(rng), n % 3 == 0 ? 255 : byte(rng)};
    Pixel c{byte(rng), byte(rng), byte(rng), n % 2 == 0 ? 255 : byte(rng)};
    const int cover = byte(rng);
    ASSERT_EQ(Blended(px, c, cover, n % 2 == 1), Expected(px, c, cover))
        << px[0] << " " << px[1] << " " << px[2] << " " << px[3] << " / " << c[0] << " " << c[1]
        << " " << c[2] << " " << c[3] << " / " << cover;
  }
}

// Runs are blended several pixels at a time where the pixels are opaque: runs of every length
// up to 13, over rows where opaque and translucent pixels mix, must match pixel by pixel.
TEST(RasterBlender, RunsAgreeWithTheFormulasPixelByPixel) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> byte(0, 255);
  constexpr int kWidth = 16;
  for (int n = 0; n < 4000; ++n) {
    std::array<std::uint8_t, 4 * kWidth> bytes{};
    std::array<Pixel, kWidth> before{};
    const bool mostly_opaque = n % 4 != 0;
    for (int x = 0; x < kWidth; ++x) {
      // In mostly opaque rows about nine pixels in ten (230 of 256) get alpha 255, so translucent
      // pixels interrupt opaque stretches at varying places.
      const int a = mostly_opaque && byte(rng) < 230 ? 255 : byte(rng);
      before[std::size_t(x)] = {byte(rng), byte(rng), byte(rng), a};
      for (int k = 0; k < 4; ++k) bytes[std::size_t(4 * x + k)] = std::uint8_t(before[x][k]);
    }
    const Pixel c{byte(rng), byte(rng), byte(rng), n % 2 == 0 ? 255 : byte(rng)};
    // When n divides by 8 the colour is opaque as well, so these runs are plain copies.
    const int cover = n % 8 == 0 ? 255 : byte(rng);
    const int start = n % 3;
    // The furthest run ends at 2 + 13 = 15, inside the 16 pixels, so at least one pixel after each
    // run can show an overrun.
    const int len = 1 + n % 13;
    raster::internal::PixfmtRgba8 pf(
        raster::internal::RenderingBuffer(pixels::RgbaView(bytes, kWidth, 1, 4 * kWidth)));
    pf.BlendHline(start, 0, len,
                  {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), std::uint8_t(c[3])},
                  std::uint8_t(cover));
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= start && x < start + len;
      const Pixel expected = inside ? Expected(before[x], c, cover) : before[x];
      const std::uint8_t* p = &bytes[std::size_t(4 * x)];
      ASSERT_EQ((Pixel{p[0], p[1], p[2], p[3]}), expected) << "run " << n << " pixel " << x;
    }
  }
}

TEST(RasterBlender, HlineCoversTheWholeRun) {
  std::array<std::uint8_t, 4 * 8> bytes{};
  raster::internal::PixfmtRgba8 pf(
      raster::internal::RenderingBuffer(pixels::RgbaView(bytes, 8, 1, 32)));
  pf.clear({1, 2, 3, 255});
  // The third argument is a length, not an end: pixels 2 to 6 turn white.
  pf.BlendHline(2, 0, 5, {255, 255, 255, 255}, 255);
  for (int x = 0; x < 8; ++x) {
    const bool inside = x >= 2 && x < 7;
    EXPECT_EQ(bytes[std::size_t(4 * x)], inside ? 255 : 1) << x;
  }
}

}  // namespace
