#include "raster/internal/raster2d.h"

#include <cmath>

namespace raster::internal {

void Raster2D::attach(const RenderingBuffer& buffer) {
  fillColor_ = {0, 0, 0, 255};
  lineColor_ = {0, 0, 0, 255};
  evenOdd_ = false;
  masterAlpha_ = 1;
  antiAliasGamma_ = 1;
  setLineWidth(1);
  path_.clear();
  attached_ = buffer.valid();
  if (!attached_) return;
  pixfmt_ = PixfmtRgba8(buffer);
  renderer_ = SolidRenderer(&pixfmt_);
  rasterizer_.setClipBox(buffer.width(), buffer.height());
  rasterizer_.setGamma(GammaTable(antiAliasGamma_, masterAlpha_));
}

void Raster2D::setLineWidth(double width) {
  lineWidth_ = width;
  stroker_.setWidth(width);
}

void Raster2D::clearAll(Rgba8 c) {
  path_.clear();
  if (attached_) pixfmt_.clear(c);
}

Rgba8 Raster2D::withMasterAlpha(Rgba8 c) const {
  c.a = std::uint8_t(c.a * int(255 * masterAlpha_) / 255);
  return c;
}

void Raster2D::drawPath(DrawPathMode mode) {
  // A non-finite coordinate anywhere makes the whole shape meaningless: skip it.
  if (!attached_ || !path_.allFinite()) return;
  switch (mode) {
    case DrawPathMode::FillOnly:
      fill(fillColor_);
      break;
    case DrawPathMode::StrokeOnly:
      stroke();
      break;
    case DrawPathMode::FillAndStroke:
      fill(fillColor_);
      stroke();
      break;
    case DrawPathMode::FillWithLineColor:
      fill(lineColor_);
      break;
  }
}

void Raster2D::render(Rgba8 c) {
  c = withMasterAlpha(c);
  if (c.a == 0 || !rasterizer_.rewindScanlines(scanline_)) return;
  while (rasterizer_.sweepScanline(scanline_)) renderer_.render(scanline_, c);
}

void Raster2D::fill(Rgba8 c) {
  rasterizer_.reset();
  rasterizer_.setFillRule(evenOdd_ ? FillRule::EvenOdd : FillRule::NonZero);
  for (const PathVertex& v : path_) {
    switch (v.command) {
      case PathCommand::MoveTo:
        rasterizer_.moveTo(v.x, v.y);
        break;
      case PathCommand::LineTo:
        rasterizer_.lineTo(v.x, v.y);
        break;
      case PathCommand::EndPoly:
        rasterizer_.closePolygon();
        break;
    }
  }
  render(c);
}

void Raster2D::stroke() {
  if (!std::isfinite(lineWidth_)) return;
  rasterizer_.reset();
  rasterizer_.setFillRule(FillRule::NonZero);
  // Identity transform: the approximation scale is 1.
  stroker_.setApproximationScale(1.0);
  subpath_.clear();
  auto flush = [&](bool closed) {
    stroker_.stroke(subpath_, closed, rasterizer_);
    subpath_.clear();
  };
  for (const PathVertex& v : path_) {
    switch (v.command) {
      case PathCommand::MoveTo:
        flush(false);
        subpath_.push_back({v.x, v.y});
        break;
      case PathCommand::LineTo:
        subpath_.push_back({v.x, v.y});
        break;
      case PathCommand::EndPoly:
        flush(v.close);
        break;
    }
  }
  flush(false);
  render(lineColor_);
}

}  // namespace raster::internal
