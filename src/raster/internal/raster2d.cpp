/*
 * Turns the stored path and drawing state into blended pixels. DrawPath goes on only with a usable
 * buffer and a finite path; Fill or Stroke then feeds polygons to the shared rasterizer and ends
 * in Render. Both passes use that one rasterizer, so each must reset it and set its fill rule
 * before adding points. Attach has to come before any drawing.
 */
#include "raster/internal/raster2d.h"

#include <cmath>
#include <span>

namespace raster::internal {

void Raster2D::Attach(const RenderingBuffer& buffer) {
  fill_color_ = {0, 0, 0, 255};
  line_color_ = {0, 0, 0, 255};
  even_odd_ = false;
  master_alpha_ = 1;
  anti_alias_gamma_ = 1;
  SetLineWidth(1);
  path_.clear();
  attached_ = buffer.Valid();
  if (!attached_) return;
  pixfmt_ = PixfmtRgba8(buffer);
  rasterizer_.SetClipBox(buffer.Width(), buffer.Height());
  rasterizer_.SetGamma(GammaTable(anti_alias_gamma_, master_alpha_));
}

void Raster2D::SetLineWidth(double width) {
  line_width_ = width;
  stroker_.SetWidth(width);
}

void Raster2D::ClearAll(Color c) {
  path_.clear();
  if (attached_) pixfmt_.clear(c);
}

Color Raster2D::WithMasterAlpha(Color c) const {
  // Both steps truncate: alpha 200 with master_alpha_ 0.5 gives int(127.5) = 127, then 200 * 127 /
  // 255 = 99.
  c.a = std::uint8_t(c.a * int(255 * master_alpha_) / 255);
  return c;
}

void Raster2D::DrawPath(DrawPathMode mode) {
  // A non-finite coordinate anywhere makes the whole shape meaningless: skip it.
  if (!attached_ || !path_.AllFinite()) return;
  switch (mode) {
    case DrawPathMode::kFillOnly:
      Fill(fill_color_);
      break;
    case DrawPathMode::kStrokeOnly:
      Stroke();
      break;
    case DrawPathMode::kFillAndStroke:
      Fill(fill_color_);
      Stroke();
      break;
    case DrawPathMode::kFillWithLineColor:
      Fill(line_color_);
      break;
  }
}

void Raster2D::Render(Color c) {
  c = WithMasterAlpha(c);
  if (c.a != 0) rasterizer_.Render(c, pixfmt_);
}

void Raster2D::Fill(Color c) {
  rasterizer_.reset();
  rasterizer_.SetFillRule(even_odd_ ? FillRule::kEvenOdd : FillRule::kNonZero);
  for (const PathVertex& v : path_) {
    switch (v.command) {
      case PathCommand::kMoveTo:
        rasterizer_.MoveTo(v.x, v.y);
        break;
      case PathCommand::kLineTo:
        rasterizer_.LineTo(v.x, v.y);
        break;
      case PathCommand::kEndPoly:
        rasterizer_.ClosePolygon();
        break;
    }
  }
  Render(c);
}

void Raster2D::Stroke() {
  // An infinite width would pass the stroker's own test, which only asks for a positive half
  // width.
  if (!std::isfinite(line_width_)) return;
  rasterizer_.reset();
  rasterizer_.SetFillRule(FillRule::kNonZero);
  // Identity transform: the approximation scale is 1.
  stroker_.SetApproximationScale(1.0);
  // A move-to starts a sub-path and an end-of-polygon ends one; a line-to extends the current.
  std::size_t start = 0;
  // The range stops before end, so the command found there is not taken as a point. Ranges with
  // fewer than two distinct points, such as the empty one at a leading move-to, add nothing.
  auto flush = [&](std::size_t end, bool closed) {
    stroker_.Stroke(std::span(path_.begin() + start, path_.begin() + end), closed, rasterizer_);
  };
  for (std::size_t i = 0; i < path_.size(); ++i) {
    switch (path_[i].command) {
      case PathCommand::kMoveTo:
        flush(i, false);
        start = i;
        break;
      case PathCommand::kLineTo:
        break;
      case PathCommand::kEndPoly:
        flush(i, path_[i].close);
        start = i + 1;
        break;
    }
  }
  flush(path_.size(), false);
  // The outlines of all sub-paths are blended in one pass, so a pixel where they overlap is not
  // blended twice.
  Render(line_color_);
}

}  // namespace raster::internal
