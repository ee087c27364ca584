#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "imagecodec/imagecodec.h"
#include "panel/fontstore/fontstore.h"
#include "panel/gfx/compose.h"
#include "panel/panelkit/canvas.h"
#include "panel/panelskin/brush.h"
#include "support/pictures.h"

namespace {

using namespace panel::panelkit;
using panel::panelskin::Brush;
using pixels::Rect;
using pixels::RgbaImage;

constexpr double kScale = 1.5;
constexpr int kWidth = 480, kHeight = 300;  // 320 × 200 logical

void Dial(Canvas& c, double x, double y, double r, double value, bool focused, const char* label,
          const char* text) {
  const double pi = std::numbers::pi;
  if (focused) {
    c.Disc(kFocusColor, x, y, r + 5.5);
    c.Disc(kColorBackground, x, y, r + 4);
  }
  c.Arc(x, y, r, 3 * pi / 4, 9 * pi / 4, r / 5, kColorTrack);
  const double a = 3 * pi / 4 + 3 * pi / 2 * value;
  if (value > 0) c.Arc(x, y, r, 3 * pi / 4, a, r / 5, kColorAccent);
  c.Disc(kColorBody, x, y, 0.72 * r);
  const pixels::PointF pointer[] = {{x + std::cos(a) * 0.3 * r, y + std::sin(a) * 0.3 * r},
                                    {x + std::cos(a) * 0.62 * r, y + std::sin(a) * 0.62 * r}};
  c.Line(pointer, kColorText, std::max(r / 10, 2.0));
  c.Text(x, y - r - 10, 12, false, kAlignCenter, kColorLabel, label);
  c.Text(x, y + r + 18, 12, true, kAlignCenter, kColorText, text);
}

// Flat toolkit widgets on the left half.
void PaintCanvas(pixels::RgbaView img) {
  Canvas c;
  c.Target(img, kScale);
  c.clear(kColorBackground);
  c.Text(14, 24, 15, true, kAlignLeft, kColorText, "Tarnel");
  c.Fill(kColorBorder, 14, 35, 132, 1);
  Dial(c, 45, 90, 24, 0.62, true, "Drive", "6.2");
  Dial(c, 115, 90, 18, 0, false, "Noise", "-60.0 dB");
  c.Round(kFocusColor, 14 - 2.5, 150 - 2.5, 132 + 5, 24 + 5, 6.5);
  c.Round(kColorBackground, 13, 149, 134, 26, 5);
  c.Box(kColorBody, kColorBorder, 14, 150, 132, 24, 4);
  c.Round(kColorAccent, 14 + 2, 152, 66 - 4, 20, 3);
  c.Text(14 + 33, 166.5, 12, true, kAlignCenter, kColorOnAccent, "MONO");
  c.Text(14 + 99, 166.5, 12, false, kAlignCenter, kColorLabel, "STEREO");
  c.Text(146, 190, 10, false, kAlignRight, kColorQuiet, "AVATAR Wave");
}

// A photographic skin on the right half: plate, shading fields, sprites and skin text.
void PaintBrush(pixels::RgbaView img) {
  Brush b;
  b.Reset(kScale, panel::panelskin::ParseFont(panel::fontstore::BesleyBold(), 0.7));
  pixels::RgbaImage plate(pixels::Rect{{0, 0}, {kWidth, kHeight}});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = plate.At(x, y);
      p[0] = std::uint8_t(196 + 40 * y / kHeight), p[1] = std::uint8_t(170 + 30 * y / kHeight);
      p[2] = 128, p[3] = 255;
    }
  }
  // A knob sprite: a shaded disc picture decoded from PNG, drawn smaller than it is.
  pixels::RgbaImage disc(pixels::Rect{{0, 0}, {64, 64}});
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5);
      const double a = std::clamp(30 - d, 0.0, 1.0);
      const auto shade = std::uint8_t(60 + 120 * (1 - y / 64.0));
      const std::uint8_t px[4] = {shade, std::uint8_t(shade / 2), 20, std::uint8_t(255 * a)};
      std::memcpy(disc.At(x, y), px, 4);
    }
  }
  const pixels::RgbaImage skirt = panel::panelskin::Picture(imagecodec::EncodePng(disc).value());

  b.Part(img, plate, 1, 0, 160, 0, 160, 200, [&](pixels::RgbaView tile) {
    const panel::gfx::Color brown{58, 18, 8, 255}, shadow{24, 10, 2, 255}, red{168, 20, 8, 255};
    // Screen frame: a rounded-rectangle outline 0.8 units wide.
    b.Shade(tile, 170, 18, 140, 60, panel::gfx::Color{92, 54, 20, 255}, [&](double px, double py) {
      return 0.6 * b.Cover(std::fabs(Brush::RoundedBox(px - 240, py - 48, 68, 28, 1)) - 0.4);
    });
    // A sine through the screen, anti-aliased by distance to its samples.
    b.Shade(tile, 172, 20, 136, 56, red, [&](double px, double py) {
      const double y = 48 - 20 * std::sin((px - 172) / 136 * 2 * std::numbers::pi);
      return b.Cover(std::fabs(py - y) - 0.8);
    });
    // Soft shadow and ring round a knob, then the knob sprite over it.
    b.Shade(tile, 186, 94, 88, 88, shadow, [&](double px, double py) {
      return 0.5 * Brush::Smooth(1.4, 0.8, std::hypot(px - 230, py - 138) / 30);
    });
    b.Shade(tile, 190, 90, 80, 80, brown, [&](double px, double py) {
      return b.Cover(std::fabs(std::hypot(px - 230, py - 130) - 36) - 0.6);
    });
    b.Sprite(tile, skirt, 205, 105, 50, 50);
    b.Text(tile, 230, 184, 12.5, brown, "DRIVE");
    b.Text(tile, 185, 100, 8.5, brown, "SOFT");
    b.Text(tile, 275, 100, 8.5, brown, "HARD");
    b.Text(tile, 240, 48, 11, panel::gfx::Color{122, 20, 8, 255}, "NO SOUND YET");
  });
}

pixels::RgbaImage Render() {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {kWidth, kHeight}});
  PaintCanvas(img);
  PaintBrush(img);
  return img;
}

// Set PANEL_WRITE_PICTURE to a file name to save the rendering for inspection.
TEST(PanelScene, MatchesReference) {
  const pixels::RgbaImage actual = Render();
  if (const char* out = std::getenv("PANEL_WRITE_PICTURE")) {
    ASSERT_TRUE(testpixels::WritePng(out, actual));
  }
  // The scene is opaque, so the decoder's premultiplying changes nothing.
  auto reference = testpixels::ReadPicture(TARNEL_SOURCE_DIR "/tests/panel/data/scene.png");
  ASSERT_TRUE(reference) << reference.error().Text();
  ASSERT_EQ(reference->Bounds(), actual.Bounds());
  // Tolerates last-bit differences of the platform's trigonometry and rasteriser, not layout.
  const testpixels::Difference d = testpixels::Compare(actual, *reference);
  EXPECT_LE(d.worst, 12);
  EXPECT_LE(d.differing, 300);
}

}  // namespace
