// The controller's parameter setter, shared by the host's setParamNormalized and the editor.
#pragma once

#include <cstdint>

#include "heddle/core/error.h"

namespace heddle {

class ComponentImpl;

// Unknown parameter: "invalid argument". Non-finite values are ignored; the rest are clamped.
Error SetParamNormalized(ComponentImpl& c, uint32_t id, double v);

}  // namespace heddle
