// The editor adapter: host keys as toolkit key events, and the editor view a layout gives.
#include <gtest/gtest.h>

#include "panel/panelkit/view.h"
#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

using heddle::editor::EditorKey;

// VST 3 modifier bits.
constexpr int16_t kShift = 1, kAlternate = 2, kCommand = 4, kControl = 8;

TEST(HostKeys, VirtualCodesAndCharacters) {
  struct {
    EditorKey key;
    native::Key want;
    int32_t rune;
    uint32_t raw;
    native::Modifiers mods;
  } cases[] = {
      {{0, 7, 0}, native::kKeySpace, ' ', 0xFFFF, 0},
      {{'x', 7, kCommand}, native::kKeySpace, ' ', 0xFFFF, native::kModControl},
      {{0, 30, 0}, native::kKeyNone, '6', 0xFFFF, 0},    // numeric keypad 6
      {{'9', 30, 0}, native::kKeyNone, '9', 0xFFFF, 0},  // the host's character wins
      {{0, 35, 0}, native::kKeyNone, '+', 0xFFFF, 0},
      {{0, 37, 0}, native::kKeyNone, '-', 0xFFFF, 0},
      {{0, 38, 0}, native::kKeyNone, '.', 0xFFFF, 0},
      {{0, 131, 0}, native::kKeyNone, '3', 0xFFFF, 0},
      {{0, 147, kShift}, native::kKeyNone, 'c', 0xFFFF, native::kModShift},
      {{'X', 0, kShift}, native::kKeyNone, 'X', 0xFFFF, native::kModShift},
      {{'x', 0, kAlternate}, native::kKeyNone, 0, 0xFFFF, native::kModAlt},
      {{'c', 0, kCommand}, native::kKeyNone, 0, 'c', native::kModControl},
      {{3, 0, kCommand}, native::kKeyNone, 0, 'c', native::kModControl},
      {{'V', 0, kControl | kShift},
       native::kKeyNone,
       0,
       'v',
       native::kModControl | native::kModShift},
      {{'1', 0, kCommand}, native::kKeyNone, 0, 0xFFFF, native::kModControl},
      {{0, 1, 0}, native::kKeyBackspace, 0, 0xFFFF, 0},
      {{0, 2, kShift}, native::kKeyTab, 0, 0xFFFF, native::kModShift},
      {{0, 4, 0}, native::kKeyEnter, 0, 0xFFFF, 0},
      {{0, 19, 0}, native::kKeyEnter, 0, 0xFFFF, 0},
      {{0, 6, 0}, native::kKeyEscape, 0, 0xFFFF, 0},
      {{0, 9, 0}, native::kKeyEnd, 0, 0xFFFF, 0},
      {{0, 10, 0}, native::kKeyHome, 0, 0xFFFF, 0},
      {{0, 11, 0}, native::kKeyLeft, 0, 0xFFFF, 0},
      {{0, 12, 0}, native::kKeyUp, 0, 0xFFFF, 0},
      {{0, 13, 0}, native::kKeyRight, 0, 0xFFFF, 0},
      {{0, 14, 0}, native::kKeyDown, 0, 0xFFFF, 0},
      {{0, 15, 0}, native::kKeyPageUp, 0, 0xFFFF, 0},
      {{0, 16, 0}, native::kKeyPageDown, 0, 0xFFFF, 0},
      {{0, 22, 0}, native::kKeyDelete, 0, 0xFFFF, 0},
      {{'q', 50, 0}, native::kKeyNone, 0, 0xFFFF, 0},  // an unmapped code carries no character
  };
  for (const auto& c : cases) {
    const native::Event e = pk::HostEvent(c.key);
    const std::string what = std::to_string(c.key.character) + "/" + std::to_string(c.key.code);
    EXPECT_EQ(e.kind, native::kEventKeyDown) << what;
    EXPECT_EQ(e.key, c.want) << what;
    EXPECT_EQ(e.rune, c.rune) << what;
    EXPECT_EQ(e.raw_key, c.raw) << what;
    EXPECT_EQ(e.mods, c.mods) << what;
  }
}

TEST(HostKeys, RawLetters) {
  EXPECT_EQ(pk::RawLetter('a'), uint32_t('a'));
  EXPECT_EQ(pk::RawLetter('Z'), uint32_t('z'));
  EXPECT_EQ(pk::RawLetter(1), uint32_t('a'));
  EXPECT_EQ(pk::RawLetter(26), uint32_t('z'));
  EXPECT_EQ(pk::RawLetter(27), 0xFFFFu);
  EXPECT_EQ(pk::RawLetter(0x441), 0xFFFFu);
}

class HostKeyPanel : public PanelTest {};

TEST_F(HostKeyPanel, CommandLettersReachTheClipboardKeys) {
  Build({"Test", 400, 300, {DialAt(1, 100)}, nullptr});
  Click(100, 154);  // the value field: "5.00" selected
  EXPECT_TRUE(Send(pk::HostEvent({'c', 0, kCommand})));
  EXPECT_EQ(window_.clipboard, "5.00");
  EXPECT_TRUE(Send(pk::HostEvent({22, 0, kCommand})));  // Command-V as a control character
  EXPECT_EQ(window_.paste_requests, 1);
  EXPECT_TRUE(Send(pk::HostEvent({'7', 0, 0})));
  EXPECT_TRUE(Send(pk::HostEvent({0, 19, 0})));
  EXPECT_EQ(Normalized(1), 0.7);
}

TEST(PanelEditor, UnknownParameterLogsOneLineAndGivesNoView) {
  auto registry = TestRegistry();
  pk::Layout layout{"Tarnel", 768, 512, {DialAt(1, 100), DialAt(42, 200)}, nullptr};
  ::testing::internal::CaptureStderr();
  auto view = pk::PanelEditor({}, pk::RegistrySource(*registry), std::move(layout));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(log, "panelkit: \"Tarnel\" has no parameter 42\n");
}

TEST(PanelEditor, ViewHasTheLayoutSizeAndScales) {
  auto registry = TestRegistry();
  auto view = pk::PanelEditor({}, pk::RegistrySource(*registry),
                              {"Tarnel", 768, 512, {DialAt(1, 100)}, nullptr});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->InitialSize(), (heddle::editor::EditorSize{768, 512}));
  EXPECT_TRUE(view->SupportsPlatform("X11EmbedWindowID"));
  ASSERT_TRUE(view->ScalesContent());
  EXPECT_FALSE(view->SetScaleFactor(2));
  EXPECT_EQ(view->InitialSize(), (heddle::editor::EditorSize{1536, 1024}));
  EXPECT_TRUE(view->Resize({800, 600})) << "a fixed size";
  EXPECT_FALSE(view->Resizable());
}

}  // namespace
}  // namespace panelkit_test
