#include <gtest/gtest.h>

#include <cmath>

#include "raster/raster2d.h"
#include "raster/test_image.h"

namespace {

using raster_test::kBlack;
using raster_test::kWhite;
using raster_test::TestImage;

// Area of the polygon a round arc of half-width w over `sweep` becomes: ⌊sweep/da⌋ inner points.
double ArcFanArea(double w, double sweep) {
  const double da = 2 * std::acos(w / (w + 0.125));
  const int n = int(std::floor(sweep / da));
  const double step = sweep / (n + 1);
  return (n + 1) * 0.5 * w * w * std::sin(step);
}

template <class Path>
TestImage Stroked(int size, double width, Path path) {
  return raster_test::WhiteOnBlack(size, size, [&](raster::Context& ctx) {
    ctx.SetLineWidth(width);
    ctx.ResetPath();
    path(ctx);
    ctx.DrawPath(raster::DrawPathMode::kStrokeOnly);
  });
}

TEST(RasterStroke, RoundCappedBandOfWidthTwo) {
  TestImage t = Stroked(32, 2, [](raster::Context& c) {
    c.MoveTo(10, 10);
    c.LineTo(20, 10);
  });
  for (int x = 10; x < 20; ++x) {
    EXPECT_EQ(t.at(x, 9)[0], 255) << x;
    EXPECT_EQ(t.at(x, 10)[0], 255) << x;
    EXPECT_EQ(t.at(x, 8)[0], 0) << x;
    EXPECT_EQ(t.at(x, 11)[0], 0) << x;
  }
  // The caps reach one pixel beyond each end and no farther.
  for (int y : {9, 10}) {
    EXPECT_GT(t.at(9, y)[0], 0);
    EXPECT_LT(t.at(9, y)[0], 255);
    EXPECT_GT(t.at(20, y)[0], 0);
    EXPECT_LT(t.at(20, y)[0], 255);
    EXPECT_EQ(t.at(8, y)[0], 0);
    EXPECT_EQ(t.at(21, y)[0], 0);
  }
  EXPECT_NEAR(t.CoveredArea(), 10 * 2 + 2 * ArcFanArea(1, M_PI), 0.05);
}

TEST(RasterStroke, RightAngleHasRoundOuterAndMiteredInnerCorner) {
  const double w = 2;  // half of width 4
  TestImage t = Stroked(64, 2 * w, [](raster::Context& c) {
    c.MoveTo(10, 10);
    c.LineTo(40, 10);
    c.LineTo(40, 40);
  });
  // Two bodies overlapping in the inner w×w square, the outer quarter fan and two caps.
  const double area =
      30 * 2 * w + 30 * 2 * w - w * w + ArcFanArea(w, M_PI / 2) + 2 * ArcFanArea(w, M_PI);
  EXPECT_NEAR(t.CoveredArea(), area, 0.1);
  EXPECT_EQ(t.at(39, 10)[0], 255) << "inner corner";
  // A bevelled corner would leave this pixel empty; the round one covers about 0.3 of it.
  EXPECT_GT(t.at(41, 8)[0], 40) << "outer corner is rounded, not cut";
  EXPECT_LT(t.at(41, 8)[0], 255);
}

TEST(RasterStroke, DegenerateInputsDrawNothing) {
  struct Case {
    const char* name;
    double width;
    void (*path)(raster::Context&);
  };
  const Case cases[] = {
      {"single point", 4, [](raster::Context& c) { c.MoveTo(8, 8); }},
      {"zero length", 4,
       [](raster::Context& c) {
         c.MoveTo(8, 8);
         c.LineTo(8, 8);
       }},
      {"zero width", 0,
       [](raster::Context& c) {
         c.MoveTo(2, 8);
         c.LineTo(14, 8);
       }},
  };
  for (const Case& c : cases) {
    TestImage t = Stroked(16, c.width, c.path);
    EXPECT_EQ(t.CoveredArea(), 0) << c.name;
  }
}

TEST(RasterStroke, ReversingPolylineStaysCovered) {
  // Doubling back on itself must not cancel coverage under the non-zero rule.
  TestImage t = Stroked(64, 4, [](raster::Context& c) {
    c.MoveTo(10, 20);
    c.LineTo(50, 20);
    c.LineTo(12, 21);
    c.LineTo(48, 40);
  });
  EXPECT_EQ(t.at(30, 20)[0], 255);
  EXPECT_EQ(t.at(30, 30)[0], 255);
  EXPECT_EQ(t.at(50, 20)[0], 255) << "round join at the turn";
  EXPECT_EQ(t.at(50, 19)[0], 255);
}

TEST(RasterStroke, NegativeWidthStrokesLikeItsMagnitude) {
  auto path = [](raster::Context& c) {
    c.MoveTo(5, 5);
    c.LineTo(25, 13);
    c.LineTo(9, 27);
  };
  EXPECT_EQ(Stroked(32, -3, path).Bytes(), Stroked(32, 3, path).Bytes());
}

}  // namespace

TEST(RasterStroke, ClosedPathGetsJoinsAllRound) {
  // FillRectangle leaves a closed polygon as the current path; stroking it draws a ring.
  const TestImage t = raster_test::WhiteOnBlack(40, 40, [](raster::Context& ctx) {
    ctx.SetFillColor(kBlack);
    ctx.FillRectangle(10, 10, 20, 20);
    ctx.SetLineWidth(2);
    ctx.DrawPath(raster::DrawPathMode::kStrokeOnly);
  });
  // Outer edge: the square grown by 1 with rounded corners; inner edge: the square shrunk by 1.
  const double ring = 20 * 20 + 4 * 20 * 1 + 4 * ArcFanArea(1, M_PI / 2) - 18 * 18;
  EXPECT_NEAR(t.CoveredArea(), ring, 0.05);
  EXPECT_EQ(t.at(20, 20)[0], 0) << "the inside stays open";
  EXPECT_EQ(t.at(10, 20)[0], 255);
  EXPECT_EQ(t.at(10, 10)[0], 255) << "the inner corner is mitered square";
}
