// The skin of the amp head: the painted front plate, knobs, model keys, stereo switch and
// the screen that plots the tone and the clipper of what the processor currently plays.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/panelkit/panel.h"
#include "panel/panelskin/brush.h"
#include "pixels/geometry.h"
#include "pixels/image.h"
#include "tarnel/editor/amp_head_geometry.h"
#include "tarnel/editor/recent.h"
#include "tarnel/response/sounding.h"

namespace tarnel {
class Readout;
}

namespace tarnel::editor {

using panel::panelkit::State;
using pixels::Color;

inline constexpr Color kBrown{58, 18, 8, 255};     // printed texts, scale rings and ticks, rules
inline constexpr Color kSepia{92, 54, 20, 255};    // grid lines, screen frames, reference sine
inline constexpr Color kTint{208, 112, 24, 255};   // fill below the response curve
inline constexpr Color kRed{168, 20, 8, 255};      // focus marks
inline constexpr Color kShadow{24, 10, 2, 255};    // all cast shadows
inline constexpr Color kGlow{255, 216, 112, 255};  // round the lit model key
inline constexpr Color kTrace{122, 20, 8, 255};    // the screen's curves and notices
inline constexpr Color kJewelGlow{255, 70, 40, 255};
inline constexpr Color kEngraved{114, 103, 75, 114};  // premultiplied highlight under text

// The screen's two windows: the tone response and the clipper's wave shape.
inline constexpr uint32_t kResponseTile = 0xFFFFFFFF;
inline constexpr uint32_t kWaveTile = 0xFFFFFFFE;

// The screen's logarithmic frequency axis: 20 Hz at the response window's left edge, 20 kHz at
// its right edge.
double Axis(double frequency);
// 0 at +6 dB (the screen's top) to 1 at -42 dB (its bottom).
double Level(double decibels);

class AmpHead final : public panel::panelkit::Skin {
 public:
  explicit AmpHead(std::shared_ptr<const Readout> readout);
  // Leaves its tiles to the next editor at the same scale.
  ~AmpHead() override;
  AmpHead(const AmpHead&) = delete;
  AmpHead& operator=(const AmpHead&) = delete;

  void Paint(pixels::RgbaView image, double scale, const std::vector<State>& states,
             std::vector<pixels::Rect>* changed) override;
  // True when what the readout hears changed since the last paint.
  bool Tick() override;

  // One segment of a sampled curve, with what the distance to it needs.
  struct CurveSegment {
    double ax, ay, dx, dy, length2;
    double low, high;  // its lowest and highest height
  };

  // Where a knob's pointer is painted: its pivot and angle in a tile.
  struct PointerPose {
    double x = 0, y = 0, angle = 0;
    pixels::Rect tile;
    bool operator==(const PointerPose&) const = default;
  };
  // A pointer as painted at one pose: its shadow's blend parts and its picture turned over clear
  // pixels, blended again when the knob shows that pose again.
  struct TurnedPointer {
    panel::panelskin::Brush::Strengths shadow;
    pixels::Rect picture_area;
    std::vector<std::uint8_t> picture;
  };

 private:
  void resize(int width, int height, double scale);
  // The panel picture at the plate's size with grid, title and reference sine.
  void PaintPlate(pixels::RgbaView plate);
  // The plate at the current size, made and shared the first time it is wanted.
  const pixels::RgbaImage& Plate();
  // Leaves the plate and the tiles to the next editor at the current size.
  void Shelve();
  // Every tile of the states into image, each over the plate's pixels; with changed, image holds
  // the tiles as last painted, and only what their repaints changed is copied and added to it.
  // Without a plate, image shows the plate under every tile and they are painted straight in.
  void PaintTiles(pixels::RgbaView image, const pixels::RgbaImage* plate,
                  std::vector<pixels::Rect>* changed);
  // Onto a new plate.
  void PaintGrid(pixels::RgbaView plate);
  void PaintTitle(pixels::RgbaView plate);
  void PaintResponse(pixels::RgbaView tile);
  void PaintWave(pixels::RgbaView tile);
  // Onto a new plate, under the wave.
  void PaintReferenceSine(pixels::RgbaView plate);
  void PaintKnob(pixels::RgbaView tile, std::string_view name, double x, const State& state);
  // What of a knob its value does not move: ring, ticks, cast shadow, skirt and name.
  void PaintKnobBase(pixels::RgbaView tile, std::string_view name, double x, bool focused);
  void PaintPointer(pixels::RgbaView tile, double x, double y, double angle);
  struct KnobShading {
    panel::panelskin::Brush::Strengths ring, shadow;
  };
  KnobShading MeasureKnob(double x, bool focused) const;

  // Fills the tile (holding the plate) with its base, painted by paint the first time; a copy is
  // kept for the next time unless the frame being painted is the process's first.
  void Base(pixels::RgbaView tile, std::uint32_t id, bool focused,
            const std::function<void(pixels::RgbaView)>& paint);
  void PaintKeys(pixels::RgbaView tile, const State& state);
  void PaintRoute(pixels::RgbaView tile, const State& state);

  // A polyline of y(x) sampled four times per device pixel, drawn into the screen's rows.
  template <typename F>
  void Curve(pixels::RgbaView img, Color c, bool fill, F&& y, double from, double to, double w,
             double s);
  void Line(pixels::RgbaView img, double x0, double y0, double x1, double y1, double w, Color c,
            double s);
  // Engraved text centred on x, y naming the middle of the capitals.
  void Print(pixels::RgbaView img, std::string_view text, double x, double y, double size);

  panel::panelskin::Brush brush_;
  std::shared_ptr<const Readout> readout_;
  // The device size painted for; empty before the first paint.
  pixels::Rect bounds_;
  // Shared with the other editors of the process at the same size and scale; made after the
  // first frame when no other editor had made it.
  std::shared_ptr<const pixels::RgbaImage> plate_;
  std::optional<std::vector<State>> states_;
  // Tiles with what their control's value does not move painted over the plate, by tile id and
  // focus; emptied by resize.
  std::map<std::pair<std::uint32_t, bool>, pixels::RgbaImage> bases_;
  // Off while the process's first frame is painted: its bases are kept by the first repaint
  // that wants them, after the frame is shown.
  bool keep_bases_ = true;
  // Set by a tick while tiles of the first frame want their copies from the next frame: a tick
  // comes after the first frame is shown.
  bool keep_due_ = false;
  // The knobs' shared ring and shadow by focus; emptied by resize.
  std::map<bool, KnobShading> knob_shading_;
  // Emptied by resize.
  Recent<PointerPose, TurnedPointer, 32> pointers_;
  // The wave window as painted for the last soundings; emptied by resize.
  Recent<response::Sounding, std::vector<std::uint8_t>, 32> waves_;
  response::Sounding heard_;
  // The last curve's samples and segments, kept for their capacity.
  std::vector<double> curve_samples_;
  std::vector<CurveSegment> curve_segments_;
};

}  // namespace tarnel::editor
