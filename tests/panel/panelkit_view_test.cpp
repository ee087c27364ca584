// The editor adapter: host keys as toolkit key events, and the editor view a layout gives.
#include <gtest/gtest.h>

#include "panel/panelkit/view.h"
#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

using heddle::editor::EditorKey;

namespace editor = heddle::editor;
using editor::Key;
// Short names for the table. Command and Control both arrive as the toolkit's control modifier.
constexpr uint8_t kShift = editor::kModifierShift, kAlt = editor::kModifierAlt,
                  kCommand = editor::kModifierCommand, kControl = editor::kModifierControl;

// Runs a table of host keys through HostEvent. A character typed plainly or with Shift comes out
// as a rune; with Command or Control a letter comes out as a raw key instead, so that it acts as a
// shortcut and types nothing. With Alt it gives neither.
TEST(HostKeys, KeysAndCharacters) {
  struct {
    // Character, key code and modifiers as the host reports them. A key code of kOther may still
    // bring a character, which then counts as typed.
    EditorKey key;
    native::Key want;
    // 0 when the key types nothing. Space keeps its ' ' even with Command held.
    int32_t rune;
    // The lower-case letter of a shortcut, and 0xFFFF when there is none. 'V' with Control and
    // Shift gives 'v'; '1' with Command gives 0xFFFF, since only letters are mapped.
    uint32_t raw;
    native::Modifiers mods;
  } cases[] = {
      {{0, Key::kSpace, 0}, native::kKeySpace, ' ', 0xFFFF, 0},
      {{'x', Key::kSpace, kCommand}, native::kKeySpace, ' ', 0xFFFF, native::kModControl},
      {{'6', Key::kOther, 0}, native::kKeyNone, '6', 0xFFFF, 0},
      {{'c', Key::kOther, kShift}, native::kKeyNone, 'c', 0xFFFF, native::kModShift},
      {{'X', Key::kCharacter, kShift}, native::kKeyNone, 'X', 0xFFFF, native::kModShift},
      {{'x', Key::kCharacter, kAlt}, native::kKeyNone, 0, 0xFFFF, native::kModAlt},
      {{'c', Key::kCharacter, kCommand}, native::kKeyNone, 0, 'c', native::kModControl},
      {{3, Key::kCharacter, kCommand}, native::kKeyNone, 0, 'c', native::kModControl},
      {{'V', Key::kCharacter, kControl | kShift},
       native::kKeyNone,
       0,
       'v',
       native::kModControl | native::kModShift},
      {{'1', Key::kCharacter, kCommand}, native::kKeyNone, 0, 0xFFFF, native::kModControl},
      {{0, Key::kBackspace, 0}, native::kKeyBackspace, 0, 0xFFFF, 0},
      {{0, Key::kTab, kShift}, native::kKeyTab, 0, 0xFFFF, native::kModShift},
      {{0, Key::kEnter, 0}, native::kKeyEnter, 0, 0xFFFF, 0},
      {{0, Key::kEscape, 0}, native::kKeyEscape, 0, 0xFFFF, 0},
      {{0, Key::kEnd, 0}, native::kKeyEnd, 0, 0xFFFF, 0},
      {{0, Key::kHome, 0}, native::kKeyHome, 0, 0xFFFF, 0},
      {{0, Key::kLeft, 0}, native::kKeyLeft, 0, 0xFFFF, 0},
      {{0, Key::kUp, 0}, native::kKeyUp, 0, 0xFFFF, 0},
      {{0, Key::kRight, 0}, native::kKeyRight, 0, 0xFFFF, 0},
      {{0, Key::kDown, 0}, native::kKeyDown, 0, 0xFFFF, 0},
      {{0, Key::kPageUp, 0}, native::kKeyPageUp, 0, 0xFFFF, 0},
      {{0, Key::kPageDown, 0}, native::kKeyPageDown, 0, 0xFFFF, 0},
      {{0, Key::kDelete, 0}, native::kKeyDelete, 0, 0xFFFF, 0},
      {{0, Key::kOther, 0}, native::kKeyNone, 0, 0xFFFF, 0},
  };
  for (const auto& c : cases) {
    const native::Event e = pk::HostEvent(c.key);
    // The cases have no names, so a failure is labelled with its character and key numbers: an 'x'
    // starts with "120/".
    const std::string what = std::to_string(c.key.character) + "/" + std::to_string(int(c.key.key));
    EXPECT_EQ(e.kind, native::kEventKeyDown) << what;
    EXPECT_EQ(e.key, c.want) << what;
    EXPECT_EQ(e.rune, c.rune) << what;
    EXPECT_EQ(e.raw_key, c.raw) << what;
    EXPECT_EQ(e.mods, c.mods) << what;
  }
}

// Letters of either case map to lower case. The control codes 1 to 26 map to the letter at that
// place in the alphabet, so 3 is 'c' and 22 is 'v'. Everything else gives 0xFFFF.
TEST(HostKeys, RawLetters) {
  EXPECT_EQ(pk::RawLetter('a'), uint32_t('a'));
  EXPECT_EQ(pk::RawLetter('Z'), uint32_t('z'));
  EXPECT_EQ(pk::RawLetter(1), uint32_t('a'));
  EXPECT_EQ(pk::RawLetter(26), uint32_t('z'));
  // The first code past the 26 letters.
  EXPECT_EQ(pk::RawLetter(27), 0xFFFFu);
  // The Cyrillic letter that looks like a Latin c must not pass for one.
  EXPECT_EQ(pk::RawLetter(0x441), 0xFFFFu);
}

// Adds nothing to PanelTest; it gives the tests that send converted host keys through a whole
// panel their own suite name.
class HostKeyPanel : public PanelTest {};

TEST_F(HostKeyPanel, CommandLettersReachTheClipboardKeys) {
  Build({"Test", 400, 300, {DialAt(1, 100)}, nullptr});
  Click(100, 154);  // the value field: "5.00" selected
  EXPECT_TRUE(Send(pk::HostEvent({'c', Key::kCharacter, kCommand})));
  EXPECT_EQ(window_.clipboard, "5.00");
  EXPECT_TRUE(Send(pk::HostEvent({22, Key::kCharacter, kCommand})));  // Command-V, a control code
  // The panel only asks for the text here. The fake window delivers none, so "5.00" is still there
  // and still selected.
  EXPECT_EQ(window_.paste_requests, 1);
  // Replaces the selected text, so the entry reads "7" and not "5.007".
  EXPECT_TRUE(Send(pk::HostEvent({'7', Key::kCharacter, 0})));
  EXPECT_TRUE(Send(pk::HostEvent({0, Key::kEnter, 0})));
  // 7 on Drive's range of 0 to 10.
  EXPECT_EQ(Normalized(1), 0.7);
}

// One unknown id is enough to refuse the whole layout, although the dial on parameter 1 is valid.
// The edit access is empty, as the check needs only the parameter source.
TEST(PanelEditor, UnknownParameterLogsOneLineAndGivesNoView) {
  auto registry = TestRegistry();
  pk::Layout layout{"Tarnel", 768, 512, {DialAt(1, 100), DialAt(42, 200)}, nullptr};
  ::testing::internal::CaptureStderr();
  auto view = pk::PanelEditor({}, pk::RegistrySource(*registry), std::move(layout));
  // Ends the capture, so messages of the checks below reach the real stderr again.
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(view, nullptr);
  // Compared as a whole, so a second line or a missing line end would fail as well.
  EXPECT_EQ(log, "panelkit: \"Tarnel\" has no parameter 42\n");
}

// The layout's units are pixels at scale 1. A scale factor multiplies the size the view reports.
TEST(PanelEditor, ViewHasTheLayoutSizeAndScales) {
  auto registry = TestRegistry();
  auto view = pk::PanelEditor({}, pk::RegistrySource(*registry),
                              {"Tarnel", 768, 512, {DialAt(1, 100)}, nullptr});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->InitialSize(), (heddle::editor::EditorSize{768, 512}));
  EXPECT_TRUE(view->SupportsPlatform(heddle::editor::EditorPlatform::kX11));
  ASSERT_TRUE(view->ScalesContent());
  // False means that no error came back.
  EXPECT_FALSE(view->SetScaleFactor(2));
  // 768 and 512 doubled: the size is asked for again after the scale has changed.
  EXPECT_EQ(view->InitialSize(), (heddle::editor::EditorSize{1536, 1024}));
  // True stands for a refusal here: the view keeps its size and accepts no other.
  EXPECT_TRUE(view->Resize({800, 600})) << "a fixed size";
  EXPECT_FALSE(view->Resizable());
}

}  // namespace
}  // namespace panelkit_test
