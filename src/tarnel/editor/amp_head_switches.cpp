// The row of model keys and the stereo switch with its jewel lamp.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

#include "tarnel/control_table.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/artwork.h"

namespace tarnel::editor {

namespace {

using panel::panelskin::Brush;

// Rises from 0 at 0 to 1 at 1, level at both ends. Callers clamp t to 0..1 first, as the cubic
// leaves that range outside it: t = 2 would give -4.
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
// This checks the number of keys but not their order, which must follow the index that PaintKeys
// works out from the state's value.
static_assert(std::size(kKeyNames) == kModelNames.size(), "one key per model");

}  // namespace

void AmpHead::PaintKeys(pixels::RgbaView tile, const State& state) {
  const Artwork& art = LoadArtwork();
  // Undoes the division by 6 in ModelValue: 0.5 lights key 3, counted from 0. Rounding keeps a
  // quotient that fell just short of its key from lighting the one before.
  const int lit = int(std::round(6 * state.value));

  Base(tile, state.id, false, [this](pixels::RgbaView t) {
    brush_.Shade(t, 35, 404, 478, 56, kShadow, [](double px, double py) {
      const double d = Brush::RoundedBox(px - 274, py - 432, 230, 21, 5);
      // Full strength from 3 units inside the box, nothing from 5 units outside; on the edge t is
      // 5 / 8, which gives 0.55 * 0.68 = 0.38. The shaded area must reach at least those 5 units
      // past the box.
      return 0.55 * Smoothstep(std::clamp((5 - d) / 8, 0.0, 1.0));
    });
  });
  for (int i = 0; i < int(std::size(kKeyNames)); ++i) {
    const double x = KeyX(i);
    brush_.Sprite(tile, i == lit ? art.key_on : art.key_off, x, kKeyY, kKeyWidth, kKeyHeight);
    // Distance to this key's edge, negative inside; the glow and the focus ring both follow it.
    auto outline = [x](double px, double py) {
      return Brush::RoundedBox(px - x - kKeyWidth / 2, py - (kKeyY + kKeyHeight / 2), kKeyWidth / 2,
                               kKeyHeight / 2, 5);
    };
    if (i == lit) {
      brush_.Shade(tile, x - 10, 398, 84, 62, kGlow, [&](double px, double py) {
        const double d = outline(px, py);
        // The first factor fades the glow out over 9 units outside the key, the second cuts it off
        // within 2 units inside. The product peaks at 0.5 on the edge, and the middle of the key's
        // face keeps its own colour.
        return 0.5 * Smoothstep(std::clamp((9 - d) / 9, 0.0, 1.0)) *
               Smoothstep(std::clamp((d + 2) / 2, 0.0, 1.0));
      });
      if (state.focused)
        brush_.Shade(tile, x - 4, 404, 72, 50, kRed, [&](double px, double py) {
          // A ring 2 units wide, from 0.4 inside the key's edge to 1.6 outside it.
          return brush_.Cover(std::fabs(outline(px, py) - 0.6) - 1);
        });
    }
    const KeyName& name = kKeyNames[i];
    const double size = name.count == 1 ? 12.5 : 10.5;
    // Lines stand 12 units apart about 427: a single one at 427, a pair at 421 and 433.
    for (int j = 0; j < name.count; ++j)
      brush_.Text(tile, x + 32, 427 + (j - (name.count - 1) / 2.0) * 12, size, kBrown,
                  name.lines[j]);
  }
}

void AmpHead::PaintRoute(pixels::RgbaView tile, const State& state) {
  const Artwork& art = LoadArtwork();
  const bool on = state.value > 0.5;

  // The switch's shadow lies clear of the jewel and its glow, so both shadows go first.
  Base(tile, state.id, false, [this](pixels::RgbaView t) {
    brush_.Shade(t, kJewelX - 27, kSwitchY - 23, 54, 54, kShadow, [](double px, double py) {
      return 0.55 * Brush::Smooth(24, 16, std::hypot(px - kJewelX, py - (kSwitchY + 3)));
    });
    brush_.Shade(t, 614, 407, 52, 52, kShadow, [](double px, double py) {
      return 0.55 * Brush::Smooth(23, 15, std::hypot(px - 640, py - 432));
    });
  });
  brush_.Sprite(tile, on ? art.jewel_on : art.jewel_off, kJewelX - kJewelSize / 2,
                kSwitchY - kJewelSize / 2, kJewelSize, kJewelSize);
  if (on)
    brush_.Shade(tile, kJewelX - 29, kSwitchY - 29, 58, 58, kJewelGlow, [](double px, double py) {
      const double dx = px - kJewelX, dy = py - kSwitchY;
      // The glow has fallen to 0.14 at 19 units and to about 0.04 at 29, where the shaded area
      // ends, so its border hardly shows.
      return 0.38 * std::exp(-(dx * dx + dy * dy) / (19 * 19));
    });

  const double y = kSwitchY - kToggleHeight / 2;
  if (on)
    brush_.Sprite(tile, art.toggle, 622, y, kToggleWidth, kToggleHeight);
  else
    brush_.Sprite(tile, art.toggle_mono, 610, y, kToggleWidth, kToggleHeight);

  Print(tile, "MONO", 585, kSwitchY, 11.5);
  Print(tile, "STEREO", 702, kSwitchY, 11.5);
  if (state.focused) {
    // The line runs under the word for the current position, centred on it: 676 to 728 about 702,
    // or 564 to 606 about 585.
    const double under = kSwitchY + 12;
    if (on)
      Line(tile, 676, under, 728, under, 2, kRed, 1);
    else
      Line(tile, 564, under, 606, under, 2, kRed, 1);
  }
}

}  // namespace tarnel::editor
