// Typing values into a knob's value field: units, the parameter's own parser, editing keys,
// capacity and the clipboard keys.
#include <gtest/gtest.h>

#include <limits>

#include "panelkit_fixture.h"

namespace panelkit_test {
namespace {

// Each dial's value field is (x - 48, 144, 96, 20).
constexpr double kFieldY = 154;

class EntryTest : public PanelTest {
 protected:
  // HPF Frequency at x 100 (shown the amp head's way), Time at 300, Drive at 500, and a dial over
  // the Model options at 700.
  void SetUp() override {
    auto frequency = DialAt(5, 100);
    frequency->format = [this](double v) { return FrequencyText(Param(5), v); };
    Build({"Test", 800, 300, {frequency, DialAt(9, 300), DialAt(1, 500), DialAt(0, 700)}, nullptr});
  }

  // Opens the entry on the dial at x with a press on its value text.
  void OpenAt(double x) {
    Later(1000);
    ASSERT_TRUE(Click(x, kFieldY));
  }
  void Enter() { Send(KeyDown(native::kKeyEnter)); }
  // The whole entry text, through select-all and copy.
  std::string EntryText() {
    window_.clipboard.reset();
    Send(KeyDown(native::kKeyNone, native::kModControl, 0, 'a'));
    Send(KeyDown(native::kKeyNone, native::kModControl, 0, 'c'));
    return window_.clipboard.value_or("");
  }
};

TEST_F(EntryTest, OpensOnTheLeadingNumberAndAnUntouchedCommitWritesNothing) {
  Param(5).SetNormalized(Param(5).Normalize(565));
  OpenAt(100);
  // All selected: the copy needs no select-all.
  Send(KeyDown(native::kKeyNone, native::kModControl, 0, 'c'));
  EXPECT_EQ(window_.clipboard, "565");
  params_->calls.clear();
  Enter();
  EXPECT_TRUE(params_->calls.empty());
  // Closed: keys are value keys again and the dial is focused.
  EXPECT_TRUE(Send(KeyDown(native::kKeyHome)));
  EXPECT_EQ(Normalized(5), 0);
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
    Param(c.id).SetNormalized(0.5);
    OpenAt(c.x);
    Type(c.typed);
    Enter();
    EXPECT_NEAR(Param(c.id).GetPlain(), c.plain, 1e-9 * c.plain + 1e-12) << c.typed;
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
    Param(c.id).SetNormalized(0.5);
    OpenAt(c.x);
    params_->calls.clear();
    if (*c.typed == 0) {
      Send(KeyDown(native::kKeyBackspace));
    } else {
      Type(c.typed);
    }
    Enter();
    EXPECT_TRUE(params_->calls.empty()) << c.typed;
    EXPECT_EQ(Normalized(c.id), 0.5) << c.typed;
  }
}

TEST_F(EntryTest, WordsGoToTheParametersOwnParser) {
  OpenAt(700);
  EXPECT_EQ(EntryText(), "D.I.") << "a text without a number is kept whole";
  Type("Radio");
  Enter();
  EXPECT_EQ(Normalized(0), 2.0 / 6);
  EXPECT_EQ(params_->calls.size(), 3u) << "one complete gesture";
}

TEST_F(EntryTest, ParseHookReadsPlainValues) {
  auto d = DialAt(1, 100);
  d->parse = [](std::string_view text) -> std::optional<double> {
    if (text == "half") return 5;
    if (text == "huge") return std::numeric_limits<double>::infinity();
    return std::nullopt;
  };
  Build({"Test", 800, 300, {d}, nullptr});
  Param(1).SetNormalized(0);
  OpenAt(100);
  Type("half");
  Enter();
  EXPECT_EQ(Normalized(1), 0.5);
  OpenAt(100);
  Type("huge");
  Enter();
  EXPECT_EQ(Normalized(1), 0.5) << "an infinite plain value is dropped";
}

TEST_F(EntryTest, InsertKeepsTwentyFourCodePoints) {
  OpenAt(500);
  Type("123456789012345678901234567890");
  EXPECT_EQ(EntryText(), "123456789012345678901234");
  // Typing over the selection replaces it; multi-byte characters count once.
  Send(TypedRune(U'é'));
  EXPECT_EQ(EntryText(), "é");
  for (int i = 0; i < 30; ++i) Send(TypedRune(U'€'));
  std::string euros;
  for (int i = 0; i < 24; ++i) euros += "€";
  EXPECT_EQ(EntryText(), euros);
}

TEST_F(EntryTest, BackspaceAndDeleteAndCaretKeys) {
  OpenAt(500);  // "5.00" selected
  Send(KeyDown(native::kKeyHome));
  Send(KeyDown(native::kKeyBackspace));
  EXPECT_EQ(EntryText(), "5.00") << "nothing before the caret";
  Send(KeyDown(native::kKeyHome));
  Send(KeyDown(native::kKeyRight));
  Send(KeyDown(native::kKeyRight, native::kModShift));
  Send(KeyDown(native::kKeyRight, native::kModShift));
  Send(KeyDown(native::kKeyBackspace));
  EXPECT_EQ(EntryText(), "50") << "the selection only";
  Send(KeyDown(native::kKeyEnd));
  Send(KeyDown(native::kKeyLeft));
  Send(KeyDown(native::kKeyDelete));
  EXPECT_EQ(EntryText(), "5");
  Send(KeyDown(native::kKeyEnd));
  Send(KeyDown(native::kKeyHome, native::kModShift));
  Send(TypedRune(U'7'));
  Enter();
  EXPECT_EQ(Normalized(1), 0.7);
}

TEST_F(EntryTest, EscapeDiscardsAndTabCommits) {
  Param(1).SetNormalized(0.5);
  OpenAt(500);
  Type("9");
  Send(KeyDown(native::kKeyEscape));
  EXPECT_EQ(Normalized(1), 0.5);
  OpenAt(500);
  Type("9");
  EXPECT_TRUE(Send(KeyDown(native::kKeyTab)));
  EXPECT_EQ(Normalized(1), 0.9);
  // Tab moved the focus from Drive to the Model dial.
  EXPECT_TRUE(Send(KeyDown(native::kKeyEnd)));
  EXPECT_EQ(Normalized(0), 1.0);
}

TEST_F(EntryTest, PressElsewhereAndFocusLossCommit) {
  OpenAt(500);
  Type("2");
  Later(1000);
  Click(300, 100);  // the Time knob
  EXPECT_EQ(Normalized(1), 0.2);
  OpenAt(500);
  Type("3");
  Send(EventOf(native::kEventFocusOut));
  EXPECT_EQ(Normalized(1), 0.3);
}

TEST_F(EntryTest, PointerPlacesTheCaretAndDoubleClickSelectsAll) {
  OpenAt(500);  // "5.00", centred at x 500
  Later(1000);
  Click(460, kFieldY);  // left of the text: caret 0
  Send(TypedRune(U'1'));
  EXPECT_EQ(EntryText(), "15.00");
  Later(1000);
  Click(545, kFieldY);  // right of the text: caret at the end
  Send(TypedRune(U'9'));
  EXPECT_EQ(EntryText(), "15.009");
  Later(1000);
  Click(500, kFieldY);
  Later(100);
  Click(500, kFieldY);
  Send(TypedRune(U'4'));
  EXPECT_EQ(EntryText(), "4");
}

TEST_F(EntryTest, DoubleClickInANumberFieldDropsTheEntryAndResets) {
  auto field = std::make_shared<pk::NumberField>();
  field->id = 9;
  field->x = 100;
  field->y = 100;
  field->w = 120;
  Build({"Test", 800, 300, {field}, nullptr});
  Param(9).SetNormalized(0.5);
  Click(160, 110);  // the value box between the arrows opens the entry
  Type("3");
  Later(100);
  params_->calls.clear();
  Click(160, 110);
  EXPECT_NEAR(Param(9).GetPlain(), 10, 1e-9) << "Time's default";
  EXPECT_EQ(params_->calls.size(), 3u) << "the reset only; the typed 3 was dropped";
  Send(KeyDown(native::kKeyEnter));
  EXPECT_NEAR(Param(9).GetPlain(), 10, 1e-9) << "Enter opens a new entry, nothing typed";
}

TEST_F(EntryTest, ControlLettersWorkByRawKey) {
  OpenAt(500);
  // A layout whose C key types a Cyrillic letter: the raw key still names c.
  Send(KeyDown(native::kKeyNone, native::kModControl, 0x0441, 'c'));
  EXPECT_EQ(window_.clipboard, "5.00");
  Send(KeyDown(native::kKeyNone, native::kModControl, 0x03, 'X'));  // upper-case raw key
  EXPECT_EQ(EntryText(), "") << "cut";
  // Control with Alt types the character instead.
  Send(KeyDown(native::kKeyNone, native::kModControl | native::kModAlt, '@', 'q'));
  EXPECT_EQ(EntryText(), "@");
  // Control with any other letter types nothing.
  Send(KeyDown(native::kKeyNone, native::kModControl, 'q', 'q'));
  EXPECT_EQ(EntryText(), "@");
}

TEST_F(EntryTest, PasteInsertsTheFirstLineWhenItArrives) {
  OpenAt(500);
  Send(KeyDown(native::kKeyNone, native::kModControl, 0x16, 'v'));
  EXPECT_EQ(window_.paste_requests, 1);
  native::Event answer = EventOf(native::kEventClipboard);
  answer.ok = true;
  answer.text = "  6.5\t\nsecond line\n";
  EXPECT_TRUE(Send(answer));
  EXPECT_EQ(EntryText(), "6.5");
  Enter();
  EXPECT_EQ(Normalized(1), 0.65);
  EXPECT_FALSE(Send(answer)) << "the entry has closed";
  answer.ok = false;
  OpenAt(500);
  EXPECT_FALSE(Send(answer)) << "a failed read inserts nothing";
}

TEST_F(EntryTest, MetaKeyEquivalentsOnlyWhileTyping) {
  native::Event copy = EventOf(native::kEventKeyEquivalent);
  copy.rune = 'C';
  copy.mods = native::kModMeta | native::kModCapsLock;
  EXPECT_FALSE(Send(copy)) << "no entry";
  OpenAt(500);
  EXPECT_TRUE(Send(copy));
  EXPECT_EQ(window_.clipboard, "5.00");
  copy.mods = native::kModMeta | native::kModShift;
  EXPECT_FALSE(Send(copy));
  copy.mods = native::kModMeta;
  copy.rune = 'v';
  EXPECT_TRUE(Send(copy));
  EXPECT_EQ(window_.paste_requests, 1);
}

TEST_F(EntryTest, EnterOnAFocusedKnobOpensTheEntryAndDetachDropsIt) {
  Send(KeyDown(native::kKeyTab));  // focus the frequency dial
  Param(5).SetNormalized(Param(5).Normalize(50));
  Send(KeyDown(native::kKeyEnter));
  EXPECT_EQ(EntryText(), "50.0");
  Type("75");
  panel_->Detach();
  EXPECT_NEAR(Param(5).GetPlain(), 50, 1e-9) << "detaching discards";
  panel_->Attach(window_);
  EXPECT_TRUE(Send(KeyDown(native::kKeyTab)));
  EXPECT_TRUE(Send(KeyDown(native::kKeyEnter)));
  Type("75");
  Enter();
  EXPECT_NEAR(Param(5).GetPlain(), 75, 1e-9);
}

TEST_F(EntryTest, WheelIsSwallowedWhileTyping) {
  Param(1).SetNormalized(0.5);
  OpenAt(500);
  EXPECT_TRUE(Send(WheelEvent(500, 100, 1)));
  EXPECT_EQ(Normalized(1), 0.5);
}

}  // namespace
}  // namespace panelkit_test
