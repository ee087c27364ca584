// What is painted once per size onto the front plate: the screen's grid, scales and frames,
// and the printed titles.
#include <cmath>
#include <utility>

#include "tarnel/editor/amp_head.h"

namespace tarnel::editor {

namespace {

// The frequency, in hertz, places the label, and the text is only what is printed there, so both
// must change together.
struct Label {
  double frequency;
  const char* text;
};

constexpr Label kFrequencyLabels[] = {{20, "20"},     {50, "50"},    {100, "100"}, {200, "200"},
                                      {500, "500"},   {1000, "1k"},  {2000, "2k"}, {5000, "5k"},
                                      {10000, "10k"}, {20000, "20k"}};

struct LevelLine {
  double decibels;
  const char* text;
};

// PaintResponse draws a level at (6 - dB) / 48 of the screen's height, which puts 0 at 0.125 and
// -36 at 0.875; Level must give the same fractions, or the curve no longer reads true against
// these lines.
constexpr LevelLine kLevelLines[] = {
    {0, "0"}, {-12, "\u221212"}, {-24, "\u221224"}, {-36, "\u221236"}};

}  // namespace

void AmpHead::PaintGrid(pixels::RgbaView img) {
  // k times the decade runs 10 to 90, 100 to 900 and so on; the range test drops 10 and what lies
  // above 20000, which leaves 8 + 9 + 9 + 2 = 28 lines.
  double decade = 10;
  for (int m = 1; m <= 4; ++m, decade *= 10) {
    for (int k = 1; k <= 9; ++k) {
      const double f = k * decade;
      if (f < 20 || f > 20000) continue;
      const double x = Axis(f);
      Line(img, x, kScreenTop, x, kScreenBottom, 0.6, kSepia, k == 1 ? 0.42 : 0.16);
    }
  }
  // Frequency labels under the windows, level labels left of them.
  const double below = kScreenBottom + 9, left = kResponseX - 17;
  for (const Label& l : kFrequencyLabels)
    brush_.Text(img, Axis(l.frequency), below, 9, kBrown, l.text);
  for (const LevelLine& l : kLevelLines) {
    const double y = kScreenTop + kScreenHeight * Level(l.decibels);
    Line(img, kResponseX, y, kResponseX + kResponseWidth, y, 0.6, kSepia,
         l.decibels == 0 ? 0.42 : 0.22);
    brush_.Text(img, left, y, 9.5, kBrown, l.text);
  }
  brush_.Text(img, left, kScreenTop, 8.5, kBrown, "dB");
  brush_.Text(img, kWaveX + kWaveWidth / 2, below, 9.5, kBrown, "CLIPPING");
  for (auto [x, w] : {std::pair{kResponseX, kResponseWidth}, std::pair{kWaveX, kWaveWidth}}) {
    brush_.Shade(img, x - 2, kScreenTop - 2, w + 4, kScreenHeight + 4, kSepia,
                 [&, x = x, w = w](double px, double py) {
                   const double d = panel::panelskin::Brush::RoundedBox(
                       px - x - w / 2, py - kScreenMiddle, w / 2, kScreenHeight / 2, 1);
                   return 0.6 * brush_.Cover(std::fabs(d) - 0.4);
                 });
  }
  Line(img, kWaveX, kScreenMiddle, kWaveX + kWaveWidth, kScreenMiddle, 0.6, kSepia, 0.42);
}

void AmpHead::PaintTitle(pixels::RgbaView img) {
  // The two rules mirror each other about 274, the title's centre.
  Line(img, 46, 387, 230, 387, 1.3, kBrown, 0.9);
  Line(img, 318, 387, 502, 387, 1.3, kBrown, 0.9);
  Print(img, "MODEL", 274, 387, 15);
  brush_.Text(img, 43, 314, 8.5, kBrown, "SOFT");
  brush_.Text(img, 143, 314, 8.5, kBrown, "HARD");
}

}  // namespace tarnel::editor
