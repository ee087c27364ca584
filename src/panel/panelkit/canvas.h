// Flat toolkit drawing in logical units: the drawing engine for shapes, Liberation Sans for text.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "panel/gfx/font.h"
#include "panel/panelkit/fonts.h"
#include "panel/panelkit/theme.h"
#include "pixels/geometry.h"
#include "pixels/image.h"
#include "raster/raster2d.h"

namespace panel::panelkit {

// Horizontal placement of text relative to its x.
enum Align : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// The n + 3 points of an arc, n = ceil(|to - from|·radius / 1.5), both ends included; angles
// grow clockwise on screen.
std::vector<pixels::PointF> ArcPoints(double x, double y, double radius, double from, double to);
// The same points into out, whose capacity is kept.
void ArcPoints(std::vector<pixels::PointF>& out, double x, double y, double radius, double from,
               double to);

// Every coordinate and size is logical and multiplied by the scale before it is drawn. Shape
// colours are drawn opaque; text colours are premultiplied and drawn as given.
class Canvas {
 public:
  // Keeps the engine context while the image stays the same, and the faces while the scale does.
  // The pixels must outlive the canvas's use of them.
  void Target(pixels::RgbaView img, double scale);

  void clear(Color c);
  void Fill(Color c, double x, double y, double w, double h);
  void Round(Color c, double x, double y, double w, double h, double radius);
  // A 1-unit border in the border colour round the ink.
  void Box(Color ink, Color border, double x, double y, double w, double h, double radius);
  void Disc(Color c, double x, double y, double radius);
  // An open polyline.
  void Line(std::span<const pixels::PointF> points, Color c, double width);
  void Arc(double x, double y, double radius, double from, double to, double width, Color c);
  // (x, y) names the baseline point selected by the alignment.
  void Text(double x, double y, double size, bool bold, Align a, Color c, std::string_view s);

 private:
  friend struct CanvasProbe;
  gfx::Face& Face(double size, bool bold);
  void Prepare(Color c);

  pixels::RgbaView img_;
  std::unique_ptr<raster::Context> ctx_;  // drawing into img_
  double scale_ = 0;
  std::optional<std::map<FaceKey, std::unique_ptr<gfx::Face>>> faces_;
  std::vector<pixels::PointF> arc_;  // reused by every arc
};

}  // namespace panel::panelkit
