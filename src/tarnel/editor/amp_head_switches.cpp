// The row of model keys and the stereo switch with its jewel lamp.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/artwork.h"

namespace tarnel::editor {

namespace {

using panel::panelskin::Brush;

double Smoothstep(double t) {
  return t * t * (3 - 2 * t);
}

// The printed lines of each key.
struct KeyName {
  std::array<std::string_view, 2> lines;
  int count;
};
constexpr KeyName kKeyNames[] = {{{"D.I."}, 1},   {{"SPEAKER", "SIM"}, 2}, {{"RADIO"}, 1},
                                 {{"MB 1\""}, 1}, {{"MB 8\""}, 1},         {{"4x12 ^"}, 1},
                                 {{"4x12 >"}, 1}};

}  // namespace

void AmpHead::PaintKeys(pixels::RgbaView tile, const State& state) {
  const Artwork& art = LoadArtwork();
  const int lit = int(std::round(6 * state.value));

  Base(tile, 0, false, [this](pixels::RgbaView t) {
    brush_.Shade(t, 35, 404, 478, 56, kShadow, [](double px, double py) {
      const double d = Brush::RoundedBox(px - 274, py - 432, 230, 21, 5);
      return 0.55 * Smoothstep(std::clamp((5 - d) / 8, 0.0, 1.0));
    });
  });
  for (int i = 0; i < 7; ++i) {
    const double x = 44 + 66.0 * i;
    brush_.Sprite(tile, i == lit ? art.key_on : art.key_off, x, 408, 64, 42);
    auto outline = [x](double px, double py) {
      return Brush::RoundedBox(px - x - 32, py - 429, 32, 21, 5);
    };
    if (i == lit) {
      brush_.Shade(tile, x - 10, 398, 84, 62, kGlow, [&](double px, double py) {
        const double d = outline(px, py);
        return 0.5 * Smoothstep(std::clamp((9 - d) / 9, 0.0, 1.0)) *
               Smoothstep(std::clamp((d + 2) / 2, 0.0, 1.0));
      });
      if (state.focused)
        brush_.Shade(tile, x - 4, 404, 72, 50, kRed, [&](double px, double py) {
          return brush_.Cover(std::fabs(outline(px, py) - 0.6) - 1);
        });
    }
    const KeyName& name = kKeyNames[i];
    const double size = name.count == 1 ? 12.5 : 10.5;
    for (int j = 0; j < name.count; ++j)
      brush_.Text(tile, x + 32, 427 + (j - (name.count - 1) / 2.0) * 12, size, kBrown,
                  name.lines[j]);
  }
}

void AmpHead::PaintRoute(pixels::RgbaView tile, const State& state) {
  const Artwork& art = LoadArtwork();
  const bool on = state.value > 0.5;

  // The switch's shadow lies clear of the jewel and its glow, so both shadows go first.
  Base(tile, 4, false, [this](pixels::RgbaView t) {
    brush_.Shade(t, 511, 406, 54, 54, kShadow, [](double px, double py) {
      return 0.55 * Brush::Smooth(24, 16, std::hypot(px - 538, py - 432));
    });
    brush_.Shade(t, 614, 407, 52, 52, kShadow, [](double px, double py) {
      return 0.55 * Brush::Smooth(23, 15, std::hypot(px - 640, py - 432));
    });
  });
  brush_.Sprite(tile, on ? art.jewel_on : art.jewel_off, 519, 410, 38, 38);
  if (on)
    brush_.Shade(tile, 509, 400, 58, 58, kJewelGlow, [](double px, double py) {
      const double dx = px - 538, dy = py - 429;
      return 0.38 * std::exp(-(dx * dx + dy * dy) / (19 * 19));
    });

  const double height = 48.0 * 172 / 220, y = 429 - height / 2;
  if (on)
    brush_.Sprite(tile, art.toggle, 622, y, 48, height);
  else
    brush_.Sprite(tile, art.toggle_mono, 610, y, 48, height);

  Print(tile, "MONO", 585, 429, 11.5);
  Print(tile, "STEREO", 702, 429, 11.5);
  if (state.focused) {
    if (on)
      Line(tile, 676, 441, 728, 441, 2, kRed, 1);
    else
      Line(tile, 564, 441, 606, 441, 2, kRed, 1);
  }
}

}  // namespace tarnel::editor
