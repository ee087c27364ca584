/*
 * Translates the host's key events and platform type strings into the editor framework's values.
 * KeyOf assembles an event from separate parts: KeyFor names the key, ModifiersOf maps the flag
 * bits, and Typed supplies a character when the host sends none. The functions keep no state.
 */
#include "formats/vst3/keys.h"

#include <cstring>

namespace vst3::wrapper {

namespace editor = heddle::editor;

namespace {

editor::Key KeyFor(int16_t code) {
  switch (code) {
    case 0:
      return editor::Key::kCharacter;
    case kKeyBack:
      return editor::Key::kBackspace;
    case kKeyTab:
      return editor::Key::kTab;
    case kKeyReturn:
    case kKeyEnter:
      return editor::Key::kEnter;
    case kKeyEscape:
      return editor::Key::kEscape;
    case kKeySpace:
      return editor::Key::kSpace;
    case kKeyEnd:
      return editor::Key::kEnd;
    case kKeyHome:
      return editor::Key::kHome;
    case kKeyLeft:
      return editor::Key::kLeft;
    case kKeyUp:
      return editor::Key::kUp;
    case kKeyRight:
      return editor::Key::kRight;
    case kKeyDown:
      return editor::Key::kDown;
    case kKeyPageUp:
      return editor::Key::kPageUp;
    case kKeyPageDown:
      return editor::Key::kPageDown;
    case kKeyDelete:
      return editor::Key::kDelete;
    default:
      return editor::Key::kOther;
  }
}

// What a code types, or 0: keys that type nothing and codes the framework does not map.
char32_t Typed(int16_t code) {
  if (code >= kKeyNumpad0 && code <= kKeyNumpad9) return U'0' + (code - kKeyNumpad0);
  if (code == kKeyAdd) return U'+';
  if (code == kKeySubtract) return U'-';
  if (code == kKeyDecimal) return U'.';
  // Offsets from kFirstAsciiKey follow ASCII from '0': 0 to 9 are digits and 17 to 42 are letters,
  // so 19 gives 'c'. Offsets 10 to 16 type nothing.
  const int ascii = code - kFirstAsciiKey;
  if (ascii >= 0 && ascii <= 9) return U'0' + ascii;
  if (ascii >= 'A' - '0' && ascii <= 'Z' - '0') return U'a' + (ascii - ('A' - '0'));
  return 0;
}

uint8_t ModifiersOf(int16_t modifiers) {
  uint8_t m = 0;
  if (modifiers & kShiftKey) m |= editor::kModifierShift;
  if (modifiers & kAlternateKey) m |= editor::kModifierAlt;
  if (modifiers & kCommandKey) m |= editor::kModifierCommand;
  if (modifiers & kControlKey) m |= editor::kModifierControl;
  return m;
}

}  // namespace

// For a letter's code, a host character 'A' is kept, while 0 becomes 'a' through Typed. A nonzero
// code that Typed maps to 0 leaves the character at its default, even if the host sent one.
editor::EditorKey KeyOf(char16 character, int16_t code, int16_t modifiers) {
  editor::EditorKey key;
  key.key = KeyFor(code);
  key.modifiers = ModifiersOf(modifiers);
  // Returning here skips the Typed fallback as well; key and modifiers are already filled in.
  if (character >= 0xD800 && character <= 0xDFFF) return key;
  // A code with a meaning of its own types the host's character, or its own.
  if (code == 0)
    key.character = character;
  else if (const char32_t typed = Typed(code))
    key.character = character != 0 ? character : typed;
  return key;
}

std::optional<editor::EditorPlatform> PlatformOf(const char* type) {
  if (type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0)
    return editor::EditorPlatform::kX11;
  return std::nullopt;
}

}  // namespace vst3::wrapper
