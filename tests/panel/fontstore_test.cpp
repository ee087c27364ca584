/*
 * Checks that the embedded font bytes equal the asset files, and that threads racing to the first
 * use of the fallback and panel fonts all get the same parsed faces.
 */
#include "panel/fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "panel/panelkit/fonts.h"
#include "support/pictures.h"

namespace panel::fontstore {
namespace {

std::vector<std::uint8_t> AssetFile(const std::string& name) {
  // TARNEL_SOURCE_DIR must be a string literal, as it is joined to the path by literal
  // concatenation.
  return testpixels::ReadBytes(TARNEL_SOURCE_DIR "/assets/fonts/" + name);
}

TEST(EmbeddedFonts, AreTheAssetFiles) {
  struct Case {
    std::span<const std::uint8_t> embedded;
    const char* file;
  };
  for (const Case& c : {Case{LiberationSansRegular(), "LiberationSans-Regular.ttf"},
                        Case{LiberationSansBold(), "LiberationSans-Bold.ttf"},
                        Case{BesleyBold(), "Besley-Bold.ttf"}}) {
    const std::vector<std::uint8_t> file = AssetFile(c.file);
    // The size check stops an empty or cut-off file from matching equally short embedded data.
    ASSERT_GT(file.size(), 10000u) << c.file;
    EXPECT_TRUE(std::equal(c.embedded.begin(), c.embedded.end(), file.begin(), file.end()))
        << c.file;
  }
}

// Each test runs in a process of its own, so this is the first use of both pairs.
TEST(OnceGuard, ConcurrentFirstCallersShareOneParse) {
  std::vector<const FontPair*> fallback(8), panel(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 8; ++t) {
    // t is captured by value because the loop goes on changing it. Each thread writes only its own
    // slots, so the vectors need no lock, and join comes before the first read.
    threads.emplace_back([&, t] {
      fallback[t] = &FallbackFonts();
      panel[t] = &panelkit::Fonts();
    });
  }
  for (auto& th : threads) th.join();
  const FontPair* first = fallback[0];
  ASSERT_NE(first->regular, nullptr);
  ASSERT_NE(first->bold, nullptr);
  for (std::size_t t = 0; t < 8; ++t) {
    EXPECT_EQ(fallback[t], first);
    EXPECT_EQ(fallback[t]->regular, first->regular);
    EXPECT_EQ(panel[t]->regular, panel[0]->regular);
  }
  // The two pairs are parsed separately.
  EXPECT_NE(panel[0]->regular, first->regular);
  EXPECT_NE(first->regular, first->bold);
}

}  // namespace
}  // namespace panel::fontstore
