/*
 * Checks how much of each pixel the rasteriser covers, against geometry computed here. Whole
 * shapes are compared by total area, and one triangle pixel by pixel with an exact clipped area.
 * Two tests drive the internal Raster2D directly, to switch between the non-zero and even-odd
 * rules, and the last one checks the gamma table against its formula. White is drawn on black, so
 * a channel's value can be read as coverage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/internal/gamma.h"
#include "raster/internal/raster2d.h"
#include "raster/raster2d.h"
#include "raster/test_image.h"

namespace {

using raster_test::kBlack;
using raster_test::kWhite;
using raster_test::TestImage;
using raster_test::WhiteOnBlack;

struct P {
  double x, y;
};

// Sums the cross products of neighbouring vertices, wrapping from the last to the first, so the
// polygon must not repeat its start point. The absolute value makes the winding direction
// irrelevant.
double Shoelace(const std::vector<P>& poly) {
  double twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const P& a = poly[i];
    const P& b = poly[(i + 1) % poly.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

// The polygon the engine is asked for, built here from the shape's own definition.
std::vector<P> CirclePolygon(double cx, double cy, double r) {
  // The angle step shrinks as the radius grows. For r = 24 it is about 0.204, so 2π / da is 30.8
  // and the circle gets 31 sides. That polygon's area is about 1797 against 1810 for the true
  // circle, so comparing with πr² would miss the tolerance of 1.
  const double da = 2 * std::acos(r / (r + 0.125));
  const int n = int(std::lround(2 * M_PI / da));
  std::vector<P> poly;
  for (int i = 0; i < n; ++i) {
    poly.push_back({cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)});
  }
  return poly;
}

void FillPolygon(raster::Context& ctx, const std::vector<P>& poly) {
  ctx.ResetPath();
  ctx.MoveTo(poly[0].x, poly[0].y);
  // No line back to the start is added, because filling closes the outline.
  for (std::size_t i = 1; i < poly.size(); ++i) ctx.LineTo(poly[i].x, poly[i].y);
  ctx.DrawPath(raster::DrawPathMode::kFillOnly);
}

std::vector<P> RotatedTriangle(double cx, double cy, double size, double turn) {
  std::vector<P> poly;
  for (int i = 0; i < 3; ++i) {
    const double a = turn + 2 * M_PI * i / 3;
    // Uneven arms so that no edge is axis-aligned.
    const double r = size * (1 + 0.3 * i);
    poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return poly;
}

TEST(RasterCoverage, TotalCoverageMatchesAnalyticArea) {
  struct Rect {
    double x, y, w, h;
  };
  const Rect rects[] = {{3.25, 4.75, 10.5, 7.125},
                        {0.1, 0.9, 0.3, 0.3},
                        {20.5, 2.5, 33.33, 1.01},
                        {7.77, 30.01, 41.3, 17.9},
                        {1.5, 1.5, 60, 60}};
  for (const Rect& r : rects) {
    const TestImage t =
        WhiteOnBlack(64, 64, [&](raster::Context& ctx) { ctx.FillRectangle(r.x, r.y, r.w, r.h); });
    EXPECT_NEAR(t.CoveredArea(), r.w * r.h, 1.0) << r.x << "," << r.y;
  }

  struct Circle {
    double cx, cy, r;
  };
  for (const Circle& c : {Circle{32.3, 31.7, 24}, Circle{10.5, 50.25, 3.3},
                          Circle{40.1, 20.9, 15.5}, Circle{5.05, 5.95, 0.8}}) {
    const TestImage t =
        WhiteOnBlack(64, 64, [&](raster::Context& ctx) { ctx.FillCircle(c.cx, c.cy, c.r); });
    EXPECT_NEAR(t.CoveredArea(), Shoelace(CirclePolygon(c.cx, c.cy, c.r)), 1.0) << c.r;
  }

  for (double turn : {0.1, 0.7, 1.3, 2.9, 4.4}) {
    // The longest arm is 1.6 · 12.3 = 19.7, so every turn keeps the triangle inside the 64 by 64
    // image and clipping takes no area away.
    const std::vector<P> tri = RotatedTriangle(31.37, 29.81, 12.3, turn);
    const TestImage t = WhiteOnBlack(64, 64, [&](raster::Context& ctx) { FillPolygon(ctx, tri); });
    EXPECT_NEAR(t.CoveredArea(), Shoelace(tri), 1.0) << turn;
  }
}

// A pentagram: its inner pentagon has winding number 2.
TEST(RasterCoverage, NonZeroFillsTheStarCentreEvenOddLeavesItOut) {
  for (bool even_odd : {false, true}) {
    TestImage t(64, 64);
    raster::internal::Raster2D r2d;
    r2d.Attach(raster::internal::RenderingBuffer(t.View()));
    r2d.ClearAll(kBlack);
    r2d.SetFillColor(kWhite);
    r2d.SetEvenOdd(even_odd);
    for (int i = 0; i < 5; ++i) {
      // 2 · i % 5 visits the corners in the order 0, 2, 4, 1, 3, which makes the edges cross.
      // Starting at -π/2 puts the first tip at the top, at (32, 2).
      const double a = -M_PI / 2 + 2 * M_PI * (2 * i % 5) / 5;
      const double x = 32 + 30 * std::cos(a), y = 32 + 30 * std::sin(a);
      if (i == 0) {
        r2d.Path().MoveTo(x, y);
      } else {
        r2d.Path().LineTo(x, y);
      }
    }
    r2d.Path().EndPoly(true);
    r2d.DrawPath(raster::DrawPathMode::kFillOnly);
    EXPECT_EQ(t.at(32, 32)[0], even_odd ? 0 : 255);
    // The points of the star have winding number 1, so both rules fill them.
    EXPECT_EQ(t.at(32, 6)[0], 255) << "a point of the star";
    EXPECT_EQ(t.at(2, 60)[0], 0);
  }
}

// Area of a polygon inside the unit pixel (px, py), by clipping it to the pixel's four sides.
double PixelArea(std::vector<P> poly, int px, int py) {
  // One pass keeps the corners on the inner side and adds a crossing point wherever an edge
  // changes sides. The cut functions divide by the difference of the two ends, which cannot be
  // zero because they are called only for ends on different sides.
  auto clip = [](const std::vector<P>& in, auto inside, auto cut) {
    std::vector<P> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const P& a = in[i];
      const P& b = in[(i + 1) % in.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cut(a, b));
    }
    return out;
  };
  auto at_x = [](double x) {
    return [x](const P& a, const P& b) {
      return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto at_y = [](double y) {
    return [y](const P& a, const P& b) {
      return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  // Each pass clips the result of the one before, so after four passes only the part inside the
  // pixel is left.
  poly = clip(
      poly, [&](const P& p) { return p.x >= px; }, at_x(px));
  poly = clip(
      poly, [&](const P& p) { return p.x <= px + 1; }, at_x(px + 1));
  poly = clip(
      poly, [&](const P& p) { return p.y >= py; }, at_y(py));
  poly = clip(
      poly, [&](const P& p) { return p.y <= py + 1; }, at_y(py + 1));
  // Fewer than three corners enclose nothing, which is the usual result for a pixel the polygon
  // does not reach.
  return poly.size() < 3 ? 0 : Shoelace(poly);
}

// Vertices on whole subpixels, so only the edge stepping stands between the engine and the
// exact area of each pixel (in 1/256 units, clamped to 255); stepping puts the crossing of each
// row and column boundary on a whole subpixel, worth about one unit.
TEST(RasterCoverage, EveryPixelMatchesItsExactArea) {
  const std::vector<P> tri{{3 + 17 / 256.0, 2 + 201 / 256.0},
                           {27 + 99 / 256.0, 9 + 3 / 256.0},
                           {8 + 250 / 256.0, 29 + 128 / 256.0}};
  const TestImage t = WhiteOnBlack(32, 32, [&](raster::Context& ctx) { FillPolygon(ctx, tri); });
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // A full pixel is worth 256 units but a byte holds at most 255, hence the clamp; half a
      // pixel is 128.
      const double exact = std::min(255.0, PixelArea(tri, x, y) * 256);
      EXPECT_NEAR(t.at(x, y)[0], exact, 1.5) << x << "," << y;
    }
  }
}

// Under even-odd a pixel covered once fully and once by half is covered by half: 384 folds to 128.
TEST(RasterCoverage, EvenOddFoldsPartialDoubleCover) {
  for (bool even_odd : {false, true}) {
    TestImage t(8, 8);
    raster::internal::Raster2D r2d;
    r2d.Attach(raster::internal::RenderingBuffer(t.View()));
    r2d.ClearAll(kBlack);
    r2d.SetFillColor(kWhite);
    r2d.SetEvenOdd(even_odd);
    // The squares span x from 1 to 5 and from 2.5 to 6.5. Both go into one path, because the rule
    // acts on the summed cover of a single fill; two separate fills would simply paint over each
    // other.
    for (double x0 : {1.0, 2.5}) {
      r2d.Path().MoveTo(x0, 1);
      r2d.Path().LineTo(x0 + 4, 1);
      r2d.Path().LineTo(x0 + 4, 5);
      r2d.Path().LineTo(x0, 5);
      r2d.Path().EndPoly(true);
    }
    r2d.DrawPath(raster::DrawPathMode::kFillOnly);
    // Pixel 2 sums to 256 + 128 = 384, and even-odd folds that to 512 - 384 = 128. Pixel 3 is
    // covered twice, 512, and folds to 0. Pixel 1 lies in the first square only.
    EXPECT_EQ(t.at(2, 3)[0], even_odd ? 128 : 255);
    EXPECT_EQ(t.at(3, 3)[0], even_odd ? 0 : 255);
    EXPECT_EQ(t.at(1, 3)[0], 255);
  }
}

TEST(RasterCoverage, GammaTableFollowsItsFormula) {
  const raster::internal::GammaTable identity;
  // A table built without arguments must change nothing.
  for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);

  const double g = 2.2, m = 0.6;
  const raster::internal::GammaTable table(g, m);
  EXPECT_EQ(table[0], 0);
  // The expected value is cast to a byte and so truncated, not rounded.
  EXPECT_EQ(table[255], std::uint8_t(255 * m));
  for (unsigned i = 1; i < 255; ++i) {
    // For i = 64 the power is about 0.533, so 153 · 0.533 = 81.6 is stored as 81.
    EXPECT_EQ(table[i], std::uint8_t(std::floor(255 * m * std::pow(i / 255.0, 1 / g)))) << i;
  }
}

}  // namespace
