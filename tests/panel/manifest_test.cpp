/*
 * Feeds manifest texts to ParseManifest and compares either the exact error text or the entries.
 * An entry line has four fields separated by blanks: a 64-character hash, a signed 64-bit size and
 * two paths.
 */
#include "panel/fontstore/manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace panel::fontstore {
namespace {

const std::string kHash(64, 'a');

TEST(ParseManifest, ErrorTexts) {
  const std::string shape = "want SHA-256, size, store path and staged path";
  struct Case {
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"abc 12 store staged", "fontstore: manifest line 1: " + shape},
      {"# head\n\n" + kHash + " 12x store staged",
       "fontstore: manifest line 3: parse integer \"12x\": invalid syntax"},
      {kHash + " 12 store", "fontstore: manifest line 1: " + shape},
      {kHash + " 12 store staged extra", "fontstore: manifest line 1: " + shape},
      {kHash + "b 12 store staged", "fontstore: manifest line 1: " + shape},
      {kHash + " 1.5 s t", "fontstore: manifest line 1: parse integer \"1.5\": invalid syntax"},
      {kHash + " - s t", "fontstore: manifest line 1: parse integer \"-\": invalid syntax"},
      {kHash + " 9223372036854775808 s t",
       "fontstore: manifest line 1: parse integer \"9223372036854775808\": value out of range"},
      // The first error wins.
      {kHash + " 1 s t\n" + kHash + " x s t\nshort 1 s t",
       "fontstore: manifest line 2: parse integer \"x\": invalid syntax"},
  };
  for (const Case& c : cases) {
    auto got = ParseManifest(c.text);
    ASSERT_FALSE(got) << c.text;
    EXPECT_EQ(got.error().Text(), c.want);
  }
}

TEST(ParseManifest, EntriesInFileOrder) {
  const std::string hash2(64, '7');
  // Covers runs of blanks, a tab, a carriage return, an indented comment and a last line without a
  // newline.
  const std::string text = "# fonts\n  " + kHash + "\t410820  fonts/a.ttf   staged/a.ttf  \r\n\n" +
                           "   # indented comment\n" + hash2 + " -9223372036854775808 b c\n" +
                           kHash + " +7 d e";
  auto got = ParseManifest(text);
  ASSERT_TRUE(got) << got.error().Text();
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[0], (Entry{kHash, 410820, "fonts/a.ttf", "staged/a.ttf"}));
  // The lowest value must parse although its digits without the sign would overflow.
  EXPECT_EQ((*got)[1], (Entry{hash2, INT64_MIN, "b", "c"}));
  // A leading plus is accepted, and a hash seen before still makes an entry of its own.
  EXPECT_EQ((*got)[2], (Entry{kHash, 7, "d", "e"}));
}

TEST(ParseManifest, CommentsAndBlanksGiveNoEntries) {
  // A text with no entries, even an empty one, is a success and not an error.
  for (const char* text : {"", "\n\n", "# one\n#two\n   \t\n", "#"}) {
    auto got = ParseManifest(text);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->empty());
  }
}

}  // namespace
}  // namespace panel::fontstore
