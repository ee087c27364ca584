// The amp head's pictures and skin font, decoded once per process and shared by every editor.
#pragma once

#include "panel/gfx/image.h"
#include "panel/panelskin/brush.h"

namespace tarnel::editor {

struct artwork {
  panel::gfx::RGBA panel, skirt, pointer, keyOff, keyOn, jewelOff, jewelOn, toggle;
  panel::gfx::RGBA toggleMono;  // toggle mirrored left to right
  panel::panelskin::Font font;  // Besley Bold, capitals 0.7
};

// Decodes on the first call; a picture that does not decode throws std::runtime_error there
// (and again at the next call).
const artwork& loadArtwork();

}  // namespace tarnel::editor
