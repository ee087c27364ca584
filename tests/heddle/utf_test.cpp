/*
 * Checks conversion between UTF-8, code points and the fixed UTF-16 fields of VST3. Invalid input
 * never stops a conversion: the decoder steps over one byte and the text functions put U+FFFD in
 * its place. Writing to a field cuts the text to fit, and reading ends at a zero or at the end of
 * the field.
 */
#include "heddle/core/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heddle::utf {
namespace {

// Each input decodes to these code points, 0 standing for a byte that starts no sequence.
TEST(DecodeUtf8, AcceptsWellFormedSequencesAndRejectsTheRestByteByByte) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<char32_t> out;
  } cases[] = {
      {"ascii", "aZ~", {'a', 'Z', '~'}},
      {"two bytes", "\xc3\xa9", {0xE9}},
      {"three bytes", "\xe2\x82\xac", {0x20AC}},
      {"four bytes", "\xf0\x9f\x8e\xb8", {0x1F3B8}},
      {"largest", "\xf4\x8f\xbf\xbf", {0x10FFFF}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {0, 0, 0, 0}},
      {"overlong slash", "\xc0\xaf", {0, 0}},
      {"overlong three", "\xe0\x80\xaf", {0, 0, 0}},
      {"surrogate", "\xed\xa0\x80", {0, 0, 0}},
      {"stray continuation",
       "\x80"
       "a",
       {0, 'a'}},
      {"cut short", "\xe2\x82", {0, 0}},
      {"broken by ascii",
       "\xe2"
       "a\xac",
       {0, 'a', 0}},
      {"lead F5", "\xf5\x80\x80\x80", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // DecodeUtf8 moves i itself, by one byte when no sequence starts there. Without that step the
    // loop would not end.
    for (std::size_t i = 0; i < c.in.size();) got.push_back(DecodeUtf8(c.in, i).value_or(0));
    EXPECT_EQ(got, c.out) << c.name;
  }
}

TEST(NextCodePoint, ReplacesEachInvalidByte) {
  EXPECT_EQ(CodePoints("a\xff\xc3\xa9\xe2\x82"), U"a\uFFFD\u00E9\uFFFD\uFFFD");
}

TEST(AppendUtf8, RoundTripsEveryLengthClass) {
  // The last code point of each length stands beside the first of the next, so a boundary off by
  // one changes the byte count.
  const std::u32string codes = U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  const std::string bytes = Utf8(codes);
  EXPECT_EQ(bytes.size(), 1u + 2 + 2 + 3 + 3 + 4 + 4);
  EXPECT_EQ(CodePoints(bytes), codes);
}

TEST(PutUtf16, TerminatesAndNeverSplitsASurrogatePair) {
  char16_t field[8];
  std::fill(std::begin(field), std::end(field), u'#');
  EXPECT_EQ(PutUtf16(field, "ab"), 2u);
  EXPECT_EQ(std::u16string(field), u"ab");
  EXPECT_EQ(field[3], u'#') << "units after the terminator stay";

  // Seven units fit before the terminator; a pair starting at unit 6 does not.
  EXPECT_EQ(PutUtf16(field, "abcdef\xf0\x9f\x8e\xb8"), 6u);
  EXPECT_EQ(std::u16string(field), u"abcdef");
  // Five units and a pair make exactly seven, so the pair fits and only the z is dropped.
  EXPECT_EQ(PutUtf16(field, "abcde\xf0\x9f\x8e\xb8z"), 7u);
  EXPECT_EQ(std::u16string(field), u"abcde\U0001F3B8");
  EXPECT_EQ(PutUtf16(field, "a\xff"), 2u);
  EXPECT_EQ(std::u16string(field), u"a\uFFFD");
}

TEST(TakeUtf16, StopsAtZeroOrTheEndAndReplacesUnpairedSurrogates) {
  const char16_t paired[] = {u'x', 0xD83C, 0xDFB8, 0, u'y'};
  EXPECT_EQ(TakeUtf16(paired), "x\xf0\x9f\x8e\xb8");
  // No zero ends this array, so the high surrogate at its end has no partner and reading must stop
  // at the bound.
  const char16_t lone[] = {0xDC00, u'a', 0xD800};
  EXPECT_EQ(TakeUtf16(lone),
            "\xef\xbf\xbd"
            "a\xef\xbf\xbd");
  const char16_t full[] = {u'a', u'b'};
  EXPECT_EQ(TakeUtf16(full), "ab");
}

}  // namespace
}  // namespace heddle::utf
