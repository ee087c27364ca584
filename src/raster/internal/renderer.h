// Solid scanline renderer: blends a scanline's spans in one colour, clipped to the image.
#pragma once

#include <algorithm>

#include "raster/internal/pixfmt.h"
#include "raster/internal/scanline.h"

namespace raster::internal {

// Does not own the pixel format, which must be set and stay alive while Render is called. Clipping
// happens here because BlendHline expects a run inside the buffer.
class SolidRenderer {
 public:
  SolidRenderer() = default;
  explicit SolidRenderer(PixfmtRgba8* pixfmt) : pixfmt_(pixfmt) {}

  void Render(const Scanline& sl, Color c) const {
    const int y = sl.Y();
    if (y < 0 || y >= pixfmt_->Height()) return;
    const int width = pixfmt_->Width();
    for (const Span& span : sl.Spans()) {
      int x = span.x;
      int end = span.x + span.len;
      const std::uint8_t* covers = span.covers;
      if (x < 0) {
        // Per-pixel covers skip the hidden part: x = -3 and len = 10 advance the pointer by 3 and
        // leave 7 pixels from 0.
        if (!span.uniform) covers -= x;
        x = 0;
      }
      end = std::min(end, width);
      if (end <= x) continue;
      if (span.uniform) {
        pixfmt_->BlendHline(x, y, end - x, c, covers[0]);
      } else {
        pixfmt_->BlendSolidHspan(x, y, end - x, c, covers);
      }
    }
  }

 private:
  PixfmtRgba8* pixfmt_ = nullptr;
};

}  // namespace raster::internal
