// The amp head's pictures and skin font, made once per process and shared by every editor.
#pragma once

#include <optional>

#include "panel/panelskin/brush.h"
#include "pixels/geometry.h"
#include "pixels/image.h"

namespace tarnel::editor {

// Views of the pictures embedded in the library.
struct Artwork {
  pixels::ConstRgbaView skirt, pointer, key_off, key_on, jewel_off, jewel_on, toggle;
  pixels::ConstRgbaView toggle_mono;  // toggle mirrored left to right
  panel::panelskin::Font font;        // Besley Bold, capitals 0.7
};

// Resized copies of the pictures, made once per process and size; those drawn at scales 1 and 2
// were made when the plug-in was built.
panel::panelskin::ResizedStore& ResizedArtwork();

// The pictures as decoded when the plug-in was built, found on the first call; a damaged
// picture or font throws std::runtime_error there (and again at the next call).
const Artwork& LoadArtwork();
// The front plate's picture (1536 × 1024), decoded on the first call; a picture that does not
// decode throws std::runtime_error there.
const pixels::RgbaImage& PanelPicture();
// The panel picture resampled with the Catmull-Rom kernel to the bounds when the plug-in was
// built (at scales 1 and 2): what resampling PanelPicture to them gives. None for other bounds.
std::optional<pixels::ConstRgbaView> PreparedPlate(const pixels::Rect& bounds);

}  // namespace tarnel::editor
