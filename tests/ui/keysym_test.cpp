#include "ui/native/keysym.h"

#include <gtest/gtest.h>

namespace ui::native {
namespace {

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
    const CasePair p = convertCase(c.sym);
    EXPECT_EQ(p.lower, c.lower) << std::hex << c.sym;
    EXPECT_EQ(p.upper, c.upper) << std::hex << c.sym;
  }
}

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
  for (const Case& c : cases) EXPECT_EQ(keysymRune(c.sym), c.rune) << std::hex << c.sym;
}

TEST(KeysymTest, FrameworkKeys) {
  struct Case {
    uint32_t sym;
    Key key;
  } cases[] = {
      {0x20, KeySpace},      {0xFE20, KeyBackTab}, {0xFF08, KeyBackspace}, {0xFF09, KeyTab},
      {0xFF0D, KeyEnter},    {0xFF8D, KeyEnter},   {0xFF1B, KeyEscape},    {0xFF50, KeyHome},
      {0xFF95, KeyHome},     {0xFF51, KeyLeft},    {0xFF96, KeyLeft},      {0xFF52, KeyUp},
      {0xFF97, KeyUp},       {0xFF53, KeyRight},   {0xFF98, KeyRight},     {0xFF54, KeyDown},
      {0xFF99, KeyDown},     {0xFF55, KeyPageUp},  {0xFF9A, KeyPageUp},    {0xFF56, KeyPageDown},
      {0xFF9B, KeyPageDown}, {0xFF57, KeyEnd},     {0xFF9C, KeyEnd},       {0xFF63, KeyInsert},
      {0xFF9E, KeyInsert},   {0xFFFF, KeyDelete},  {0xFF9F, KeyDelete},    {0xFFBE, KeyF1},
      {0xFFC9, KeyF12},      {0xFFCA, KeyNone},    {0xFFBD, KeyNone},      {0x61, KeyNone},
      {0xFFB7, KeyNone},     {0xFF9D, KeyNone},    {0, KeyNone},
  };
  for (const Case& c : cases) EXPECT_EQ(keysymKey(c.sym), c.key) << std::hex << c.sym;
  EXPECT_EQ(KeyF12, 28);
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(keysymKey(0xFFBE + i), KeyF1 + i);
}

// A small map: codes 10.. with four columns each.
struct KeymapTest : ::testing::Test {
  static constexpr uint32_t kA = 10, kOne = 11, kKP7 = 12, kGreek = 13, kCaps = 14, kShiftLock = 15,
                            kNum = 16, kMode = 17;
  x11Keymap map;
  void SetUp() override {
    map.minKeycode = 10;
    map.perCode = 4;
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
  void lockAs(uint8_t code) {
    std::array<std::vector<uint8_t>, 8> rows;
    rows[1] = {0, code};
    rows[4] = {uint8_t(kNum)};   // Mod2
    rows[5] = {uint8_t(kMode)};  // Mod3
    map.setModifiers(rows);
  }
};

TEST_F(KeymapTest, ModifierRoles) {
  lockAs(kCaps);
  EXPECT_TRUE(map.lockIsCaps);
  EXPECT_FALSE(map.lockIsShift);
  EXPECT_EQ(map.numLock, 1 << 4);
  EXPECT_EQ(map.modeSwitch, 1 << 5);
  lockAs(kShiftLock);
  EXPECT_FALSE(map.lockIsCaps);
  EXPECT_TRUE(map.lockIsShift);
  // Roles are cleared before they are found again.
  map.setModifiers({});
  EXPECT_EQ(map.numLock, 0);
  EXPECT_EQ(map.modeSwitch, 0);
  EXPECT_FALSE(map.lockIsShift);
}

TEST_F(KeymapTest, ShiftAndLock) {
  const uint32_t shift = xShiftMask, lock = xLockMask;
  lockAs(kCaps);
  EXPECT_EQ(map.lookup(kA, 0), 0x61u);
  EXPECT_EQ(map.lookup(kA, shift), 0x41u);
  EXPECT_EQ(map.lookup(kA, lock), 0x41u);
  EXPECT_EQ(map.lookup(kA, lock | shift), 0x41u);
  EXPECT_EQ(map.lookup(kOne, lock), 0x31u);
  EXPECT_EQ(map.lookup(kOne, shift), 0x21u);
  lockAs(kShiftLock);
  EXPECT_EQ(map.lookup(kOne, lock), 0x21u);
  EXPECT_EQ(map.lookup(kA, lock), 0x41u);
  // Lock without a role changes nothing.
  map.setModifiers({});
  EXPECT_EQ(map.lookup(kA, lock), 0x61u);
  EXPECT_EQ(map.lookup(kOne, lock), 0x31u);
}

TEST_F(KeymapTest, NumLockOnTheKeypad) {
  lockAs(kCaps);
  const uint32_t num = 1 << 4;
  EXPECT_EQ(map.lookup(kKP7, 0), 0xFF95u);
  EXPECT_EQ(map.lookup(kKP7, num), 0xFFB7u);
  EXPECT_EQ(keysymRune(map.lookup(kKP7, num)), '7');
  EXPECT_EQ(keysymKey(map.lookup(kKP7, num)), KeyNone);
  EXPECT_EQ(map.lookup(kKP7, num | xShiftMask), 0xFF95u);
  EXPECT_EQ(keysymKey(map.lookup(kKP7, num | xShiftMask)), KeyHome);
  // Caps Lock does not undo Num Lock; Shift Lock does.
  EXPECT_EQ(map.lookup(kKP7, num | xLockMask), 0xFFB7u);
  lockAs(kShiftLock);
  EXPECT_EQ(map.lookup(kKP7, num | xLockMask), 0xFF95u);
}

TEST_F(KeymapTest, ModeSwitchGroup) {
  lockAs(kCaps);
  const uint32_t mode = 1 << 5;
  EXPECT_EQ(map.lookup(kGreek, mode), 0x7E1u);
  EXPECT_EQ(map.lookup(kGreek, mode | xShiftMask), 0x7C1u);
  EXPECT_EQ(map.lookup(kGreek, 0), 0x61u);
  // No third or fourth symbol: the first group stays.
  EXPECT_EQ(map.lookup(kOne, mode), 0x31u);
  EXPECT_EQ(map.lookup(kOne, mode | xShiftMask), 0x21u);
}

TEST_F(KeymapTest, CodesOutsideTheMap) {
  for (uint32_t code : {0u, 9u, 18u, 255u}) {
    EXPECT_EQ(map.lookup(code, 0), 0u) << code;
    EXPECT_EQ(map.lookup(code, xShiftMask), 0u) << code;
  }
  EXPECT_EQ(keysymKey(0), KeyNone);
  EXPECT_EQ(keysymRune(0), 0);
  EXPECT_EQ(map.symbolAt(kA, 4), 0u);
  // A map whose symbol list is shorter than its codes claim.
  map.syms.resize(4);
  EXPECT_EQ(map.lookup(kOne, xShiftMask), 0u);
}

}  // namespace
}  // namespace ui::native
