/*
 * Checks arc points directly, and a canvas by drawing on small images and reading single pixels
 * back. Each canvas test first calls Target with an image and a scale, because coordinates after
 * that are logical units which the scale turns into device pixels. CanvasProbe adds what pixels
 * can't show: whether the context and the faces survived a second Target.
 */
#include "panel/panelkit/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/pictures.h"

namespace panel::panelkit {

// Reaches the canvas's caches to tell a kept context or face map from a new one.
struct CanvasProbe {
  static const raster::Context* Context(const Canvas& c) { return c.ctx_.get(); }
  // Gives 0 both when there is no face map and when the map is empty.
  static std::size_t Faces(const Canvas& c) { return c.faces_ ? c.faces_->size() : 0; }
};

namespace {

using testpixels::PixelAt;

pixels::RgbaImage Blank(int w, int h) {
  return pixels::RgbaImage(pixels::Rect{{0, 0}, {w, h}});
}

TEST(CanvasArc, ThreeQuarterTurnOfRadius40Has129Points) {
  const double from = 0.75 * std::numbers::pi, to = from + 1.5 * std::numbers::pi;
  const std::vector<pixels::PointF> pts = ArcPoints(100, 50, 40, from, to);
  ASSERT_EQ(pts.size(), 129u);  // n = ceil(1.5π·40/1.5) = 126
  EXPECT_NEAR(pts.front().x, 100 + 40 * std::cos(from), 1e-12);
  EXPECT_NEAR(pts.front().y, 50 + 40 * std::sin(from), 1e-12);
  EXPECT_NEAR(pts.back().x, 100 + 40 * std::cos(to), 1e-12);
  EXPECT_NEAR(pts.back().y, 50 + 40 * std::sin(to), 1e-12);
  // Point 64 of 128 steps is half-way: straight up from the centre (y grows downwards).
  EXPECT_NEAR(pts[64].x, 100, 1e-9);
  // The half-way angle is 0.75π + 0.75π = 1.5π, whose sine is -1, so y = 50 - 40 = 10.
  EXPECT_NEAR(pts[64].y, 10, 1e-9);
}

TEST(CanvasArc, ZeroSweepStillDrawsItsThreePoints) {
  EXPECT_EQ(ArcPoints(0, 0, 10, 1, 1).size(), 3u);
  // A NaN sweep must end up like an empty one: converting NaN to an integer step count would be
  // undefined.
  EXPECT_EQ(ArcPoints(0, 0, 10, 0, NAN).size(), 3u);
}

TEST(CanvasTarget, SameImageNewScaleKeepsContextAndDropsFaces) {
  pixels::RgbaImage img = Blank(40, 20);
  Canvas c;
  c.Target(img, 1);
  const raster::Context* first = CanvasProbe::Context(c);
  // Drawing text is what puts a face in the map; Target alone leaves nothing to count.
  c.Text(2, 15, 12, false, kAlignLeft, kColorText, "x");
  ASSERT_EQ(CanvasProbe::Faces(c), 1u);

  c.Target(img, 1);
  EXPECT_EQ(CanvasProbe::Context(c), first);
  EXPECT_EQ(CanvasProbe::Faces(c), 1u);

  // Faces go with the scale, the context with the image, so only the faces are dropped here.
  c.Target(img, 2);
  EXPECT_EQ(CanvasProbe::Context(c), first);
  EXPECT_EQ(CanvasProbe::Faces(c), 0u);

  // img is still alive, so other is sure to be a different object at a different address.
  pixels::RgbaImage other = Blank(40, 20);
  c.Target(other, 2);
  EXPECT_NE(CanvasProbe::Context(c), nullptr);
  EXPECT_NE(CanvasProbe::Context(c), first);
}

TEST(CanvasShapes, ClearAndFillAreOpaqueAndScaled) {
  pixels::RgbaImage img = Blank(8, 8);
  Canvas c;
  c.Target(img, 2);
  // The alpha of 0 is ignored: clear writes 255, and so does Fill with its alpha of 10.
  c.clear(Color{29, 29, 31, 0});
  EXPECT_EQ(PixelAt(img, 7, 7), (Color{29, 29, 31, 255}));
  c.Fill(Color{255, 255, 255, 10}, 0, 0, 1, 1);  // 2 × 2 device pixels
  EXPECT_EQ(PixelAt(img, 0, 0), (Color{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(img, 1, 1), (Color{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(img, 2, 0), (Color{29, 29, 31, 255}));
  EXPECT_EQ(PixelAt(img, 0, 2), (Color{29, 29, 31, 255}));
}

TEST(CanvasShapes, BoxDrawsAOneUnitBorder) {
  pixels::RgbaImage img = Blank(40, 40);
  Canvas c;
  c.Target(img, 1);
  c.clear(kColorBackground);
  c.Box(kColorBody, kColorBorder, 10, 10, 20, 20, 4);
  // The border lies inside the box, which spans pixels 10 to 29: 10 and 29 are border, 11 and 28
  // body, 9 and 30 background.
  EXPECT_EQ(PixelAt(img, 10, 20), kColorBorder);
  EXPECT_EQ(PixelAt(img, 29, 20), kColorBorder);
  EXPECT_EQ(PixelAt(img, 20, 10), kColorBorder);
  EXPECT_EQ(PixelAt(img, 11, 20), kColorBody);
  EXPECT_EQ(PixelAt(img, 20, 28), kColorBody);
  EXPECT_EQ(PixelAt(img, 9, 20), kColorBackground);
  EXPECT_EQ(PixelAt(img, 30, 20), kColorBackground);
}

TEST(CanvasShapes, DiscCoversItsCentreNotItsBoxCorner) {
  pixels::RgbaImage img = Blank(40, 40);
  Canvas c;
  c.Target(img, 2);
  c.clear(kColorBackground);
  c.Disc(kColorAccent, 10, 10, 5);  // device centre 20, 20, radius 10
  EXPECT_EQ(PixelAt(img, 20, 20), kColorAccent);
  // Pixel centre (11.5, 11.5) is about 12 from (20, 20), beyond the radius of 10 but inside the
  // disc's bounding box.
  EXPECT_EQ(PixelAt(img, 11, 11), kColorBackground);
}

TEST(CanvasShapes, LineIsOpenAndScaledInWidth) {
  pixels::RgbaImage img = Blank(40, 40);
  Canvas c;
  c.Target(img, 2);
  c.clear(kColorBackground);
  const pixels::PointF pts[] = {{2, 5}, {15, 5}, {15, 15}};
  c.Line(pts, kColorText, 2);  // 4 device pixels wide
  // Logical y 5 is device row 10, and the width of 4 covers 8 to 12: rows 9 and 11 are inside, 13
  // is outside.
  EXPECT_EQ(PixelAt(img, 10, 9), kColorText);
  EXPECT_EQ(PixelAt(img, 10, 11), kColorText);
  EXPECT_EQ(PixelAt(img, 10, 13), kColorBackground);
  EXPECT_EQ(PixelAt(img, 30, 20), kColorText);
  // Not closed: nothing along the diagonal from the last point back to the first.
  EXPECT_EQ(PixelAt(img, 16, 20), kColorBackground);
  // An empty list of points must be accepted; no pixel is checked after it.
  c.Line({}, kColorAccent, 2);
}

}  // namespace
}  // namespace panel::panelkit
