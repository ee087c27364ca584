/*
 * Exercises the public drawing context from end to end: coverage of simple shapes, default state,
 * path modes, buffer layout and clipping. Two tests look below it at the vertices generated for
 * ellipses and rounded rectangles. The clipping tests feed in coordinates that are far outside,
 * enormous or not finite, and images that cannot be drawn on, and check that nothing is written
 * where it should not be. Guard bytes around or in the buffers reveal stray writes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "raster/internal/path.h"
#include "raster/internal/shapes.h"
#include "raster/raster2d.h"
#include "raster/test_image.h"

namespace {

using raster_test::kBlack;
using raster_test::kWhite;
using raster_test::TestImage;
using raster_test::WhiteOnBlack;

TEST(RasterFacade, UnitRectangleSetsOnePixel) {
  const TestImage t =
      WhiteOnBlack(4, 4, [](raster::Context& ctx) { ctx.FillRectangle(0, 0, 1, 1); });
  EXPECT_EQ(t.at(0, 0)[0], 255);
  EXPECT_EQ(t.at(0, 0)[3], 255);
  // Edges on whole pixels must not bleed into the neighbours.
  EXPECT_EQ(t.at(1, 0)[0], 0);
  EXPECT_EQ(t.at(0, 1)[0], 0);
}

TEST(RasterFacade, HalfPixelOffsetSplitsCoverage) {
  const TestImage t =
      WhiteOnBlack(4, 2, [](raster::Context& ctx) { ctx.FillRectangle(0.5, 0, 1, 1); });
  // Each pixel is half covered, 128 of 256 units, so the two bytes do not add up to 255.
  EXPECT_EQ(t.at(0, 0)[0], 128);
  EXPECT_EQ(t.at(1, 0)[0], 128);
  EXPECT_EQ(t.at(2, 0)[0], 0);
  EXPECT_EQ(t.at(0, 1)[0], 0);
}

TEST(RasterFacade, ClearAllWritesEveryByteAndEmptiesPath) {
  TestImage t(5, 3);
  raster::Context ctx(t.View());
  // This path is left unfinished on purpose, so that ClearAll has something to empty.
  ctx.MoveTo(0, 0);
  ctx.LineTo(5, 3);
  ctx.ClearAll({29, 29, 31, 255});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t* p = t.at(x, y);
      EXPECT_EQ(p[0], 29);
      EXPECT_EQ(p[1], 29);
      EXPECT_EQ(p[2], 31);
      EXPECT_EQ(p[3], 255);
    }
  EXPECT_TRUE(t.GuardsIntact());
  // The path was emptied: stroking now draws nothing.
  ctx.SetLineWidth(4);
  ctx.DrawPath(raster::DrawPathMode::kStrokeOnly);
  // The line colour is still the default black, so a surviving path, stroked 4 wide from (0, 0) to
  // (5, 3), would turn this pixel to 0.
  EXPECT_EQ(t.at(2, 1)[0], 29);
}

TEST(RasterFacade, ContextDefaults) {
  TestImage t(2, 2);
  const raster::Context ctx(t.View());
  EXPECT_EQ(ctx.FillColor(), kBlack);
  EXPECT_EQ(ctx.LineColor(), kBlack);
  EXPECT_EQ(ctx.LineWidth(), 1);
}

TEST(RasterFacade, CircleOfRadius24Has31Vertices) {
  raster::internal::PathStorage path;
  // The step for radius 24 is 2 · acos(24 / 24.125), about 0.204, and 2π divided by it is 30.8,
  // which rounds to 31.
  raster::internal::AppendEllipse(path, 50, 50, 24, 24, 1.0);
  ASSERT_EQ(path.size(), 32u);  // 31 vertices and the closing end-of-polygon
  EXPECT_EQ(path[31].command, raster::internal::PathCommand::kEndPoly);
  EXPECT_TRUE(path[31].close);
  // Evenly spaced at 2π·i/n, counter-clockwise in y-up terms.
  for (int i = 0; i < 31; ++i) {
    const double a = 2 * M_PI * i / 31;
    EXPECT_NEAR(path[std::size_t(i)].x, 50 + 24 * std::cos(a), 1e-9);
    EXPECT_NEAR(path[std::size_t(i)].y, 50 + 24 * std::sin(a), 1e-9);
  }
}

TEST(RasterFacade, RoundedRectangleCornersFollowTheArcStep) {
  // Independent count: a start point, one every da while below the end − da/4, the end point.
  auto corner_points = [](double r) {
    const double da = 2 * std::acos(r / (r + 0.125));
    int n = 1;
    // The margin of da / 4 keeps a step point from landing almost on top of the end point. For r =
    // 8, da is 0.351 and the limit lies 1.483 past the start, so four step points fit and the
    // corner has six points in all.
    for (double a = M_PI + da; a < 1.5 * M_PI - da / 4; a += da) ++n;
    return n + 1;
  };
  struct Case {
    double w, h, r, effective;
  };
  // In the last case the radius 30 is cut to 10, half of the shorter side, so that two corners
  // just fit along it.
  for (const Case c :
       {Case{100, 60, 8, 8}, Case{100, 60, 12, 12}, Case{100, 60, 3, 3}, Case{40, 20, 30, 10}}) {
    raster::internal::PathStorage path;
    raster::internal::AppendRoundedRect(path, c.w, c.h, 0, 0, c.r);  // corners out of order
    // Four corners plus the end-of-polygon entry: for r = 8 that is 4 · 6 + 1 = 25.
    EXPECT_EQ(path.size(), std::size_t(4 * corner_points(c.effective) + 1)) << c.r;
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
    for (const auto& v : path) {
      // The closing entry is a command and not a point of the outline, so it must not affect the
      // extremes.
      if (v.command == raster::internal::PathCommand::kEndPoly) continue;
      min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
      min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
    }
    // The extremes show that the arcs reach all four sides, even though the corners were passed in
    // reverse.
    EXPECT_NEAR(min_x, 0, 1e-9);
    EXPECT_NEAR(max_x, c.w, 1e-9);
    EXPECT_NEAR(min_y, 0, 1e-9);
    EXPECT_NEAR(max_y, c.h, 1e-9);
  }
}

TEST(RasterFacade, NonPositiveRadiusGivesSquareCorners) {
  // The shapes are passed as plain function pointers, so the lambdas below cannot capture and get
  // the radius as an argument.
  auto filled = [](void (*fill)(raster::Context&, double), double r) {
    return WhiteOnBlack(16, 16, [&](raster::Context& ctx) { fill(ctx, r); }).Bytes();
  };
  // Fractional edges bring partly covered pixels into the comparison, so the two ways of drawing
  // must agree on those bytes too.
  auto rect = [](raster::Context& c, double) { c.FillRectangle(2.25, 3.5, 9.75, 8.125); };
  auto rounded = [](raster::Context& c, double r) {
    c.FillRoundedRectangle(2.25, 3.5, 9.75, 8.125, r);
  };
  const auto square = filled(rect, 0);
  EXPECT_EQ(filled(rounded, 0), square);
  EXPECT_EQ(filled(rounded, -1), square);
  // A positive radius must differ, which shows that the comparison can tell the shapes apart.
  EXPECT_NE(filled(rounded, 2), square);
}

TEST(RasterFacade, NegativeStrideStoresFirstRowLast) {
  TestImage t(3, 3);
  // A row is 3 · 4 = 12 bytes. With the stride negated, row 0 of the context is the last row in
  // memory, so its top left pixel appears at (0, 2) in the test image.
  raster::Context ctx(pixels::RgbaView(t.Pixels(), 3, 3, -12));
  ctx.ClearAll(kBlack);
  ctx.SetFillColor(kWhite);
  ctx.FillRectangle(0, 0, 1, 1);
  EXPECT_EQ(t.at(0, 2)[0], 255);
  EXPECT_EQ(t.at(0, 0)[0], 0);
  EXPECT_TRUE(t.GuardsIntact());
}

// Fills white over black on a guarded 16×16 image and returns it.
template <class Draw>
TestImage Drawn(Draw draw) {
  return WhiteOnBlack(16, 16, draw);
}

TEST(RasterClipping, ShapesAreClippedToTheImage) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    void (*draw)(raster::Context&);
    double area;  // expected covered pixels
  };
  // Each area counts only what falls inside the 16 by 16 image. The first rectangle runs from (-4,
  // -4) to (4, 6), which leaves 4 · 6 = 24 pixels. Huge but finite shapes must still cover what
  // they overlap, up to all 256, while a NaN or infinite argument draws nothing. That includes the
  // radius of minus infinity, which does not fall back to square corners as -1 does.
  const Case cases[] = {
      {"partly outside", [](raster::Context& c) { c.FillRectangle(-4, -4, 8, 10); }, 4 * 6},
      {"past right and bottom", [](raster::Context& c) { c.FillRectangle(12, 10, 9, 9); }, 4 * 6},
      {"wholly left", [](raster::Context& c) { c.FillRectangle(-30, 2, 10, 5); }, 0},
      {"wholly right", [](raster::Context& c) { c.FillRectangle(30, 2, 10, 5); }, 0},
      {"wholly below", [](raster::Context& c) { c.FillCircle(8, 40, 5); }, 0},
      {"huge rectangle", [](raster::Context& c) { c.FillRectangle(-1e9, -1e9, 2e9, 2e9); }, 256},
      {"huge circle", [](raster::Context& c) { c.FillCircle(8, 8, 1e9); }, 256},
      {"enormous circle", [](raster::Context& c) { c.FillCircle(8, 8, 1e300); }, 256},
      {"huge rounded", [](raster::Context& c) { c.FillRoundedRectangle(-1e9, 0, 2e9, 4, 1e9); },
       64},
      {"huge stroke",
       [](raster::Context& c) {
         // Two pixels wide across all 16 columns makes 32; both ends lie far outside the image.
         c.SetLineWidth(2);
         c.ResetPath();
         c.MoveTo(-1e9, 8);
         c.LineTo(1e9, 8);
         c.DrawPath(raster::DrawPathMode::kStrokeOnly);
       },
       32},
      {"huge width",
       [](raster::Context& c) {
         // The line is short but its width alone covers the whole image.
         c.SetLineWidth(1e9);
         c.ResetPath();
         c.MoveTo(4, 4);
         c.LineTo(6, 6);
         c.DrawPath(raster::DrawPathMode::kStrokeOnly);
       },
       256},
      {"NaN circle", [](raster::Context& c) { c.FillCircle(kNaN, 8, 4); }, 0},
      {"infinite radius", [](raster::Context& c) { c.FillCircle(8, 8, kInf); }, 0},
      {"NaN rectangle", [](raster::Context& c) { c.FillRectangle(2, 2, kNaN, 4); }, 0},
      {"infinite rounded", [](raster::Context& c) { c.FillRoundedRectangle(2, 2, 4, 4, -kInf); },
       0},
      {"stroke with one infinite vertex",
       [](raster::Context& c) {
         // The first segment is finite and inside the image, yet the area must be 0: one infinite
         // vertex drops the whole path, not just the segment that touches it.
         c.SetLineWidth(2);
         c.ResetPath();
         c.MoveTo(2, 8);
         c.LineTo(14, 8);
         c.LineTo(kInf, 2);
         c.DrawPath(raster::DrawPathMode::kStrokeOnly);
       },
       0},
      {"NaN width",
       [](raster::Context& c) {
         c.SetLineWidth(kNaN);
         c.ResetPath();
         c.MoveTo(2, 8);
         c.LineTo(14, 8);
         c.DrawPath(raster::DrawPathMode::kStrokeOnly);
       },
       0},
  };
  for (const Case& c : cases) {
    TestImage t = Drawn(c.draw);
    // The tolerance is a small fraction of a pixel, so these cases must come out practically
    // exact.
    EXPECT_NEAR(t.CoveredArea(), c.area, 0.01) << c.name;
    EXPECT_TRUE(t.GuardsIntact()) << c.name;
  }
}

TEST(RasterClipping, UnusableImagesDrawNothing) {
  struct Case {
    int width, height, stride;
    std::size_t bytes;
  };
  // A usable 4 by 4 image needs a stride of at least 16 and 64 bytes. Each case breaks one of
  // these conditions, the last by being a single pixel short.
  const Case cases[] = {
      {0, 4, 16, 64},  {4, 0, 16, 64}, {-4, 4, 16, 64},
      {4, -4, 16, 64}, {4, 4, 8, 64},  // stride shorter than a row
      {4, 4, 16, 60},                  // buffer shorter than the rows
  };
  for (const Case& c : cases) {
    // The whole buffer holds the guard value, so a write anywhere in it shows up.
    std::vector<std::uint8_t> bytes(c.bytes, raster_test::kGuard);
    raster::Context ctx(pixels::RgbaView(bytes, c.width, c.height, c.stride));
    ctx.ClearAll(kWhite);
    ctx.SetFillColor(kWhite);
    ctx.FillRectangle(0, 0, 4, 4);
    ctx.FillCircle(2, 2, 2);
    ctx.SetLineWidth(3);
    ctx.ResetPath();
    ctx.MoveTo(0, 0);
    ctx.LineTo(4, 4);
    ctx.DrawPath(raster::DrawPathMode::kFillAndStroke);
    for (std::uint8_t b : bytes) ASSERT_EQ(b, raster_test::kGuard) << c.width << "x" << c.height;
  }
}

TEST(RasterFacade, TransparentColourDrawsNothing) {
  TestImage t = Drawn([](raster::Context& c) {
    // Replaces the white fill that the helper had set. The rectangle covers the full image, so any
    // effect of an alpha of 0 would be seen.
    c.SetFillColor({255, 255, 255, 0});
    c.FillRectangle(0, 0, 16, 16);
  });
  EXPECT_EQ(t.CoveredArea(), 0);
}

TEST(RasterFacade, DrawPathModesPickTheirColours) {
  // Fill is pure red and line pure blue, so the channels tell which of the two colours reached a
  // pixel.
  auto centre = [](void (*draw)(raster::Context&)) {
    const TestImage t = WhiteOnBlack(16, 16, [&](raster::Context& ctx) {
      ctx.SetFillColor({200, 0, 0, 255});
      ctx.SetLineColor({0, 0, 200, 255});
      ctx.SetLineWidth(2);
      // The square is left open after three sides. Its top edge at y = 2 is stroked from 1 to 3,
      // so pixel (8, 1) lies in the stroke but outside the fill.
      ctx.ResetPath();
      ctx.MoveTo(2, 2);
      ctx.LineTo(14, 2);
      ctx.LineTo(14, 14);
      ctx.LineTo(2, 14);
      draw(ctx);
    });
    return std::array<int, 4>{t.at(8, 8)[0], t.at(8, 8)[2], t.at(8, 1)[0], t.at(8, 1)[2]};
  };
  using M = raster::DrawPathMode;
  // {red, blue} at the centre, then {red, blue} just outside the top edge, inside the stroke
  EXPECT_EQ(centre([](raster::Context& c) { c.DrawPath(M::kFillOnly); }),
            (std::array<int, 4>{200, 0, 0, 0}));
  EXPECT_EQ(centre([](raster::Context& c) { c.DrawPath(M::kStrokeOnly); }),
            (std::array<int, 4>{0, 0, 0, 200}));
  EXPECT_EQ(centre([](raster::Context& c) { c.DrawPath(M::kFillAndStroke); }),
            (std::array<int, 4>{200, 0, 0, 200}));
  // The interior takes the line colour and no stroke is drawn, so the pixel above the edge stays
  // black.
  EXPECT_EQ(centre([](raster::Context& c) { c.DrawPath(M::kFillWithLineColor); }),
            (std::array<int, 4>{0, 200, 0, 0}));
}

}  // namespace

namespace {

// Random shapes with coordinates from tiny to huge, some not finite: nothing may land outside
// the buffer and every call must return.
TEST(RasterClipping, RandomWildShapesStayInsideTheBuffer) {
  // The fixed seed makes the number stream repeatable. The order in which the arguments of one
  // call draw from it is unspecified in C++, so the shapes can differ between compilers.
  std::mt19937 rng(99);
  const double wild[] = {0,
                         0.5,
                         -0.5,
                         3.3,
                         7.9,
                         12.1,
                         -40,
                         55,
                         1e3,
                         -1e3,
                         1e9,
                         -1e9,
                         1e15,
                         -1e15,
                         1e300,
                         -1e300,
                         std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(wild) - 1);
  // The range reaches past both sides of the 16 pixel image, so ordinary values often cross its
  // edges.
  std::uniform_real_distribution<double> near(-4, 20);
  // About a third of the values come from the wild list, so a shape often mixes ordinary and
  // extreme coordinates.
  auto value = [&] { return rng() % 3 == 0 ? wild[pick(rng)] : near(rng); };
  TestImage t(16, 16);
  raster::Context ctx(t.View());
  ctx.ClearAll(kBlack);
  // One context serves all 600 rounds, 150 for each kind of shape, so state left by a wild shape
  // carries over into the next.
  for (int i = 0; i < 600; ++i) {
    ctx.SetFillColor({std::uint8_t(rng()), std::uint8_t(rng()), 255, std::uint8_t(rng())});
    ctx.SetLineColor({255, std::uint8_t(rng()), 0, 255});
    switch (i % 4) {
      case 0:
        ctx.FillRectangle(value(), value(), value(), value());
        break;
      case 1:
        ctx.FillRoundedRectangle(value(), value(), value(), value(), value());
        break;
      case 2:
        ctx.FillCircle(value(), value(), value());
        break;
      case 3:
        ctx.SetLineWidth(value());
        // Without the reset the vertices of earlier strokes, some not finite, would still be in
        // the path.
        ctx.ResetPath();
        ctx.MoveTo(value(), value());
        for (int k = 0; k < 5; ++k) ctx.LineTo(value(), value());
        ctx.DrawPath(raster::DrawPathMode::kStrokeOnly);
        break;
    }
  }
  // What the shapes look like is not checked, only that the bytes around the image are unchanged
  // after all rounds.
  EXPECT_TRUE(t.GuardsIntact());
}

}  // namespace
