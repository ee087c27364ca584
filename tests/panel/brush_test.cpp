#include "panel/panelskin/brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "panel/fontstore/fontstore.h"
#include "panel/gfx/compose.h"
#include "support/pictures.h"

namespace panel::panelskin {
namespace {

using testpixels::Filled;
using testpixels::PixelAt;

TEST(BrushBlend, StrengthTable) {
  const Color ink{200, 100, 0, 7};
  struct Case {
    double s;
    std::uint8_t want[4];
  };
  const std::uint8_t old[4] = {10, 20, 250, 77};
  // new = (old·(256 − c) + ink·c + 128) >> 8 with c = int(s·256 + 0.5).
  const Case cases[] = {
      {0, {10, 20, 250, 77}},
      {-3, {10, 20, 250, 77}},
      {NAN, {10, 20, 250, 77}},
      {1, {200, 100, 0, 77}},
      {2.5, {200, 100, 0, 77}},
      {0.5,
       {(10 * 128 + 200 * 128 + 128) >> 8, (20 * 128 + 100 * 128 + 128) >> 8,
        (250 * 128 + 128) >> 8, 77}},
      {0.1,
       {(10 * 230 + 200 * 26 + 128) >> 8, (20 * 230 + 100 * 26 + 128) >> 8, (250 * 230 + 128) >> 8,
        77}},
  };
  for (const Case& c : cases) {
    std::uint8_t px[4];
    std::memcpy(px, old, 4);
    Brush::Blend(px, ink, c.s);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(px[ch], c.want[ch]) << "s " << c.s << " ch " << ch;
  }
}

TEST(BrushShapes, SmoothFallsWhenFromExceedsTo) {
  for (double v : {-5.0, 0.0, 0.8}) EXPECT_EQ(Brush::Smooth(1.4, 0.8, v), 1);
  for (double v : {1.4, 1.5, 100.0}) EXPECT_EQ(Brush::Smooth(1.4, 0.8, v), 0);
  EXPECT_DOUBLE_EQ(Brush::Smooth(1.4, 0.8, 1.1), 0.5);
  EXPECT_DOUBLE_EQ(Brush::Smooth(0, 1, 0.25), 0.25 * 0.25 * (3 - 0.5));
  EXPECT_EQ(Brush::Smooth(2, 2, 1.9), 0);
  EXPECT_EQ(Brush::Smooth(2, 2, 2), 1);
}

TEST(BrushShapes, RoundedBoxDistances) {
  EXPECT_DOUBLE_EQ(Brush::RoundedBox(0, 0, 10, 5, 2), -5);
  EXPECT_DOUBLE_EQ(Brush::RoundedBox(10, 0, 10, 5, 2), 0);
  EXPECT_DOUBLE_EQ(Brush::RoundedBox(-3, 5, 10, 5, 2), 0);
  EXPECT_DOUBLE_EQ(Brush::RoundedBox(0, -7, 10, 5, 2), 2);
  // Beyond the corner the distance is to the corner's circle of radius 2 round (8, 3).
  EXPECT_DOUBLE_EQ(Brush::RoundedBox(12, 7, 10, 5, 2), std::hypot(4, 4) - 2);
}

TEST(BrushShapes, CoverAndPixels) {
  Brush b;
  b.scale = 2;
  EXPECT_EQ(b.Cover(0), 0.5);
  EXPECT_DOUBLE_EQ(b.Cover(0.1), 0.3);
  EXPECT_EQ(b.Cover(0.3), 0);
  EXPECT_EQ(b.Cover(-1), 1);
  b.scale = 1.5;
  EXPECT_EQ(b.Pixels(1, 1, 2, 2), (pixels::Rect{{1, 1}, {5, 5}}));
  // floor(4.5) and ceil(1.5), put in order.
  EXPECT_EQ(b.Pixels(3, 3, -2, -2), (pixels::Rect{{2, 2}, {4, 4}}));
  EXPECT_EQ(b.Pixels(2, 2, 2, 2), (pixels::Rect{{3, 3}, {6, 6}}));
}

TEST(BrushShade, EvaluatesAtPixelCentresInsideTheClippedRectangle) {
  Brush b;
  b.scale = 2;
  // A tile-like target whose rectangle does not start at 0,0.
  pixels::RgbaImage target = Filled({{10, 10}, {20, 16}}, Color{0, 0, 0, 255});
  std::vector<std::pair<double, double>> seen;
  b.Shade(target, 4, 4, 10, 10, Color{255, 255, 255, 255}, [&](double x, double y) {
    seen.emplace_back(x, y);
    return x < 7.5 ? 1.0 : 0.0;
  });
  // Pixels (8…27) × (8…27) clipped to (10…19) × (10…15): 10 × 6 calls.
  ASSERT_EQ(seen.size(), 60u);
  EXPECT_EQ(seen.front(), (std::pair{10.5 / 2, 10.5 / 2}));
  EXPECT_EQ(seen.back(), (std::pair{19.5 / 2, 15.5 / 2}));
  EXPECT_EQ(PixelAt(target, 14, 12), (Color{255, 255, 255, 255}));  // x centre 7.25
  EXPECT_EQ(PixelAt(target, 15, 12), (Color{0, 0, 0, 255}));        // x centre 7.75
}

// A field measured once and applied moved by whole device pixels blends what shading the same
// field about the moved centre blends, also where the target clips it.
TEST(BrushShade, MeasuredFieldAppliedElsewherePaintsAsShade) {
  struct Case {
    double scale;
    int dx, dy;  // device pixels
  };
  for (const Case& c : {Case{1, 0, 0}, Case{1, 7, -3}, Case{2, 232, 0}, Case{2, -9, 14}}) {
    Brush b;
    b.scale = c.scale;
    const auto field = [&](double cx, double cy) {
      return [=, &b](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        return d < 9 ? b.Cover(d - 6) * (0.3 + 0.05 * (x - cx)) : 0.0;
      };
    };
    const double cx = 20, cy = 15;
    const double mx = cx + c.dx / c.scale, my = cy + c.dy / c.scale;
    // Cuts the moved field's left and top.
    const pixels::Rect clip{{int((mx - 4) * c.scale), int((my - 5) * c.scale)},
                            {int((mx + 20) * c.scale), int((my + 20) * c.scale)}};
    pixels::RgbaImage shaded = Filled(clip, Color{40, 90, 160, 255});
    pixels::RgbaImage applied = Filled(clip, Color{40, 90, 160, 255});
    b.Shade(shaded, mx - 10, my - 10, 20, 20, Color{250, 20, 5, 255}, field(mx, my));
    Brush::Strengths s;
    b.Measure(s, cx - 10, cy - 10, 20, 20, field(cx, cy));
    Brush::Apply(applied, s, {c.dx, c.dy}, Color{250, 20, 5, 255});
    int blended = 0;
    for (int y = clip.min.y; y < clip.max.y; ++y) {
      for (int x = clip.min.x; x < clip.max.x; ++x) {
        ASSERT_EQ(PixelAt(applied, x, y), PixelAt(shaded, x, y)) << c.scale << " " << x << "," << y;
        blended += !(PixelAt(shaded, x, y) == Color{40, 90, 160, 255});
      }
    }
    EXPECT_GT(blended, 20 * c.scale * c.scale);
  }
}

TEST(BrushSprite, SecondSizeOfTheSameSourceDrawsTheFirst) {
  Brush b;
  b.Reset(1, Font{});
  const pixels::RgbaImage source = Filled({{0, 0}, {8, 8}}, Color{255, 0, 0, 255});
  pixels::RgbaImage target = Filled({{0, 0}, {40, 20}}, Color{0, 0, 0, 255});
  b.Sprite(target, source, 0, 0, 4, 4);
  b.Sprite(target, source, 20, 0, 10, 10);
  EXPECT_EQ(PixelAt(target, 3, 3), (Color{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(target, 4, 4), (Color{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(target, 23, 3), (Color{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(target, 25, 5), (Color{0, 0, 0, 255}));
  EXPECT_EQ(b.Resized(source, 99, 99).At(0, 0), b.Resized(source, 1, 1).At(0, 0));
  EXPECT_EQ(b.Resized(source, 99, 99).Bounds(), (pixels::Rect{{0, 0}, {4, 4}}));
}

TEST(BrushSprite, DrawsOverAtRoundedPositionAndSize) {
  Brush b;
  b.Reset(1.5, Font{});
  pixels::RgbaImage source = Filled({{0, 0}, {2, 2}}, Color{0, 0, 0, 0});
  std::memcpy(source.At(0, 0), "\x80\x00\x00\x80", 4);  // half-transparent red, premultiplied
  // Position (round(2.5), round(1.5)) = (3, 2); size round(1.4·1.5) = 2, and 0 becomes 1.
  pixels::RgbaImage target = Filled({{0, 0}, {10, 10}}, Color{0, 0, 200, 255});
  b.Sprite(target, source, 1.667, 1, 1.4, 1.4);
  EXPECT_EQ(PixelAt(target, 3, 2).r, 128);
  EXPECT_NEAR(PixelAt(target, 3, 2).b, 200 * 127 / 255.0, 0.5);
  EXPECT_EQ(PixelAt(target, 4, 3), (Color{0, 0, 200, 255}));
  EXPECT_EQ(PixelAt(target, 2, 2), (Color{0, 0, 200, 255}));
  Brush thin;
  thin.Reset(1, Font{});
  pixels::RgbaImage line = Filled({{0, 0}, {10, 3}}, Color{0, 0, 0, 255});
  thin.Sprite(line, Filled({{0, 0}, {4, 4}}, Color{9, 9, 9, 255}), 0, 0, 0.2, 0.2);
  EXPECT_EQ(PixelAt(line, 0, 0), (Color{9, 9, 9, 255}));
  EXPECT_EQ(PixelAt(line, 1, 0), (Color{0, 0, 0, 255}));
}

TEST(BrushPart, RepaintsOnlyWhenWhatItShowsChanges) {
  Brush b;
  b.Reset(2, Font{});
  const pixels::RgbaImage plate = Filled({{0, 0}, {40, 40}}, Color{10, 20, 30, 255});
  pixels::RgbaImage target = Filled({{0, 0}, {40, 40}}, Color{0, 0, 0, 255});
  int calls = 0;
  pixels::Rect painted;
  auto paint = [&](pixels::RgbaView tile) {
    ++calls;
    painted = tile.Bounds();
    // Paint one device pixel in the target's own coordinates.
    std::memcpy(tile.At(6, 6), "\xFF\xFF\xFF\xFF", 4);
  };
  b.Part(target, plate, 7, 1, 2.5, 2.5, 5, 5, paint);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(painted, (pixels::Rect{{5, 5}, {15, 15}}));
  EXPECT_EQ(PixelAt(target, 6, 6), (Color{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(target, 7, 7), (Color{10, 20, 30, 255}));  // plate shows through
  EXPECT_EQ(PixelAt(target, 4, 4), (Color{0, 0, 0, 255}));     // outside the tile

  // An equal value: the cached tile is copied again without painting.
  target = Filled({{0, 0}, {40, 40}}, Color{0, 0, 0, 255});
  b.Part(target, plate, 7, 1, 2.5, 2.5, 5, 5, paint);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PixelAt(target, 6, 6), (Color{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(target, 7, 7), (Color{10, 20, 30, 255}));

  // A kept target already shows the tile: nothing is copied or reported unless it was repainted.
  target = Filled({{0, 0}, {40, 40}}, Color{0, 0, 0, 255});
  std::vector<pixels::Rect> changed;
  b.Part(target, plate, 7, 1, 2.5, 2.5, 5, 5, paint, &changed);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(PixelAt(target, 6, 6), (Color{0, 0, 0, 255}));
  b.Part(target, plate, 7, 1, 2.5, 2.5, 5, 5, paint);

  // Same number of another type, then another value: both repaint.
  b.Part(target, plate, 7, 1L, 2.5, 2.5, 5, 5, paint);
  EXPECT_EQ(calls, 2);
  b.Part(target, plate, 7, std::string("on"), 2.5, 2.5, 5, 5, paint);
  b.Part(target, plate, 7, std::string("on"), 2.5, 2.5, 5, 5, paint);
  EXPECT_EQ(calls, 3);

  // A repaint starts from the plate again: the old paint is gone where the new one differs. A
  // kept target gets only the pixels that changed, and one rectangle covering both.
  b.Part(
      target, plate, 7, 2, 2.5, 2.5, 5, 5,
      [&](pixels::RgbaView tile) {
        ++calls;
        std::memcpy(tile.At(8, 8), "\x00\xFF\x00\xFF", 4);
      },
      &changed);
  EXPECT_EQ(PixelAt(target, 6, 6), (Color{10, 20, 30, 255}));
  EXPECT_EQ(PixelAt(target, 8, 8), (Color{0, 255, 0, 255}));
  EXPECT_EQ(changed, (std::vector<pixels::Rect>{{{6, 6}, {9, 9}}}));

  // Reset forgets tiles: the first call paints even with a value seen before.
  b.Reset(2, Font{});
  b.Part(target, plate, 7, 2, 2.5, 2.5, 5, 5, paint);
  EXPECT_EQ(calls, 5);
}

// On a kept target the rectangles cover exactly what changed: a run of changed rows across its
// changed columns, split where eight unchanged rows lie between; a repaint that changes no pixel
// reports nothing. Pixels outside the rectangles stay as the target had them.
TEST(BrushPart, KeptTargetGetsRectanglesOfWhatChanged) {
  Brush b;
  b.Reset(1, Font{});
  const pixels::RgbaImage plate = Filled({{0, 0}, {40, 40}}, Color{10, 20, 30, 255});
  pixels::RgbaImage target = Filled({{0, 0}, {40, 40}}, Color{0, 0, 0, 255});
  std::vector<pixels::Point> dots;
  auto paint = [&](pixels::RgbaView tile) {
    for (const pixels::Point& d : dots) std::memcpy(tile.At(d.x, d.y), "\xFF\xFF\xFF\xFF", 4);
  };
  b.Part(target, plate, 1, 0, 0, 0, 40, 40, paint);
  struct Step {
    std::vector<pixels::Point> dots;
    std::vector<pixels::Rect> want;
  } steps[] = {
      {{{3, 4}, {9, 6}}, {{{3, 4}, {10, 7}}}},
      // The old dots go, new ones come: rows 4 to 13 with 6 unchanged rows inside, one run.
      {{{5, 13}}, {{{3, 4}, {10, 14}}}},
      // Rows 13 and 22, eight unchanged rows apart: two runs.
      {{{20, 22}}, {{{5, 13}, {6, 14}}, {{20, 22}, {21, 23}}}},
      {{{20, 22}}, {}},
  };
  int n = 2;
  for (const Step& s : steps) {
    dots = s.dots;
    std::vector<pixels::Rect> changed;
    b.Part(target, plate, 1, n++, 0, 0, 40, 40, paint, &changed);
    EXPECT_EQ(changed, s.want) << "step " << n - 2;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool dot = std::find(dots.begin(), dots.end(), pixels::Point{x, y}) != dots.end();
        ASSERT_EQ(PixelAt(target, x, y),
                  dot ? (Color{255, 255, 255, 255}) : (Color{10, 20, 30, 255}));
      }
    }
  }
}

TEST(BrushPart, TileIsClippedToThePlate) {
  Brush b;
  b.Reset(1, Font{});
  const pixels::RgbaImage plate = Filled({{0, 0}, {10, 10}}, Color{1, 2, 3, 255});
  pixels::RgbaImage target = Filled({{0, 0}, {20, 20}}, Color{0, 0, 0, 255});
  pixels::Rect painted;
  b.Part(target, plate, 1, 0, 5, 5, 20, 20,
         [&](pixels::RgbaView tile) { painted = tile.Bounds(); });
  EXPECT_EQ(painted, (pixels::Rect{{5, 5}, {10, 10}}));
  EXPECT_EQ(PixelAt(target, 9, 9), (Color{1, 2, 3, 255}));
  EXPECT_EQ(PixelAt(target, 12, 12), (Color{0, 0, 0, 255}));
}

TEST(BrushText, CentresOnXAndOnTheMiddleOfCapitals) {
  const Font font = ParseFont(fontstore::BesleyBold(), 0.7);
  Brush b;
  b.Reset(1.5, font);
  pixels::RgbaImage target = Filled({{0, 0}, {200, 80}}, Color{255, 255, 255, 255});
  const Color brown{58, 18, 8, 255};
  b.Text(target, 60.3, 20, 12.5, brown, "DRIVE");

  // The same string drawn directly with a face of that size at the pen the brush should use.
  auto face = font.font->MakeFace(std::int32_t(1.5 * 12.5 * 64 + 0.5));
  const std::int32_t pen = std::int32_t(60.3 * 1.5 * 64) - face->Advance("DRIVE") / 2;
  const int baseline = int(std::round((20 + 0.7 * 12.5 * 0.5) * 1.5));
  pixels::RgbaImage want = Filled({{0, 0}, {200, 80}}, Color{255, 255, 255, 255});
  face->Draw(want, pen, baseline, brown, "DRIVE");
  EXPECT_TRUE(testpixels::SamePixels(target, want));
  EXPECT_EQ(baseline, 37);

  // Flat-bottomed capitals sit on the baseline: the last inked row is the one above it.
  pixels::RgbaImage flat = Filled({{0, 0}, {200, 80}}, Color{255, 255, 255, 255});
  b.Text(flat, 60.3, 20, 12.5, brown, "HE");
  int lowest = -1;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (PixelAt(flat, x, y).g != 255) lowest = y;
    }
  }
  EXPECT_EQ(lowest, baseline - 1);
}

TEST(BrushText, SkinFontKernsFromItsPositioningTable) {
  const Font font = ParseFont(fontstore::BesleyBold(), 0.7);
  auto face = font.font->MakeFace(40 * 64);
  EXPECT_LT(face->Advance("AV"), face->Advance("A") + face->Advance("V"));
  EXPECT_EQ(face->Advance(""), 0);
}

TEST(BrushFont, GarbageIsAFault) {
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_THROW(ParseFont(junk, 0.7), std::runtime_error);
}

}  // namespace
}  // namespace panel::panelskin
