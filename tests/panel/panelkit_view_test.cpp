// The editor adapter: host keys as toolkit key events, and the editor view a layout gives.
#include <gtest/gtest.h>

#include "panel/panelkit/view.h"
#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

using heddle::editor::EditorKey;

// VST 3 modifier bits.
constexpr int16_t shift = 1, alternate = 2, command = 4, control = 8;

TEST(HostKeys, VirtualCodesAndCharacters) {
  struct {
    EditorKey key;
    native::Key want;
    int32_t rune;
    uint32_t raw;
    native::Modifiers mods;
  } cases[] = {
      {{0, 7, 0}, native::KeySpace, ' ', 0xFFFF, 0},
      {{'x', 7, command}, native::KeySpace, ' ', 0xFFFF, native::ModControl},
      {{0, 30, 0}, native::KeyNone, '6', 0xFFFF, 0},    // numeric keypad 6
      {{'9', 30, 0}, native::KeyNone, '9', 0xFFFF, 0},  // the host's character wins
      {{0, 35, 0}, native::KeyNone, '+', 0xFFFF, 0},
      {{0, 37, 0}, native::KeyNone, '-', 0xFFFF, 0},
      {{0, 38, 0}, native::KeyNone, '.', 0xFFFF, 0},
      {{0, 131, 0}, native::KeyNone, '3', 0xFFFF, 0},
      {{0, 147, shift}, native::KeyNone, 'c', 0xFFFF, native::ModShift},
      {{'X', 0, shift}, native::KeyNone, 'X', 0xFFFF, native::ModShift},
      {{'x', 0, alternate}, native::KeyNone, 0, 0xFFFF, native::ModAlt},
      {{'c', 0, command}, native::KeyNone, 0, 'c', native::ModControl},
      {{3, 0, command}, native::KeyNone, 0, 'c', native::ModControl},
      {{'V', 0, control | shift}, native::KeyNone, 0, 'v', native::ModControl | native::ModShift},
      {{'1', 0, command}, native::KeyNone, 0, 0xFFFF, native::ModControl},
      {{0, 1, 0}, native::KeyBackspace, 0, 0xFFFF, 0},
      {{0, 2, shift}, native::KeyTab, 0, 0xFFFF, native::ModShift},
      {{0, 4, 0}, native::KeyEnter, 0, 0xFFFF, 0},
      {{0, 19, 0}, native::KeyEnter, 0, 0xFFFF, 0},
      {{0, 6, 0}, native::KeyEscape, 0, 0xFFFF, 0},
      {{0, 9, 0}, native::KeyEnd, 0, 0xFFFF, 0},
      {{0, 10, 0}, native::KeyHome, 0, 0xFFFF, 0},
      {{0, 11, 0}, native::KeyLeft, 0, 0xFFFF, 0},
      {{0, 12, 0}, native::KeyUp, 0, 0xFFFF, 0},
      {{0, 13, 0}, native::KeyRight, 0, 0xFFFF, 0},
      {{0, 14, 0}, native::KeyDown, 0, 0xFFFF, 0},
      {{0, 15, 0}, native::KeyPageUp, 0, 0xFFFF, 0},
      {{0, 16, 0}, native::KeyPageDown, 0, 0xFFFF, 0},
      {{0, 22, 0}, native::KeyDelete, 0, 0xFFFF, 0},
      {{'q', 50, 0}, native::KeyNone, 0, 0xFFFF, 0},  // an unmapped code carries no character
  };
  for (const auto& c : cases) {
    const native::Event e = pk::hostEvent(c.key);
    const std::string what = std::to_string(c.key.Character) + "/" + std::to_string(c.key.Code);
    EXPECT_EQ(e.Kind, native::EventKeyDown) << what;
    EXPECT_EQ(e.Key, c.want) << what;
    EXPECT_EQ(e.Rune, c.rune) << what;
    EXPECT_EQ(e.RawKey, c.raw) << what;
    EXPECT_EQ(e.Mods, c.mods) << what;
  }
}

TEST(HostKeys, RawLetters) {
  EXPECT_EQ(pk::rawLetter('a'), uint32_t('a'));
  EXPECT_EQ(pk::rawLetter('Z'), uint32_t('z'));
  EXPECT_EQ(pk::rawLetter(1), uint32_t('a'));
  EXPECT_EQ(pk::rawLetter(26), uint32_t('z'));
  EXPECT_EQ(pk::rawLetter(27), 0xFFFFu);
  EXPECT_EQ(pk::rawLetter(0x441), 0xFFFFu);
}

class HostKeyPanel : public PanelTest {};

TEST_F(HostKeyPanel, CommandLettersReachTheClipboardKeys) {
  build({"Test", 400, 300, {dialAt(1, 100)}, nullptr});
  click(100, 154);  // the value field: "5.00" selected
  EXPECT_TRUE(send(pk::hostEvent({'c', 0, command})));
  EXPECT_EQ(window.clipboard, "5.00");
  EXPECT_TRUE(send(pk::hostEvent({22, 0, command})));  // Command-V as a control character
  EXPECT_EQ(window.pasteRequests, 1);
  EXPECT_TRUE(send(pk::hostEvent({'7', 0, 0})));
  EXPECT_TRUE(send(pk::hostEvent({0, 19, 0})));
  EXPECT_EQ(normalized(1), 0.7);
}

TEST(NewEditor, UnknownParameterLogsOneLineAndGivesNoView) {
  auto registry = testRegistry();
  pk::Layout layout{"Tarnel", 768, 512, {dialAt(1, 100), dialAt(42, 200)}, nullptr};
  ::testing::internal::CaptureStderr();
  auto view = pk::NewEditor({}, pk::RegistrySource(*registry), std::move(layout));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(log, "panelkit: \"Tarnel\" has no parameter 42\n");
}

TEST(NewEditor, ViewHasTheLayoutSizeAndScales) {
  auto registry = testRegistry();
  auto view = pk::NewEditor({}, pk::RegistrySource(*registry),
                            {"Tarnel", 768, 512, {dialAt(1, 100)}, nullptr});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->InitialSize(), (heddle::editor::EditorSize{768, 512}));
  EXPECT_TRUE(view->SupportsPlatform("X11EmbedWindowID"));
  auto* scalable = dynamic_cast<heddle::editor::ScalableEditor*>(view.get());
  ASSERT_NE(scalable, nullptr);
  EXPECT_FALSE(scalable->SetScaleFactor(2));
  EXPECT_EQ(view->InitialSize(), (heddle::editor::EditorSize{1536, 1024}));
  EXPECT_TRUE(view->Resize({800, 600})) << "a fixed size";
  EXPECT_EQ(dynamic_cast<heddle::editor::ResizableEditor*>(view.get()), nullptr);
}

}  // namespace
}  // namespace panelkit_test
