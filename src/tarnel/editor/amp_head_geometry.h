// Where the amp head's parts sit, in logical units. The editor paints and hit-tests with these
// numbers and tools/artwork paints the front plate and the pictures to match them, so both
// read them from here.
#pragma once

namespace tarnel::editor {

inline constexpr int kEditorWidth = 768;
inline constexpr int kEditorHeight = 512;

// The row of knobs: knob i turns about (KnobX(i), kKnobY) in a well of kKnobRadius, with its
// value printed centred on kValueY.
inline constexpr int kKnobCount = 6;
inline constexpr double kKnobY = 270;
inline constexpr double kKnobRadius = 40;
inline constexpr double kValueY = 347;
constexpr double KnobX(int i) {
  return 93 + 116.0 * i;
}

// The screen's two windows, side by side with a common top and bottom: the tone response
// (20 Hz to 20 kHz across its width) and the clipper's wave shape.
inline constexpr double kScreenTop = 72, kScreenBottom = 158;
inline constexpr double kScreenHeight = kScreenBottom - kScreenTop;
inline constexpr double kScreenMiddle = kScreenTop + kScreenHeight / 2;
inline constexpr double kResponseX = 374, kResponseWidth = 226;
inline constexpr double kWaveX = 622, kWaveWidth = 80;

// The model keys: one segment of kKeyPitch per model from kKeysX, each key's picture one unit
// into its segment.
inline constexpr double kKeysX = 43, kKeyPitch = 66, kKeyY = 408;
constexpr double KeyX(int i) {
  return kKeysX + 1 + kKeyPitch * i;
}

// The stereo switch's row: its jewel lamp, toggle and words are centred on kSwitchY.
inline constexpr double kSwitchY = 429;
inline constexpr double kJewelX = 538;

// The sizes the pictures are shown at; each picture is painted in these proportions.
inline constexpr double kSkirtSize = 60;
inline constexpr double kPointerHeight = 68;
inline constexpr double kPointerPivot = 0.605;  // of the pointer's height, from its top
inline constexpr double kKeyWidth = 64, kKeyHeight = 42;
inline constexpr double kJewelSize = 38;
inline constexpr double kToggleWidth = 48;
inline constexpr double kToggleHeight = kToggleWidth * 172 / 220;  // the picture's proportions

}  // namespace tarnel::editor
