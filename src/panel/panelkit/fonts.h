// The toolkit's two Liberation Sans fonts, their faces and thread-safe text measurement.
#pragma once

#include <memory>
#include <string_view>

#include "panel/fontstore/fontstore.h"
#include "panel/gfx/font.h"

namespace panel::panelkit {

struct FaceKey {
  double size = 0;  // logical
  bool bold = false;
  friend auto operator<=>(const FaceKey&, const FaceKey&) = default;
};

// Regular and bold, parsed on first use under a once-guard; an embedded font that does not parse
// throws there.
const fontstore::FontPair& Fonts();

// A face of the regular or bold font at a pixel size (72 dpi), hinting off.
std::unique_ptr<gfx::Face> MakeFace(double size, bool bold);

// Advance width of the string in logical units at scale 1; callable from any thread.
double TextWidth(double size, bool bold, std::string_view text);

}  // namespace panel::panelkit
