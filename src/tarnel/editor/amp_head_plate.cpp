// What is painted once per size onto the front plate: the screen's grid, scales and frames,
// and the printed titles.
#include <cmath>
#include <utility>

#include "tarnel/editor/amp_head.h"

namespace tarnel::editor {

namespace {

struct label {
  double frequency;
  const char* text;
};

constexpr label frequencyLabels[] = {{20, "20"},     {50, "50"},    {100, "100"}, {200, "200"},
                                     {500, "500"},   {1000, "1k"},  {2000, "2k"}, {5000, "5k"},
                                     {10000, "10k"}, {20000, "20k"}};

struct levelLine {
  double decibels;
  const char* text;
};

constexpr levelLine levelLines[] = {
    {0, "0"}, {-12, "\u221212"}, {-24, "\u221224"}, {-36, "\u221236"}};

}  // namespace

void ampHead::paintGrid() {
  RGBA& img = plate_;
  double decade = 10;
  for (int m = 1; m <= 4; ++m, decade *= 10) {
    for (int k = 1; k <= 9; ++k) {
      const double f = k * decade;
      if (f < 20 || f > 20000) continue;
      const double x = axis(f);
      line(img, x, 72, x, 158, 0.6, sepia, k == 1 ? 0.42 : 0.16);
    }
  }
  for (const label& l : frequencyLabels) brush_.Text(img, axis(l.frequency), 167, 9, brown, l.text);
  for (const levelLine& l : levelLines) {
    const double y = 72 + 86 * level(l.decibels);
    line(img, 374, y, 600, y, 0.6, sepia, l.decibels == 0 ? 0.42 : 0.22);
    brush_.Text(img, 357, y, 9.5, brown, l.text);
  }
  brush_.Text(img, 357, 72, 8.5, brown, "dB");
  brush_.Text(img, 662, 167, 9.5, brown, "CLIPPING");
  for (auto [x, w] : {std::pair{374.0, 226.0}, std::pair{622.0, 80.0}}) {
    brush_.Shade(img, x - 2, 70, w + 4, 90, sepia, [&, x = x, w = w](double px, double py) {
      const double d = panel::panelskin::Brush::RoundedBox(px - x - w / 2, py - 115, w / 2, 43, 1);
      return 0.6 * brush_.Cover(std::fabs(d) - 0.4);
    });
  }
  line(img, 622, 115, 702, 115, 0.6, sepia, 0.42);
}

void ampHead::paintTitle() {
  RGBA& img = plate_;
  line(img, 46, 387, 230, 387, 1.3, brown, 0.9);
  line(img, 318, 387, 502, 387, 1.3, brown, 0.9);
  print(img, "MODEL", 274, 387, 15);
  brush_.Text(img, 43, 314, 8.5, brown, "SOFT");
  brush_.Text(img, 143, 314, 8.5, brown, "HARD");
}

}  // namespace tarnel::editor
