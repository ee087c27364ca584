// The amp head's pictures. Each painter works in the logical units the editor shows the
// picture at, stretched per axis to the picture's pixel size.
#pragma once

#include "picture.h"
#include "tarnel/editor/amp_head_geometry.h"

namespace artwork {

// Where the editor shows each part and picture.
namespace amphead = tarnel::editor;

Picture PaintPanel();         // 1536 × 1024, the whole 768 × 512 front
Picture PaintSkirt();         // 244 × 249, the chrome skirt under each knob (60 × 60)
Picture PaintPointer();       // 112 × 282, the cream pointer cap (68 high, pivot at 0.605)
Picture PaintKey(bool on);    // 264 × 147, one model key (64 × 42)
Picture PaintJewel(bool on);  // 160 × 163 off, 160 × 162 on (38 × 38)
Picture PaintToggle();        // 220 × 172, the bat switch thrown right (48 wide)

}  // namespace artwork
