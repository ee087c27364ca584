#include "panel/panelkit/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace panel::panelkit {

// Reaches the canvas's caches to tell a kept context or face map from a new one.
struct canvasProbe {
  static const raster::Context* context(const canvas& c) { return c.ctx_.get(); }
  static std::size_t faces(const canvas& c) { return c.faces_ ? c.faces_->size() : 0; }
};

namespace {

using gfx::RGBA;

RGBA blank(int w, int h) {
  return RGBA(gfx::Rectangle{{0, 0}, {w, h}});
}

Color pixel(const RGBA& img, int x, int y) {
  const std::uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2], p[3]};
}

TEST(CanvasArc, ThreeQuarterTurnOfRadius40Has129Points) {
  const double from = 0.75 * std::numbers::pi, to = from + 1.5 * std::numbers::pi;
  const std::vector<point> pts = arcPoints(100, 50, 40, from, to);
  ASSERT_EQ(pts.size(), 129u);  // n = ceil(1.5π·40/1.5) = 126
  EXPECT_NEAR(pts.front().x, 100 + 40 * std::cos(from), 1e-12);
  EXPECT_NEAR(pts.front().y, 50 + 40 * std::sin(from), 1e-12);
  EXPECT_NEAR(pts.back().x, 100 + 40 * std::cos(to), 1e-12);
  EXPECT_NEAR(pts.back().y, 50 + 40 * std::sin(to), 1e-12);
  // Point 64 of 128 steps is half-way: straight up from the centre (y grows downwards).
  EXPECT_NEAR(pts[64].x, 100, 1e-9);
  EXPECT_NEAR(pts[64].y, 10, 1e-9);
}

TEST(CanvasArc, ZeroSweepStillDrawsItsThreePoints) {
  EXPECT_EQ(arcPoints(0, 0, 10, 1, 1).size(), 3u);
  EXPECT_EQ(arcPoints(0, 0, 10, 0, NAN).size(), 3u);
}

TEST(CanvasTarget, SameImageNewScaleKeepsContextAndDropsFaces) {
  RGBA img = blank(40, 20);
  canvas c;
  c.target(img, 1);
  const raster::Context* first = canvasProbe::context(c);
  c.text(2, 15, 12, false, alignLeft, colorText, "x");
  ASSERT_EQ(canvasProbe::faces(c), 1u);

  c.target(img, 1);
  EXPECT_EQ(canvasProbe::context(c), first);
  EXPECT_EQ(canvasProbe::faces(c), 1u);

  c.target(img, 2);
  EXPECT_EQ(canvasProbe::context(c), first);
  EXPECT_EQ(canvasProbe::faces(c), 0u);

  RGBA other = blank(40, 20);
  c.target(other, 2);
  EXPECT_NE(canvasProbe::context(c), nullptr);
  EXPECT_NE(canvasProbe::context(c), first);
}

TEST(CanvasShapes, ClearAndFillAreOpaqueAndScaled) {
  RGBA img = blank(8, 8);
  canvas c;
  c.target(img, 2);
  c.clear(Color{29, 29, 31, 0});
  EXPECT_EQ(pixel(img, 7, 7), (Color{29, 29, 31, 255}));
  c.fill(Color{255, 255, 255, 10}, 0, 0, 1, 1);  // 2 × 2 device pixels
  EXPECT_EQ(pixel(img, 0, 0), (Color{255, 255, 255, 255}));
  EXPECT_EQ(pixel(img, 1, 1), (Color{255, 255, 255, 255}));
  EXPECT_EQ(pixel(img, 2, 0), (Color{29, 29, 31, 255}));
  EXPECT_EQ(pixel(img, 0, 2), (Color{29, 29, 31, 255}));
}

TEST(CanvasShapes, BoxDrawsAOneUnitBorder) {
  RGBA img = blank(40, 40);
  canvas c;
  c.target(img, 1);
  c.clear(colorBackground);
  c.box(colorBody, colorBorder, 10, 10, 20, 20, 4);
  EXPECT_EQ(pixel(img, 10, 20), colorBorder);
  EXPECT_EQ(pixel(img, 29, 20), colorBorder);
  EXPECT_EQ(pixel(img, 20, 10), colorBorder);
  EXPECT_EQ(pixel(img, 11, 20), colorBody);
  EXPECT_EQ(pixel(img, 20, 28), colorBody);
  EXPECT_EQ(pixel(img, 9, 20), colorBackground);
  EXPECT_EQ(pixel(img, 30, 20), colorBackground);
}

TEST(CanvasShapes, DiscCoversItsCentreNotItsBoxCorner) {
  RGBA img = blank(40, 40);
  canvas c;
  c.target(img, 2);
  c.clear(colorBackground);
  c.disc(colorAccent, 10, 10, 5);  // device centre 20, 20, radius 10
  EXPECT_EQ(pixel(img, 20, 20), colorAccent);
  EXPECT_EQ(pixel(img, 11, 11), colorBackground);
}

TEST(CanvasShapes, LineIsOpenAndScaledInWidth) {
  RGBA img = blank(40, 40);
  canvas c;
  c.target(img, 2);
  c.clear(colorBackground);
  const point pts[] = {{2, 5}, {15, 5}, {15, 15}};
  c.line(pts, colorText, 2);  // 4 device pixels wide
  EXPECT_EQ(pixel(img, 10, 9), colorText);
  EXPECT_EQ(pixel(img, 10, 11), colorText);
  EXPECT_EQ(pixel(img, 10, 13), colorBackground);
  EXPECT_EQ(pixel(img, 30, 20), colorText);
  // Not closed: nothing along the diagonal from the last point back to the first.
  EXPECT_EQ(pixel(img, 16, 20), colorBackground);
  c.line({}, colorAccent, 2);
}

}  // namespace
}  // namespace panel::panelkit
