#include "tarnel/editor/amp_head.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "panel/gfx/compose.h"
#include "tarnel/editor/artwork.h"
#include "tarnel/editor/layout.h"
#include "tarnel/readout.h"

namespace tarnel::editor {

namespace gfx = panel::gfx;
using panel::panelskin::Brush;

namespace {

bool SameIDs(const std::vector<State>& a, const std::vector<State>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const State& x, const State& y) { return x.id == y.id; });
}

// The plates of the last two sizes and scales painted in this process, with the tiles the last
// editor closed over each showed: an editor opened again, or another instance's, starts from them.
// Editors may paint on several UI threads.
struct PlateKey {
  int width = 0, height = 0;
  double scale = 0;
  bool operator==(const PlateKey&) const = default;
};

class PlateShelf {
 public:
  static PlateShelf& Get() {
    static PlateShelf shelf;
    return shelf;
  }
  std::shared_ptr<const pixels::RgbaImage> Find(const PlateKey& key) {
    const std::lock_guard lock(mu_);
    const Entry* e = At(key);
    return e ? e->plate : nullptr;
  }
  std::vector<Brush::PaintedTile> Tiles(const PlateKey& key) {
    const std::lock_guard lock(mu_);
    const Entry* e = At(key);
    return e ? e->tiles : std::vector<Brush::PaintedTile>{};
  }
  // Two editors opened before either made its plate both make one: the first is kept.
  void Keep(const PlateKey& key, std::shared_ptr<const pixels::RgbaImage> plate) {
    const std::lock_guard lock(mu_);
    if (At(key)) return;
    if (kept_.size() == 2) kept_.erase(kept_.begin());
    kept_.push_back({key, std::move(plate), {}});
  }
  void KeepTiles(const PlateKey& key, std::vector<Brush::PaintedTile> tiles) {
    const std::lock_guard lock(mu_);
    if (Entry* e = At(key)) e->tiles = std::move(tiles);
  }

 private:
  struct Entry {
    PlateKey key;
    std::shared_ptr<const pixels::RgbaImage> plate;
    std::vector<Brush::PaintedTile> tiles;
  };
  Entry* At(const PlateKey& key) {
    for (Entry& e : kept_)
      if (e.key == key) return &e;
    return nullptr;
  }

  std::mutex mu_;
  std::vector<Entry> kept_;
};

PlateKey KeyOf(const pixels::RgbaImage& plate, double scale) {
  return {plate.Bounds().Width(), plate.Bounds().Height(), scale};
}

}  // namespace

double Axis(double frequency) {
  return kResponseX + kResponseWidth * std::log(frequency / 20) / std::log(1000.0);
}

double Level(double decibels) {
  return std::clamp((6 - decibels) / 48, 0.0, 1.0);
}

AmpHead::AmpHead(std::shared_ptr<const Readout> readout) : readout_(std::move(readout)) {
  brush_.store = &ResizedArtwork();
}

AmpHead::~AmpHead() {
  try {
    Shelve();
  } catch (...) {
    // A plate that cannot be made now is made by the next editor.
  }
}

void AmpHead::Paint(pixels::RgbaView image, double scale, const std::vector<State>& states,
                    std::vector<pixels::Rect>* changed) {
  const int width = image.Bounds().Width(), height = image.Bounds().Height();
  bool whole = changed == nullptr;
  if (bounds_.Empty() || bounds_.Width() != width || bounds_.Height() != height ||
      scale != brush_.scale) {
    resize(width, height, scale);
    whole = true;
  }
  // The tiles of the first frame, painted straight into it, get their own copies in the frame a
  // tick asked for.
  if (!whole && keep_due_) brush_.KeepPainted(image);
  keep_due_ = false;
  const response::Sounding h = readout_->Heard();
  const bool moved = !states_ || *states_ != states || h != heard_;
  if (moved) {
    // Other controls than before leave other tiles: the plate shows again between them.
    if (!states_ || !SameIDs(*states_, states)) whole = true;
    states_ = states;
    heard_ = h;
  }
  if (whole) {
    if (changed) changed->push_back(image.Bounds());
    if (plate_) {
      gfx::Draw(image, image.Bounds(), *plate_, plate_->Bounds().min, gfx::Op::kSrc);
      PaintTiles(image, plate_.get(), nullptr);
    } else {
      // The first frame of this size in the process: the plate and then the tiles are painted
      // straight into it, and their own copies made after the frame is shown. No two tiles
      // overlap, so each still finds the plate under it.
      PaintPlate(image);
      keep_bases_ = false;
      PaintTiles(image, nullptr, nullptr);
      keep_bases_ = true;
    }
  } else if (moved) {
    PaintTiles(image, &Plate(), changed);
  }
}

bool AmpHead::Tick() {
  if (bounds_.Empty()) return false;
  Plate();
  // A frame with nothing new gives the first frame's tiles their copies.
  keep_due_ = brush_.AwaitsKeep();
  return readout_->Heard() != heard_ || keep_due_;
}

void AmpHead::PaintPlate(pixels::RgbaView plate) {
  const pixels::Rect r = plate.Bounds();
  if (const std::optional<pixels::ConstRgbaView> prepared = PreparedPlate(r)) {
    gfx::Draw(plate, r, *prepared, prepared->Bounds().min, gfx::Op::kSrc);
  } else {
    const pixels::RgbaImage& panel = PanelPicture();
    gfx::ScaleCatmullRom(plate, r, panel, panel.Bounds(), gfx::Op::kSrc);
  }
  PaintGrid(plate);
  PaintTitle(plate);
  PaintReferenceSine(plate);
}

const pixels::RgbaImage& AmpHead::Plate() {
  if (!plate_) {
    pixels::RgbaImage plate(bounds_);
    PaintPlate(plate);
    plate_ = std::make_shared<const pixels::RgbaImage>(std::move(plate));
    PlateShelf::Get().Keep(KeyOf(*plate_, brush_.scale), plate_);
  }
  return *plate_;
}

void AmpHead::Shelve() {
  if (bounds_.Empty()) return;
  PlateShelf::Get().KeepTiles(KeyOf(Plate(), brush_.scale), brush_.Tiles());
}

void AmpHead::resize(int width, int height, double scale) {
  Shelve();
  const Artwork& art = LoadArtwork();
  brush_.Reset(scale, art.font);
  states_.reset();
  bases_.clear();
  knob_shading_.clear();
  pointers_.Clear();
  waves_.Clear();
  bounds_ = {{0, 0}, {width, height}};
  const PlateKey key{width, height, scale};
  plate_ = PlateShelf::Get().Find(key);
  for (const Brush::PaintedTile& tile : PlateShelf::Get().Tiles(key)) brush_.Adopt(tile);
}

void AmpHead::PaintTiles(pixels::RgbaView image, const pixels::RgbaImage* plate,
                         std::vector<pixels::Rect>* changed) {
  const auto part = [&](std::uint32_t id, const panel::panelskin::Shown& shown, double x, double y,
                        double w, double h, const std::function<void(pixels::RgbaView)>& paint) {
    if (plate) {
      brush_.Part(image, *plate, id, shown, x, y, w, h, paint, changed);
    } else {
      brush_.PartOverPlate(image, id, shown, x, y, w, h, paint);
    }
  };
  // Drive and Output move the wave only.
  part(kResponseTile, heard_.ToneInputs(), kResponseX, kScreenTop, kResponseWidth, kScreenHeight,
       [this](pixels::RgbaView tile) { PaintResponse(tile); });
  part(kWaveTile, heard_, kWaveX, kScreenTop, kWaveWidth, kScreenHeight,
       [this](pixels::RgbaView tile) { PaintWave(tile); });
  for (const State& state : *states_) {
    if (state.id == Id(Control::kModel)) {
      part(state.id, state, 35, 400, 478, 60,
           [&](pixels::RgbaView tile) { PaintKeys(tile, state); });
    } else if (state.id == Id(Control::kProcess)) {
      part(state.id, state, 516, 398, 216, 62,
           [&](pixels::RgbaView tile) { PaintRoute(tile, state); });
    } else {
      for (int i = 0; i < kKnobCount; ++i) {
        if (Id(kKnobs[i].control) != state.id) continue;
        const double x = KnobX(i);
        part(state.id, state, x - 57, kKnobY - 60, 114, 149,
             [&](pixels::RgbaView tile) { PaintKnob(tile, kKnobs[i].name, x, state); });
      }
    }
  }
}

void AmpHead::Base(pixels::RgbaView tile, std::uint32_t id, bool focused,
                   const std::function<void(pixels::RgbaView)>& paint) {
  const auto key = std::pair(id, focused);
  if (auto kept = bases_.find(key); kept != bases_.end()) {
    gfx::Draw(tile, tile.Bounds(), kept->second, kept->second.Bounds().min, gfx::Op::kSrc);
    return;
  }
  paint(tile);
  if (keep_bases_) bases_.emplace(key, pixels::RgbaImage(tile));
}

void AmpHead::Line(pixels::RgbaView img, double x0, double y0, double x1, double y1, double w,
                   Color c, double s) {
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  // Coverage is 0 from half a device pixel beyond the edge.
  const double reach = w / 2 + 0.5 / brush_.scale, reach2 = reach * reach;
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

void AmpHead::Print(pixels::RgbaView img, std::string_view text, double x, double y, double size) {
  brush_.Text(img, x, y + 0.8, size, kEngraved, text);
  brush_.Text(img, x, y, size, kBrown, text);
}

}  // namespace tarnel::editor
