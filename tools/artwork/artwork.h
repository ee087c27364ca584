// The amp head's pictures. Each painter works in the logical units the editor shows the
// picture at, stretched per axis to the picture's pixel size.
#pragma once

#include "picture.h"

namespace artwork {

Picture paintPanel();         // 1536 × 1024, the whole 768 × 512 front
Picture paintSkirt();         // 244 × 249, the chrome skirt under each knob (60 × 60)
Picture paintPointer();       // 112 × 282, the cream pointer cap (68 high, pivot at 0.605)
Picture paintKey(bool on);    // 264 × 147, one model key (64 × 42)
Picture paintJewel(bool on);  // 160 × 163 off, 160 × 162 on (38 × 38)
Picture paintToggle();        // 220 × 172, the bat switch thrown right (48 wide)

}  // namespace artwork
