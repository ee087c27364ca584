#include "hostkit/utf16.h"

#include <gtest/gtest.h>

namespace hostkit {
namespace {

TEST(Utf16, DecodesPairsAndReplacesLoneSurrogates) {
  const char16_t text[] = {u'G', 0x00F6, 0xD834, 0xDD1E, 0xD800, u'x', 0xDC00, 0, u'z'};
  EXPECT_EQ(Utf8FromUtf16(text, 9), "G\xC3\xB6\xF0\x9D\x84\x9E\xEF\xBF\xBDx\xEF\xBF\xBD");
  // The field may end without a terminator, and a pair cut by the end is lone.
  const char16_t cut[] = {u'a', 0xD834};
  EXPECT_EQ(Utf8FromUtf16(cut, 2), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8FromUtf16(text, 1), "G");
}

TEST(Utf16, EncodesAndCutsWithoutSplittingAPair) {
  char16_t out[4] = {9, 9, 9, 9};
  Utf16FromUtf8("ab\xF0\x9D\x84\x9E", out,
                4);  // a, b, then a pair that does not fit before the terminator
  EXPECT_EQ(out[0], u'a');
  EXPECT_EQ(out[1], u'b');
  EXPECT_EQ(out[2], 0);
  Utf16FromUtf8("a\xF0\x9D\x84\x9E", out, 4);
  EXPECT_EQ(out[1], 0xD834);
  EXPECT_EQ(out[2], 0xDD1E);
  EXPECT_EQ(out[3], 0);
  Utf16FromUtf8(
      "\xFF"
      "a\xC3",
      out, 4);  // invalid and truncated bytes
  EXPECT_EQ(out[0], 0xFFFD);
  EXPECT_EQ(out[1], u'a');
  EXPECT_EQ(out[2], 0xFFFD);
  EXPECT_EQ(out[3], 0);
}

TEST(Utf16, RoundTripsNonAsciiText) {
  const std::string text =
      "Gr\xC3\xB6\xC3\x9F"
      "e \xE2\x86\x92 \xF0\x9D\x84\x9E";
  char16_t units[128];
  Utf16FromUtf8(text, units, 128);
  EXPECT_EQ(Utf8FromUtf16(units, 128), text);
}

}  // namespace
}  // namespace hostkit
