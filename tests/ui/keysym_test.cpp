/*
 * Checks the translation of X11 keycodes into symbols, characters and framework keys, in two
 * layers. Functions on a single symbol are run against tables of inputs and expected results. The
 * keymap is checked with a small symbol table that the fixture fills in by hand, so no server is
 * needed. Modifier roles have to be set before a lookup, because the lookup reads the lock, Num
 * Lock and group bits of the state through them. Some tests chain both layers and feed a looked-up
 * symbol to the rune and key functions.
 */
#include "ui/native/keysym.h"

#include <gtest/gtest.h>

namespace ui::native {
namespace {

// The rows sit on the edges of the letter ranges. 0xD7 and 0xF7 lie among the Latin-1 letters but
// are the multiplication and division signs, so they map to themselves, as do 0xDF and 0xFF, which
// have no partner within Latin-1. A symbol in the 0x1000000 form stays in that form: 0x1000041
// gives 0x1000061 as its lower case, not 0x61.
TEST(KeysymTest, CasePairs) {
  struct Case {
    uint32_t sym, lower, upper;
  } cases[] = {
      {0x41, 0x61, 0x41},
      {0x5A, 0x7A, 0x5A},
      {0x61, 0x61, 0x41},
      {0x7A, 0x7A, 0x5A},
      {0xC0, 0xE0, 0xC0},
      {0xDE, 0xFE, 0xDE},
      {0xE0, 0xE0, 0xC0},
      {0xFE, 0xFE, 0xDE},
      {0xD7, 0xD7, 0xD7},
      {0xF7, 0xF7, 0xF7},
      {0xDF, 0xDF, 0xDF},
      {0xFF, 0xFF, 0xFF},
      {0x40, 0x40, 0x40},
      {0x5B, 0x5B, 0x5B},
      {0x31, 0x31, 0x31},
      {0xFF0D, 0xFF0D, 0xFF0D},
      {0x1000041, 0x1000061, 0x1000041},
      {0x100007A, 0x100007A, 0x100005A},
      {0x1000100, 0x1000100, 0x1000100},
      {0x1000040, 0x1000040, 0x1000040},
  };
  for (const Case& c : cases) {
    const CasePair p = ConvertCase(c.sym);
    EXPECT_EQ(p.lower, c.lower) << std::hex << c.sym;
    EXPECT_EQ(p.upper, c.upper) << std::hex << c.sym;
  }
}

// A result of 0 means that the symbol types nothing. Unicode symbols carry the code point plus
// 0x1000000, so 0x10020AC gives 0x20AC, and 0x110FFFF is the last one accepted. Below 0x1000100
// that form gives 0, as the row for 0x10000FF shows.
TEST(KeysymTest, TypedCharacters) {
  struct Case {
    uint32_t sym;
    int32_t rune;
  } cases[] = {
      {0x20, ' '},         {0x7E, '~'},           {0x1F, 0},
      {0x7F, 0},           {0xA0, 0xA0},          {0xFF, 0xFF},
      {0x100, 0},          {0x20AC, 0x20AC},      {0x1000100, 0x100},
      {0x10020AC, 0x20AC}, {0x110FFFF, 0x10FFFF}, {0x1110000, 0},
      {0x10000FF, 0},      {0x1000041, 0},        {0xFF80, ' '},
      {0xFFAA, '*'},       {0xFFAB, '+'},         {0xFFAC, ','},
      {0xFFAD, '-'},       {0xFFAE, '.'},         {0xFFAF, '/'},
      {0xFFB0, '0'},       {0xFFB9, '9'},         {0xFFBA, 0},
      {0xFF0D, 0},         {0xFF95, 0},           {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysymRune(c.sym), c.rune) << std::hex << c.sym;
}

// Keypad navigation symbols share the key of their main counterparts: 0xFF95 and 0xFF50 are both
// Home. A keypad digit such as 0xFFB7 has no key and counts only as text.
TEST(KeysymTest, FrameworkKeys) {
  struct Case {
    uint32_t sym;
    Key key;
  } cases[] = {
      {0x20, kKeySpace},    {0xFE20, kKeyBackTab},  {0xFF08, kKeyBackspace},
      {0xFF09, kKeyTab},    {0xFF0D, kKeyEnter},    {0xFF8D, kKeyEnter},
      {0xFF1B, kKeyEscape}, {0xFF50, kKeyHome},     {0xFF95, kKeyHome},
      {0xFF51, kKeyLeft},   {0xFF96, kKeyLeft},     {0xFF52, kKeyUp},
      {0xFF97, kKeyUp},     {0xFF53, kKeyRight},    {0xFF98, kKeyRight},
      {0xFF54, kKeyDown},   {0xFF99, kKeyDown},     {0xFF55, kKeyPageUp},
      {0xFF9A, kKeyPageUp}, {0xFF56, kKeyPageDown}, {0xFF9B, kKeyPageDown},
      {0xFF57, kKeyEnd},    {0xFF9C, kKeyEnd},      {0xFF63, kKeyInsert},
      {0xFF9E, kKeyInsert}, {0xFFFF, kKeyDelete},   {0xFF9F, kKeyDelete},
      {0xFFBE, kKeyF1},     {0xFFC9, kKeyF12},      {0xFFCA, kKeyNone},
      {0xFFBD, kKeyNone},   {0x61, kKeyNone},       {0xFFB7, kKeyNone},
      {0xFF9D, kKeyNone},   {0, kKeyNone},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysymKey(c.sym), c.key) << std::hex << c.sym;
  EXPECT_EQ(kKeyF12, 28);
  // The function keys must be consecutive: 0xFFBE + 11 is 0xFFC9, so kKeyF1 + 11 has to equal
  // kKeyF12, which puts kKeyF1 at 17.
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(KeysymKey(0xFFBE + i), kKeyF1 + i);
}

// A small map: codes 10.. with four columns each.
struct KeymapTest : ::testing::Test {
  // Each code names a row of syms, counted from min_keycode: kGreek is row 3 and owns the entries
  // 12 to 15.
  static constexpr uint32_t kA = 10, kOne = 11, kKP7 = 12, kGreek = 13, kCaps = 14, kShiftLock = 15,
                            kNum = 16, kMode = 17;
  X11Keymap map;
  void SetUp() override {
    map.min_keycode = 10;
    map.per_code = 4;
    map.syms = {
        0x61,   0,      0,     0,      // a
        0x31,   0x21,   0,     0,      // 1 !
        0xFF95, 0xFFB7, 0,     0,      // KP_Home KP_7
        0x61,   0x41,   0x7E1, 0x7C1,  // a A, second group alpha/Alpha
        0xFFE5, 0,      0,     0,      // Caps_Lock
        0xFFE6, 0,      0,     0,      // Shift_Lock
        0xFF7F, 0,      0,     0,      // Num_Lock
        0xFF7E, 0,      0,     0,      // Mode_switch
    };
  }
  // The row index is the modifier's bit number, so a key in row 4 is reported under the mask 1 <<
  // 4. The 0 ahead of the code in row 1 is an empty slot, which must not be taken for a key.
  void LockAs(uint8_t code) {
    std::array<std::vector<uint8_t>, 8> rows;
    rows[1] = {0, code};
    rows[4] = {uint8_t(kNum)};   // Mod2
    rows[5] = {uint8_t(kMode)};  // Mod3
    map.SetModifiers(rows);
  }
};

TEST_F(KeymapTest, ModifierRoles) {
  LockAs(kCaps);
  EXPECT_TRUE(map.lock_is_caps);
  EXPECT_FALSE(map.lock_is_shift);
  EXPECT_EQ(map.num_lock, 1 << 4);
  EXPECT_EQ(map.mode_switch, 1 << 5);
  LockAs(kShiftLock);
  EXPECT_FALSE(map.lock_is_caps);
  EXPECT_TRUE(map.lock_is_shift);
  // Roles are cleared before they are found again.
  map.SetModifiers({});
  EXPECT_EQ(map.num_lock, 0);
  EXPECT_EQ(map.mode_switch, 0);
  EXPECT_FALSE(map.lock_is_shift);
}

// The row for kA has no second symbol, so its 0x41 has to come from case conversion. Caps Lock
// changes letters only and leaves 1 alone, while Shift Lock acts like Shift and turns 1 into 0x21.
TEST_F(KeymapTest, ShiftAndLock) {
  const uint32_t shift = XCB_MOD_MASK_SHIFT, lock = XCB_MOD_MASK_LOCK;
  LockAs(kCaps);
  EXPECT_EQ(map.Lookup(kA, 0), 0x61u);
  EXPECT_EQ(map.Lookup(kA, shift), 0x41u);
  EXPECT_EQ(map.Lookup(kA, lock), 0x41u);
  EXPECT_EQ(map.Lookup(kA, lock | shift), 0x41u);
  EXPECT_EQ(map.Lookup(kOne, lock), 0x31u);
  EXPECT_EQ(map.Lookup(kOne, shift), 0x21u);
  LockAs(kShiftLock);
  EXPECT_EQ(map.Lookup(kOne, lock), 0x21u);
  EXPECT_EQ(map.Lookup(kA, lock), 0x41u);
  // Lock without a role changes nothing.
  map.SetModifiers({});
  EXPECT_EQ(map.Lookup(kA, lock), 0x61u);
  EXPECT_EQ(map.Lookup(kOne, lock), 0x31u);
}

TEST_F(KeymapTest, NumLockOnTheKeypad) {
  LockAs(kCaps);
  const uint32_t num = 1 << 4;
  EXPECT_EQ(map.Lookup(kKP7, 0), 0xFF95u);
  EXPECT_EQ(map.Lookup(kKP7, num), 0xFFB7u);
  EXPECT_EQ(KeysymRune(map.Lookup(kKP7, num)), '7');
  EXPECT_EQ(KeysymKey(map.Lookup(kKP7, num)), kKeyNone);
  // Shift reverses Num Lock on the keypad, so the key is Home again.
  EXPECT_EQ(map.Lookup(kKP7, num | XCB_MOD_MASK_SHIFT), 0xFF95u);
  EXPECT_EQ(KeysymKey(map.Lookup(kKP7, num | XCB_MOD_MASK_SHIFT)), kKeyHome);
  // Caps Lock does not undo Num Lock; Shift Lock does.
  EXPECT_EQ(map.Lookup(kKP7, num | XCB_MOD_MASK_LOCK), 0xFFB7u);
  LockAs(kShiftLock);
  EXPECT_EQ(map.Lookup(kKP7, num | XCB_MOD_MASK_LOCK), 0xFF95u);
}

// The mode bit moves the lookup from columns 0 and 1 to columns 2 and 3, and Shift then picks
// within that pair.
TEST_F(KeymapTest, ModeSwitchGroup) {
  LockAs(kCaps);
  const uint32_t mode = 1 << 5;
  EXPECT_EQ(map.Lookup(kGreek, mode), 0x7E1u);
  EXPECT_EQ(map.Lookup(kGreek, mode | XCB_MOD_MASK_SHIFT), 0x7C1u);
  EXPECT_EQ(map.Lookup(kGreek, 0), 0x61u);
  // No third or fourth symbol: the first group stays.
  EXPECT_EQ(map.Lookup(kOne, mode), 0x31u);
  EXPECT_EQ(map.Lookup(kOne, mode | XCB_MOD_MASK_SHIFT), 0x21u);
}

TEST_F(KeymapTest, CodesOutsideTheMap) {
  // The map covers the codes 10 to 17, so 9 and 18 are the nearest codes outside it.
  for (uint32_t code : {0u, 9u, 18u, 255u}) {
    EXPECT_EQ(map.Lookup(code, 0), 0u) << code;
    EXPECT_EQ(map.Lookup(code, XCB_MOD_MASK_SHIFT), 0u) << code;
  }
  EXPECT_EQ(KeysymKey(0), kKeyNone);
  EXPECT_EQ(KeysymRune(0), 0);
  // Column 4 is one past the row. Without a check on the column, the index 0 * 4 + 4 would reach
  // the 0x31 of the next row.
  EXPECT_EQ(map.SymbolAt(kA, 4), 0u);
  // A map whose symbol list is shorter than its codes claim.
  map.syms.resize(4);
  // Only the row of kA is left, and the symbols of kOne would start at index 4, past the end.
  EXPECT_EQ(map.Lookup(kOne, XCB_MOD_MASK_SHIFT), 0u);
}

}  // namespace
}  // namespace ui::native
