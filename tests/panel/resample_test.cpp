/*
 * Tests the Catmull-Rom scaling and affine drawing of panel::gfx, and its plain Draw. Scaled rows
 * are held against Reference, a slow floating-point resampler built on a separately written
 * kernel, so both sides would have to share a mistake for it to pass. Other tests use cases whose
 * result is known exactly, such as flat colours, whole-pixel moves and quarter turns. The last
 * group covers blending: transforming straight onto a picture must give the same bytes as
 * transforming onto clear pixels and drawing that over the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "panel/gfx/compose.h"
#include "support/pictures.h"

namespace panel::gfx {
namespace {

using testpixels::Filled;
using testpixels::PixelAt;

// The kernel from its piecewise definition (B = 0, C = 1/2).
double PiecewiseKernel(double x) {
  // The kernel is even, so the sign is dropped. The pieces meet without a jump: both give 0 at 1,
  // and the second reaches 0 at 2.
  x = std::fabs(x);
  if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
  if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
  return 0;
}

// One row resampled: destination sample d sits at source position (d + 0.5)·s − 0.5, with the
// kernel stretched by s when s > 1; only taps inside the row count, renormalised.
std::vector<double> Reference(const std::vector<double>& row, int width) {
  // s is source pixels per destination pixel. Going from 16 to 5 gives s = 3.2, so the kernel
  // reaches 6.4 source pixels each way; going from 8 to 16 gives s = 0.5 and the kernel keeps its
  // normal width.
  const double s = double(row.size()) / width, stretch = std::max(1.0, s);
  std::vector<double> out;
  for (int d = 0; d < width; ++d) {
    // Pixel centres are at half positions: with s = 0.5, sample 0 sits at 0.5 · 0.5 − 0.5 = −0.25,
    // slightly before the first source pixel.
    const double centre = (d + 0.5) * s - 0.5;
    double sum = 0, weights = 0;
    for (int k = 0; k < int(row.size()); ++k) {
      const double w = PiecewiseKernel((centre - k) / stretch);
      sum += w * row[std::size_t(k)];
      weights += w;
    }
    // Dividing by the weights makes up for taps lost at the ends of the row; the clamp is needed
    // because negative weights can push the sum outside the byte range.
    out.push_back(std::clamp(sum / weights, 0.0, 255.0));
  }
  return out;
}

pixels::RgbaImage GreyRow(const std::vector<double>& row) {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {int(row.size()), 1}});
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The cast drops fractions, so callers pass whole values from 0 to 255. Full alpha makes
    // premultiplied and straight colour the same.
    const auto v = std::uint8_t(row[i]);
    const Color c{v, v, v, 255};
    std::memcpy(img.At(int(i), 0), &c, 4);
  }
  return img;
}

TEST(CatmullRom, KernelValues) {
  EXPECT_EQ(CatmullRom(0), 1);
  EXPECT_EQ(CatmullRom(1), 0);
  EXPECT_EQ(CatmullRom(-2), 0);
  EXPECT_DOUBLE_EQ(CatmullRom(0.5), 0.5625);
  EXPECT_DOUBLE_EQ(CatmullRom(-1.5), -0.0625);
}

TEST(ScaleCatmullRom, RowsFollowTheKernel) {
  const std::vector<double> step = {0, 0, 0, 0, 255, 255, 255, 255};
  const std::vector<double> stripes = {0, 0, 255, 255, 0, 0, 255, 255,
                                       0, 0, 255, 255, 0, 0, 255, 255};
  struct Case {
    const std::vector<double>* row;
    int width;
  };
  // Two enlargements, from 8 to 16 and 11, and two reductions, from 16 to 8 and 5, so both kernel
  // widths are used with whole and fractional ratios.
  for (const Case& c : {Case{&step, 16}, Case{&step, 11}, Case{&stripes, 8}, Case{&stripes, 5}}) {
    const pixels::RgbaImage src = GreyRow(*c.row);
    pixels::RgbaImage dst(pixels::Rect{{0, 0}, {c.width, 1}});
    ScaleCatmullRom(dst, dst.Bounds(), src, src.Bounds(), Op::kSrc);
    const std::vector<double> want = Reference(*c.row, c.width);
    for (int d = 0; d < c.width; ++d) {
      // Half a level is the most that rounding to a byte can add, so this leaves no room for other
      // error.
      EXPECT_NEAR(PixelAt(dst, d, 0).r, want[std::size_t(d)], 0.5) << c.width << " at " << d;
      EXPECT_EQ(PixelAt(dst, d, 0).a, 255);
    }
  }
}

TEST(ScaleCatmullRom, UpscalingAStepOvershootsAndIsClamped) {
  const pixels::RgbaImage src = GreyRow({0, 0, 0, 0, 255, 255, 255, 255});
  pixels::RgbaImage dst(pixels::Rect{{0, 0}, {32, 1}});
  ScaleCatmullRom(dst, dst.Bounds(), src, src.Bounds(), Op::kSrc);
  // Sample 11 sits at 2.375, sample 20 at 4.625: the cubic's negative lobe reaches the far side
  // of the step, below 0 and above 255, and the values are clamped.
  const double below = 255 * PiecewiseKernel(1.625), above = 255 * (1 - PiecewiseKernel(1.625));
  // Makes sure the unclamped values, about −11 and 266, really leave the byte range; otherwise the
  // checks for 0 and 255 would prove nothing.
  ASSERT_LT(below, -5);
  ASSERT_GT(above, 260);
  EXPECT_EQ(PixelAt(dst, 11, 0).r, 0);
  EXPECT_EQ(PixelAt(dst, 20, 0).r, 255);
  // Samples 15 and 16 sit at 3.375 and 3.625, on either side of the step's middle at 3.5.
  EXPECT_GT(PixelAt(dst, 16, 0).r, 127);
  EXPECT_LT(PixelAt(dst, 15, 0).r, 128);
}

TEST(ScaleCatmullRom, ConstantsStayAndSameSizeCopies) {
  const pixels::RgbaImage flat = Filled({{0, 0}, {13, 7}}, Color{40, 80, 120, 200});
  for (int w : {1, 5, 13, 29}) {
    pixels::RgbaImage dst(pixels::Rect{{0, 0}, {w, 3}});
    ScaleCatmullRom(dst, dst.Bounds(), flat, flat.Bounds(), Op::kSrc);
    for (int x = 0; x < w; ++x) EXPECT_EQ(PixelAt(dst, x, 1), (Color{40, 80, 120, 200})) << w;
  }
  // A 6 × 5 picture that does not start at (0, 0), so the source origin has to be taken into
  // account.
  pixels::RgbaImage noisy(pixels::Rect{{3, 4}, {9, 9}});
  std::uint8_t* bytes = noisy.At(3, 4);
  for (int i = 0; i < 6 * 5 * 4; ++i) bytes[i] = std::uint8_t(i * 37 % 251);
  // Opaque alpha keeps the noise valid as premultiplied colour, where no channel may exceed alpha.
  for (int i = 0; i < 6 * 5; ++i) bytes[i * 4 + 3] = 255;
  pixels::RgbaImage copy(pixels::Rect{{0, 0}, {6, 5}});
  ScaleCatmullRom(copy, copy.Bounds(), noisy, noisy.Bounds(), Op::kSrc);
  // At equal size each sample falls on a source pixel, where the kernel is 1, and its neighbours
  // get 0, so the bytes must survive unchanged.
  EXPECT_EQ(std::memcmp(copy.At(0, 0), bytes, 6 * 5 * 4), 0);
}

TEST(TransformCatmullRom, WholePixelMapsCopyExactly) {
  pixels::RgbaImage src(pixels::Rect{{0, 0}, {3, 2}});
  for (int i = 0; i < 6; ++i) {
    // The six colours all differ, so a swapped or mirrored pixel shows up.
    const Color c{std::uint8_t(10 * i + 5), std::uint8_t(200 - 9 * i), 7, 255};
    std::memcpy(src.At(i % 3, i / 3), &c, 4);
  }
  const Color ground{1, 1, 1, 255};

  pixels::RgbaImage moved = Filled({{0, 0}, {8, 8}}, ground);
  // The six numbers are two rows: x' = 1·x + 0·y + 3 and y' = 0·x + 1·y + 2.
  TransformCatmullRom(moved, moved.Bounds(), {1, 0, 3, 0, 1, 2}, src, src.Bounds(), Op::kSrc);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(moved, x + 3, y + 2), PixelAt(src, x, y));
  }
  // The picture covers columns 3 to 5; its direct neighbours must keep the ground even with kSrc.
  EXPECT_EQ(PixelAt(moved, 2, 2), ground);
  EXPECT_EQ(PixelAt(moved, 6, 2), ground);

  // A quarter turn clockwise on screen: (x, y) → (2 − y, x) maps pixel (x, y) to (1 − y, x).
  pixels::RgbaImage turned = Filled({{0, 0}, {8, 8}}, ground);
  TransformCatmullRom(turned, turned.Bounds(), {0, -1, 2, 1, 0, 0}, src, src.Bounds(), Op::kSrc);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(turned, 1 - y, x), PixelAt(src, x, y));
  }
  EXPECT_EQ(PixelAt(turned, 2, 0), ground);

  // The clip rectangle limits what is written.
  pixels::RgbaImage clipped = Filled({{0, 0}, {8, 8}}, ground);
  TransformCatmullRom(clipped, {{0, 0}, {4, 8}}, {1, 0, 3, 0, 1, 2}, src, src.Bounds(), Op::kSrc);
  EXPECT_EQ(PixelAt(clipped, 3, 2), PixelAt(src, 0, 0));
  EXPECT_EQ(PixelAt(clipped, 4, 2), ground);
}

TEST(TransformCatmullRom, OverKeepsWhatTransparencyShows) {
  pixels::RgbaImage src = Filled({{0, 0}, {4, 4}}, Color{0, 0, 0, 0});
  const Color half{100, 0, 0, 128};
  std::memcpy(src.At(1, 1), &half, 4);
  pixels::RgbaImage dst = Filled({{0, 0}, {6, 6}}, Color{0, 0, 200, 255});
  TransformCatmullRom(dst, dst.Bounds(), {1, 0, 1, 0, 1, 1}, src, src.Bounds(), Op::kOver);
  EXPECT_EQ(PixelAt(dst, 0, 0), (Color{0, 0, 200, 255}));
  // This pixel receives the clear source pixel (0, 0), which must leave the ground as it was.
  EXPECT_EQ(PixelAt(dst, 1, 1), (Color{0, 0, 200, 255}));
  const Color mixed = PixelAt(dst, 2, 2);
  EXPECT_EQ(mixed.r, 100);
  EXPECT_NEAR(mixed.b, 200 * 127 / 255.0, 0.5);
  EXPECT_EQ(mixed.a, 255);
}

// What the transform blends over a picture is what it stores over clear pixels, drawn over the
// picture: a turned picture kept that way blends again to the same bytes.
TEST(TransformCatmullRom, OverIsItsSourceOverClearDrawnOver) {
  // Premultiplied noise with clear, faint, half and opaque parts, over a noisy opaque ground.
  pixels::RgbaImage src(pixels::Rect{{0, 0}, {23, 31}});
  for (int y = 0; y < 31; ++y) {
    for (int x = 0; x < 23; ++x) {
      // Taking the colours modulo a + 1 keeps them at or below alpha. At (1, 0) alpha is 53 and
      // red is 89 % 54 = 35.
      const int a = (x + y) % 4 == 0 ? 0 : (x * 53 + y * 29) % 256;
      const Color c{std::uint8_t((x * 89 + y * 7) % (a + 1)),
                    std::uint8_t((x * 13 + y * 71) % (a + 1)),
                    std::uint8_t((x * 41 + y * 97) % (a + 1)), std::uint8_t(a)};
      std::memcpy(src.At(x, y), &c, 4);
    }
  }
  pixels::RgbaImage ground(pixels::Rect{{0, 0}, {48, 48}});
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const Color c{std::uint8_t(x * 5 + y), std::uint8_t(y * 5 + 3 * x), std::uint8_t(x * y), 255};
      std::memcpy(ground.At(x, y), &c, 4);
    }
  }
  const struct {
    double scale, angle;
  } cases[] = {{1, 0.3}, {1, -2.2}, {0.5, 1.1}, {0.7, -0.4}, {1.9, 2.9}, {0.48, 0.05}};
  for (const auto& c : cases) {
    const double cs = c.scale * std::cos(c.angle), sn = c.scale * std::sin(c.angle);
    // The offsets send source point (11, 15), near the picture's middle, to (24, 24), the middle
    // of the ground, at any scale and angle.
    const Affine m = {cs, -sn, 24 - 11 * cs + 15 * sn, sn, cs, 24 - 11 * sn - 15 * cs};
    pixels::RgbaImage direct(ground.View());
    TransformCatmullRom(direct, direct.Bounds(), m, src, src.Bounds(), Op::kOver);
    pixels::RgbaImage alone(ground.Bounds()), composited(ground.View());
    TransformCatmullRom(alone, alone.Bounds(), m, src, src.Bounds(), Op::kSrc);
    Draw(composited, composited.Bounds(), alone, {0, 0}, Op::kOver);
    int changed = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) changed += PixelAt(direct, x, y) != PixelAt(ground, x, y);
    // If nothing were drawn, both results would equal the ground and the byte comparison would
    // pass for nothing. The smallest case still covers about 713 · 0.48² = 164 pixels.
    EXPECT_GT(changed, 100) << c.scale << " " << c.angle;
    EXPECT_EQ(std::memcmp(direct.At(0, 0), composited.At(0, 0), 48 * 48 * 4), 0)
        << c.scale << " " << c.angle;
  }
}

TEST(TransformCatmullRom, ShrinkingRotationAveragesAndStaysInside) {
  const pixels::RgbaImage flat = Filled({{0, 0}, {40, 40}}, Color{30, 60, 90, 255});
  pixels::RgbaImage dst = Filled({{0, 0}, {30, 30}}, Color{0, 0, 0, 255});
  const double k = 0.4, a = 0.6;
  // The 40 × 40 picture shrinks to a tilted 16 × 16 square with its corner at (15, 5). Pixel (14,
  // 14) lies inside it, while (1, 28) and (28, 1) lie outside, though within dst.
  TransformCatmullRom(dst, dst.Bounds(),
                      {k * std::cos(a), -k * std::sin(a), 15, k * std::sin(a), k * std::cos(a), 5},
                      flat, flat.Bounds(), Op::kSrc);
  EXPECT_EQ(PixelAt(dst, 14, 14), (Color{30, 60, 90, 255}));
  EXPECT_EQ(PixelAt(dst, 1, 28), (Color{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(dst, 28, 1), (Color{0, 0, 0, 255}));
}

TEST(Draw, SourceAndOverClipToBothPictures) {
  const pixels::RgbaImage src = Filled({{0, 0}, {4, 4}}, Color{100, 0, 0, 128});
  pixels::RgbaImage dst = Filled({{10, 10}, {16, 16}}, Color{0, 0, 200, 255});
  // The rectangle begins before dst does, so only columns and rows 10 and 11 are written.
  Draw(dst, {{8, 8}, {12, 12}}, src, {0, 0}, Op::kSrc);
  EXPECT_EQ(PixelAt(dst, 10, 10), (Color{100, 0, 0, 128}));
  EXPECT_EQ(PixelAt(dst, 11, 11), (Color{100, 0, 0, 128}));
  EXPECT_EQ(PixelAt(dst, 12, 12), (Color{0, 0, 200, 255}));
  Draw(dst, {{13, 13}, {20, 20}}, src, {1, 1}, Op::kOver);
  const Color over = PixelAt(dst, 13, 13);
  EXPECT_EQ(over.r, 100);
  EXPECT_NEAR(over.b, 200 * 127 / 255.0, 0.5);
  EXPECT_EQ(over.a, 255);
  // Only three source pixels remain after (1, 1): column 16 is outside dst anyway.
  EXPECT_EQ(PixelAt(dst, 15, 15).r, 100);
}

}  // namespace
}  // namespace panel::gfx
