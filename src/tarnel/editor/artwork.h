// The amp head's pictures and skin font, decoded once per process and shared by every editor.
#pragma once

#include "panel/gfx/image.h"
#include "panel/panelskin/brush.h"

namespace tarnel::editor {

struct Artwork {
  panel::gfx::RGBA panel, skirt, pointer, key_off, key_on, jewel_off, jewel_on, toggle;
  panel::gfx::RGBA toggle_mono;  // toggle mirrored left to right
  panel::panelskin::Font font;   // Besley Bold, capitals 0.7
};

// Decodes on the first call; a picture that does not decode throws std::runtime_error there
// (and again at the next call).
const Artwork& LoadArtwork();

}  // namespace tarnel::editor
