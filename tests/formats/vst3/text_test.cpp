/*
 * Checks the conversions between UTF-8 text and the fixed-size text fields of VST 3, in both
 * directions. The writing tests feed text around the field's limit and expect whole characters
 * plus a terminator; the reading test expects a full field without one to be accepted.
 */
#include "formats/vst3/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace vst3::wrapper {
namespace {

TEST(CopyStringToChar8, CutsAtCharacterBoundaryAndZeroFills) {
  struct Case {
    std::string in;
    size_t field;
    std::string kept;
  } cases[] = {
      {"Tarnel", 64, "Tarnel"},
      {std::string(70, 'a'), 64, std::string(63, 'a')},
      // 62 ASCII bytes then a two-byte character: byte 63 would be its second half.
      {std::string(62, 'a') + "\xc3\xa9", 64, std::string(62, 'a')},
      {std::string(61, 'a') + "\xc3\xa9", 64, std::string(61, 'a') + "\xc3\xa9"},
      {"\xe2\x82\xac\xe2\x82\xac", 4, "\xe2\x82\xac"},
      {"", 8, ""},
  };
  // A field of n bytes keeps at most n - 1. In the 4-byte case the first three-byte character fits
  // exactly and the second is dropped whole.
  for (const Case& c : cases) {
    // Filled with a nonzero byte, so that zeros found later must have been written by the call.
    std::string field(c.field, '\x7f');
    CopyStringToChar8(field.data(), c.field, c.in);
    EXPECT_EQ(std::string(field.c_str()), c.kept);
    for (size_t i = c.kept.size(); i < c.field; ++i) ASSERT_EQ(field[i], 0) << i;
  }
}

std::u16string Field(const char16_t* f) {
  return std::u16string(f);
}

TEST(PutString128, TerminatesAndKeepsSurrogatePairsWhole) {
  char16_t buf[128];
  PutString128(buf, std::string(200, 'x'));
  EXPECT_EQ(Field(buf), std::u16string(127, u'x'));

  // U+1F3B8 needs a surrogate pair; starting it at unit 126 would leave only its first half.
  PutString128(buf, std::string(126, 'x') + "\xf0\x9f\x8e\xb8");
  EXPECT_EQ(Field(buf), std::u16string(126, u'x'));
  PutString128(buf, std::string(125, 'x') + "\xf0\x9f\x8e\xb8");
  // 125 units plus the pair's two make 127, which leaves the last unit for the terminator.
  EXPECT_EQ(Field(buf), std::u16string(125, u'x') + u"\U0001F3B8");

  PutString128(buf,
               "a\xff"
               "b");
  EXPECT_EQ(Field(buf), u"a\uFFFDb");
}

TEST(PutString128, LeavesUnitsAfterTheTerminator) {
  char16_t buf[128];
  std::fill(std::begin(buf), std::end(buf), u'#');
  PutString128(buf, "ab");
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[3], u'#');
}

TEST(TakeString128, DecodesAndReplacesUnpairedSurrogates) {
  char16_t full[128];
  std::fill(std::begin(full), std::end(full), u'z');
  EXPECT_EQ(TakeString128(full), std::string(128, 'z')) << "no terminator: all 128 units";
  // 0xD83C and 0xDFB8 form a pair; 0xDC00 has no first half before it and becomes U+FFFD.
  char16_t text[128] = {u'S', u'\u00e9', 0xD83C, 0xDFB8, 0xDC00, u'!', 0};
  EXPECT_EQ(TakeString128(text), "S\xc3\xa9\xf0\x9f\x8e\xb8\xef\xbf\xbd!");
  EXPECT_EQ(TakeString128(nullptr), "");
}

}  // namespace
}  // namespace vst3::wrapper
