// Keys as IPlugView's onKeyDown/onKeyUp report them, in the framework's terms.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/vst3/abi.h"
#include "heddle/editor/editor.h"

namespace vst3::wrapper {

// The character a virtual key types (numpad digits and signs, the ASCII key codes) when the
// host gives none; a lone UTF-16 surrogate types nothing.
heddle::editor::EditorKey KeyOf(char16 character, int16_t code, int16_t modifiers);

// The window system a platform type names; nothing for one the framework does not know.
std::optional<heddle::editor::EditorPlatform> PlatformOf(const char* type);

}  // namespace vst3::wrapper
