// Keys and platform types as IPlugView reports them, in the framework's terms.
#include "formats/vst3/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace vst3::wrapper {
namespace {

namespace editor = heddle::editor;
using editor::Key;

// The rows show three outcomes. Without a virtual code, the host's character is kept and the key
// is kCharacter. Codes for named keys give that key and no character. Numpad and ASCII codes give
// a character with kOther, built from the code when the host sends none.
TEST(Keys, VirtualCodesAndCharacters) {
  // ASCII codes count up from '0', so 'C' lies 67 - 48 = 19 above kFirstAsciiKey. Its row expects
  // a lower-case c even with shift held, the shift showing only in the modifiers; a character sent
  // by the host, such as u'X', keeps its case.
  const int16_t ascii_3 = kFirstAsciiKey + 3, ascii_c = kFirstAsciiKey + ('C' - '0');
  struct {
    char16 character;
    int16_t code, modifiers;
    editor::EditorKey want;
  } cases[] = {
      {0, kKeySpace, 0, {0, Key::kSpace, 0}},
      {0, kKeyNumpad0 + 6, 0, {U'6', Key::kOther, 0}},
      {u'9', kKeyNumpad0 + 6, 0, {U'9', Key::kOther, 0}},  // the host's character wins
      {0, kKeyAdd, 0, {U'+', Key::kOther, 0}},
      {0, kKeySubtract, 0, {U'-', Key::kOther, 0}},
      {0, kKeyDecimal, 0, {U'.', Key::kOther, 0}},
      {0, ascii_3, 0, {U'3', Key::kOther, 0}},
      {0, ascii_c, kShiftKey, {U'c', Key::kOther, editor::kModifierShift}},
      {u'X', 0, kShiftKey, {U'X', Key::kCharacter, editor::kModifierShift}},
      {u'\u00e9', 0, kAlternateKey, {U'\u00e9', Key::kCharacter, editor::kModifierAlt}},
      {3, 0, kCommandKey, {3, Key::kCharacter, editor::kModifierCommand}},
      {u'V', 0, kControlKey, {U'V', Key::kCharacter, editor::kModifierControl}},
      {0xD83D, 0, 0, {0, Key::kCharacter, 0}},  // half a surrogate pair types nothing
      {0, kKeyBack, 0, {0, Key::kBackspace, 0}},
      {0, kKeyTab, kShiftKey, {0, Key::kTab, editor::kModifierShift}},
      {0, kKeyReturn, 0, {0, Key::kEnter, 0}},
      {0, kKeyEnter, 0, {0, Key::kEnter, 0}},
      {0, kKeyEscape, 0, {0, Key::kEscape, 0}},
      {0, kKeyEnd, 0, {0, Key::kEnd, 0}},
      {0, kKeyHome, 0, {0, Key::kHome, 0}},
      {0, kKeyLeft, 0, {0, Key::kLeft, 0}},
      {0, kKeyUp, 0, {0, Key::kUp, 0}},
      {0, kKeyRight, 0, {0, Key::kRight, 0}},
      {0, kKeyDown, 0, {0, Key::kDown, 0}},
      {0, kKeyPageUp, 0, {0, Key::kPageUp, 0}},
      {0, kKeyPageDown, 0, {0, Key::kPageDown, 0}},
      {0, kKeyDelete, 0, {0, Key::kDelete, 0}},
      {u'q', 50, 0, {0, Key::kOther, 0}},  // an unmapped code carries no character
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyOf(c.character, c.code, c.modifiers), c.want) << int(c.character) << "/" << c.code;
}

// The match is exact, including case, and an unknown or null type gives an empty result, not a
// default platform.
TEST(Keys, OnlyTheX11TypeIsAPlatform) {
  EXPECT_EQ(PlatformOf(kPlatformTypeX11EmbedWindowID), editor::EditorPlatform::kX11);
  EXPECT_FALSE(PlatformOf("HWND"));
  EXPECT_FALSE(PlatformOf("x11embedwindowid"));
  EXPECT_FALSE(PlatformOf(nullptr));
}

}  // namespace
}  // namespace vst3::wrapper
