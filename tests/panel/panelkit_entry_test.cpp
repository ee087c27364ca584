// Typing values into a knob's value field: units, the parameter's own parser, editing keys,
// capacity and the clipboard keys.
#include <gtest/gtest.h>

#include <limits>

#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

// Each dial's value field is (x - 48, 144, 96, 20).
constexpr double fieldY = 154;

class EntryTest : public PanelTest {
 protected:
  // HPF Frequency at x 100 (shown the amp head's way), Time at 300, Drive at 500, and a dial over
  // the Model options at 700.
  void SetUp() override {
    auto frequency = dialAt(5, 100);
    frequency->Format = [this](double v) { return frequencyText(param(5), v); };
    build({"Test", 800, 300, {frequency, dialAt(9, 300), dialAt(1, 500), dialAt(0, 700)}, nullptr});
  }

  // Opens the entry on the dial at x with a press on its value text.
  void openAt(double x) {
    later(1000);
    ASSERT_TRUE(click(x, fieldY));
  }
  void enter() { send(keyDown(native::KeyEnter)); }
  // The whole entry text, through select-all and copy.
  std::string entryText() {
    window.clipboard.reset();
    send(keyDown(native::KeyNone, native::ModControl, 0, 'a'));
    send(keyDown(native::KeyNone, native::ModControl, 0, 'c'));
    return window.clipboard.value_or("");
  }
};

TEST_F(EntryTest, OpensOnTheLeadingNumberAndAnUntouchedCommitWritesNothing) {
  param(5).SetNormalized(param(5).Normalize(565));
  openAt(100);
  // All selected: the copy needs no select-all.
  send(keyDown(native::KeyNone, native::ModControl, 0, 'c'));
  EXPECT_EQ(window.clipboard, "565");
  params->calls.clear();
  enter();
  EXPECT_TRUE(params->calls.empty());
  // Closed: keys are value keys again and the dial is focused.
  EXPECT_TRUE(send(keyDown(native::KeyHome)));
  EXPECT_EQ(normalized(5), 0);
}

TEST_F(EntryTest, TypedValuesWithUnits) {
  struct {
    double x;
    uint32_t id;
    const char* typed;
    double plain;  // expected plain value
  } cases[] = {
      {100, 5, "3k", 3000},   {100, 5, "3 kHz", 3000},   {100, 5, "3KHZ", 3000},
      {100, 5, "3000", 3000}, {100, 5, " 250 hz ", 250}, {100, 5, ".5k", 500},
      {300, 9, "0.2 s", 200}, {300, 9, "75ms", 75},      {300, 9, "0,5 k", 500},
      {500, 1, "2,5", 2.5},   {500, 1, "-1", 0},         {500, 1, "+7.", 7},
  };
  for (const auto& c : cases) {
    param(c.id).SetNormalized(0.5);
    openAt(c.x);
    type(c.typed);
    enter();
    EXPECT_NEAR(param(c.id).GetPlain(), c.plain, 1e-9 * c.plain + 1e-12) << c.typed;
  }
}

TEST_F(EntryTest, RejectedTextsLeaveTheValue) {
  struct {
    double x;
    uint32_t id;
    const char* typed;
  } cases[] = {
      {100, 5, "3 dB"}, {100, 5, "k3"}, {500, 1, "abc"}, {700, 0, "inf"},
      {700, 0, "nan"},  {500, 1, ""},   {300, 9, "3 h"}, {100, 5, "1e999"},
  };
  for (const auto& c : cases) {
    param(c.id).SetNormalized(0.5);
    openAt(c.x);
    params->calls.clear();
    if (*c.typed == 0) {
      send(keyDown(native::KeyBackspace));
    } else {
      type(c.typed);
    }
    enter();
    EXPECT_TRUE(params->calls.empty()) << c.typed;
    EXPECT_EQ(normalized(c.id), 0.5) << c.typed;
  }
}

TEST_F(EntryTest, WordsGoToTheParametersOwnParser) {
  openAt(700);
  EXPECT_EQ(entryText(), "D.I.") << "a text without a number is kept whole";
  type("Radio");
  enter();
  EXPECT_EQ(normalized(0), 2.0 / 6);
  EXPECT_EQ(params->calls.size(), 3u) << "one complete gesture";
}

TEST_F(EntryTest, ParseHookReadsPlainValues) {
  auto d = dialAt(1, 100);
  d->Parse = [](std::string_view text) -> std::optional<double> {
    if (text == "half") return 5;
    if (text == "huge") return std::numeric_limits<double>::infinity();
    return std::nullopt;
  };
  build({"Test", 800, 300, {d}, nullptr});
  param(1).SetNormalized(0);
  openAt(100);
  type("half");
  enter();
  EXPECT_EQ(normalized(1), 0.5);
  openAt(100);
  type("huge");
  enter();
  EXPECT_EQ(normalized(1), 0.5) << "an infinite plain value is dropped";
}

TEST_F(EntryTest, InsertKeepsTwentyFourCodePoints) {
  openAt(500);
  type("123456789012345678901234567890");
  EXPECT_EQ(entryText(), "123456789012345678901234");
  // Typing over the selection replaces it; multi-byte characters count once.
  send(typedRune(U'é'));
  EXPECT_EQ(entryText(), "é");
  for (int i = 0; i < 30; ++i) send(typedRune(U'€'));
  std::string euros;
  for (int i = 0; i < 24; ++i) euros += "€";
  EXPECT_EQ(entryText(), euros);
}

TEST_F(EntryTest, BackspaceAndDeleteAndCaretKeys) {
  openAt(500);  // "5.00" selected
  send(keyDown(native::KeyHome));
  send(keyDown(native::KeyBackspace));
  EXPECT_EQ(entryText(), "5.00") << "nothing before the caret";
  send(keyDown(native::KeyHome));
  send(keyDown(native::KeyRight));
  send(keyDown(native::KeyRight, native::ModShift));
  send(keyDown(native::KeyRight, native::ModShift));
  send(keyDown(native::KeyBackspace));
  EXPECT_EQ(entryText(), "50") << "the selection only";
  send(keyDown(native::KeyEnd));
  send(keyDown(native::KeyLeft));
  send(keyDown(native::KeyDelete));
  EXPECT_EQ(entryText(), "5");
  send(keyDown(native::KeyEnd));
  send(keyDown(native::KeyHome, native::ModShift));
  send(typedRune(U'7'));
  enter();
  EXPECT_EQ(normalized(1), 0.7);
}

TEST_F(EntryTest, EscapeDiscardsAndTabCommits) {
  param(1).SetNormalized(0.5);
  openAt(500);
  type("9");
  send(keyDown(native::KeyEscape));
  EXPECT_EQ(normalized(1), 0.5);
  openAt(500);
  type("9");
  EXPECT_TRUE(send(keyDown(native::KeyTab)));
  EXPECT_EQ(normalized(1), 0.9);
  // Tab moved the focus from Drive to the Model dial.
  EXPECT_TRUE(send(keyDown(native::KeyEnd)));
  EXPECT_EQ(normalized(0), 1.0);
}

TEST_F(EntryTest, PressElsewhereAndFocusLossCommit) {
  openAt(500);
  type("2");
  later(1000);
  click(300, 100);  // the Time knob
  EXPECT_EQ(normalized(1), 0.2);
  openAt(500);
  type("3");
  send(eventOf(native::EventFocusOut));
  EXPECT_EQ(normalized(1), 0.3);
}

TEST_F(EntryTest, PointerPlacesTheCaretAndDoubleClickSelectsAll) {
  openAt(500);  // "5.00", centred at x 500
  later(1000);
  click(460, fieldY);  // left of the text: caret 0
  send(typedRune(U'1'));
  EXPECT_EQ(entryText(), "15.00");
  later(1000);
  click(545, fieldY);  // right of the text: caret at the end
  send(typedRune(U'9'));
  EXPECT_EQ(entryText(), "15.009");
  later(1000);
  click(500, fieldY);
  later(100);
  click(500, fieldY);
  send(typedRune(U'4'));
  EXPECT_EQ(entryText(), "4");
}

TEST_F(EntryTest, DoubleClickInANumberFieldDropsTheEntryAndResets) {
  auto field = std::make_shared<pk::NumberField>();
  field->ID = 9;
  field->X = 100;
  field->Y = 100;
  field->W = 120;
  build({"Test", 800, 300, {field}, nullptr});
  param(9).SetNormalized(0.5);
  click(160, 110);  // the value box between the arrows opens the entry
  type("3");
  later(100);
  params->calls.clear();
  click(160, 110);
  EXPECT_NEAR(param(9).GetPlain(), 10, 1e-9) << "Time's default";
  EXPECT_EQ(params->calls.size(), 3u) << "the reset only; the typed 3 was dropped";
  send(keyDown(native::KeyEnter));
  EXPECT_NEAR(param(9).GetPlain(), 10, 1e-9) << "Enter opens a new entry, nothing typed";
}

TEST_F(EntryTest, ControlLettersWorkByRawKey) {
  openAt(500);
  // A layout whose C key types a Cyrillic letter: the raw key still names c.
  send(keyDown(native::KeyNone, native::ModControl, 0x0441, 'c'));
  EXPECT_EQ(window.clipboard, "5.00");
  send(keyDown(native::KeyNone, native::ModControl, 0x03, 'X'));  // upper-case raw key
  EXPECT_EQ(entryText(), "") << "cut";
  // Control with Alt types the character instead.
  send(keyDown(native::KeyNone, native::ModControl | native::ModAlt, '@', 'q'));
  EXPECT_EQ(entryText(), "@");
  // Control with any other letter types nothing.
  send(keyDown(native::KeyNone, native::ModControl, 'q', 'q'));
  EXPECT_EQ(entryText(), "@");
}

TEST_F(EntryTest, PasteInsertsTheFirstLineWhenItArrives) {
  openAt(500);
  send(keyDown(native::KeyNone, native::ModControl, 0x16, 'v'));
  EXPECT_EQ(window.pasteRequests, 1);
  native::Event answer = eventOf(native::EventClipboard);
  answer.Ok = true;
  answer.Text = "  6.5\t\nsecond line\n";
  EXPECT_TRUE(send(answer));
  EXPECT_EQ(entryText(), "6.5");
  enter();
  EXPECT_EQ(normalized(1), 0.65);
  EXPECT_FALSE(send(answer)) << "the entry has closed";
  answer.Ok = false;
  openAt(500);
  EXPECT_FALSE(send(answer)) << "a failed read inserts nothing";
}

TEST_F(EntryTest, MetaKeyEquivalentsOnlyWhileTyping) {
  native::Event copy = eventOf(native::EventKeyEquivalent);
  copy.Rune = 'C';
  copy.Mods = native::ModMeta | native::ModCapsLock;
  EXPECT_FALSE(send(copy)) << "no entry";
  openAt(500);
  EXPECT_TRUE(send(copy));
  EXPECT_EQ(window.clipboard, "5.00");
  copy.Mods = native::ModMeta | native::ModShift;
  EXPECT_FALSE(send(copy));
  copy.Mods = native::ModMeta;
  copy.Rune = 'v';
  EXPECT_TRUE(send(copy));
  EXPECT_EQ(window.pasteRequests, 1);
}

TEST_F(EntryTest, EnterOnAFocusedKnobOpensTheEntryAndDetachDropsIt) {
  send(keyDown(native::KeyTab));  // focus the frequency dial
  param(5).SetNormalized(param(5).Normalize(50));
  send(keyDown(native::KeyEnter));
  EXPECT_EQ(entryText(), "50.0");
  type("75");
  panel->Detach();
  EXPECT_NEAR(param(5).GetPlain(), 50, 1e-9) << "detaching discards";
  panel->Attach(window);
  EXPECT_TRUE(send(keyDown(native::KeyTab)));
  EXPECT_TRUE(send(keyDown(native::KeyEnter)));
  type("75");
  enter();
  EXPECT_NEAR(param(5).GetPlain(), 75, 1e-9);
}

TEST_F(EntryTest, WheelIsSwallowedWhileTyping) {
  param(1).SetNormalized(0.5);
  openAt(500);
  EXPECT_TRUE(send(wheelEvent(500, 100, 1)));
  EXPECT_EQ(normalized(1), 0.5);
}

}  // namespace
}  // namespace panelkit_test
