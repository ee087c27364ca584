#include "tarnel/editor/amp_head.h"

#include <algorithm>
#include <cmath>

#include "panel/gfx/compose.h"
#include "tarnel/editor/artwork.h"
#include "tarnel/editor/layout.h"
#include "tarnel/processor.h"

namespace tarnel::editor {

namespace gfx = panel::gfx;

namespace {

bool sameIDs(const std::vector<State>& a, const std::vector<State>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const State& x, const State& y) { return x.ID == y.ID; });
}

}  // namespace

double axis(double frequency) {
  return 374 + 226 * std::log(frequency / 20) / std::log(1000.0);
}

double level(double decibels) {
  return std::clamp((6 - decibels) / 48, 0.0, 1.0);
}

void ampHead::Paint(RGBA& image, double scale, const std::vector<State>& states) {
  const int width = image.Rect.Dx(), height = image.Rect.Dy();
  if (plate_.Pix == nullptr || plate_.Rect.Dx() != width || plate_.Rect.Dy() != height ||
      scale != brush_.Scale)
    resize(width, height, scale);
  const response::sounding h = p_.heard();
  if (!states_ || *states_ != states || h != heard_) {
    const bool sameTiles = states_ && sameIDs(*states_, states);
    states_ = states;
    heard_ = h;
    paintStill(sameTiles);
  }
  gfx::Draw(image, image.Rect, still_, still_.Rect.Min, gfx::Op::Src);
}

bool ampHead::Tick() {
  return plate_.Pix != nullptr && p_.heard() != heard_;
}

void ampHead::resize(int width, int height, double scale) {
  const artwork& art = loadArtwork();
  brush_.Reset(scale, art.font);
  states_.reset();
  bases_.clear();
  const gfx::Rectangle r{{0, 0}, {width, height}};
  plate_ = RGBA(r);
  still_ = RGBA(r);
  gfx::ScaleCatmullRom(plate_, r, art.panel, art.panel.Rect, gfx::Op::Src);
  paintGrid();
  paintTitle();
}

void ampHead::paintStill(bool sameTiles) {
  // Every tile copies itself over its rectangle, so outside the tiles still only needs the
  // plate when the tiles themselves changed.
  if (!sameTiles) gfx::Draw(still_, still_.Rect, plate_, plate_.Rect.Min, gfx::Op::Src);
  brush_.Part(still_, plate_, screenTile, heard_, 338, 60, 378, 120,
              [this](RGBA& tile) { paintScreen(tile); });
  for (const State& state : *states_) {
    if (state.ID == 0) {
      brush_.Part(still_, plate_, 0, state, 35, 400, 478, 60,
                  [&](RGBA& tile) { paintKeys(tile, state); });
    } else if (state.ID == 4) {
      brush_.Part(still_, plate_, 4, state, 516, 398, 216, 62,
                  [&](RGBA& tile) { paintRoute(tile, state); });
    } else {
      for (int i = 0; i < int(knobs.size()); ++i) {
        if (knobs[i].id != state.ID) continue;
        const double x = knobX(i);
        brush_.Part(still_, plate_, state.ID, state, x - 57, 210, 114, 149,
                    [&](RGBA& tile) { paintKnob(tile, knobs[i].name, x, state); });
      }
    }
  }
}

void ampHead::base(RGBA& tile, std::uint32_t id, bool focused,
                   const std::function<void(RGBA&)>& paint) {
  const auto key = std::pair(id, focused);
  if (auto kept = bases_.find(key); kept != bases_.end()) {
    gfx::Draw(tile, tile.Rect, kept->second, kept->second.Rect.Min, gfx::Op::Src);
    return;
  }
  paint(tile);
  RGBA copy(tile.Rect);
  gfx::Draw(copy, copy.Rect, tile, tile.Rect.Min, gfx::Op::Src);
  bases_.emplace(key, std::move(copy));
}

void ampHead::line(RGBA& img, double x0, double y0, double x1, double y1, double w, Color c,
                   double s) {
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  // Coverage is 0 from half a device pixel beyond the edge.
  const double reach = w / 2 + 0.5 / brush_.Scale, reach2 = reach * reach;
  brush_.Shade(img, std::min(x0, x1) - w - 1, std::min(y0, y1) - w - 1, std::fabs(dx) + 2 * w + 2,
               std::fabs(dy) + 2 * w + 2, c, [&](double px, double py) {
                 double t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0;
                 t = std::clamp(t, 0.0, 1.0);
                 const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                 const double d2 = ex * ex + ey * ey;
                 if (d2 >= reach2) return 0.0;
                 return s * brush_.Cover(std::sqrt(d2) - w / 2);
               });
}

void ampHead::print(RGBA& img, std::string_view text, double x, double y, double size) {
  brush_.Text(img, x, y + 0.8, size, engraved, text);
  brush_.Text(img, x, y, size, brown, text);
}

}  // namespace tarnel::editor
