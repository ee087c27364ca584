// Damaged copies of the shipped fonts and pictures fail at the call that parses or decodes
// them, with a message that names the layer and the decoder's reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_files.h"
#include "panel/fontstore/fontstore.h"
#include "panel/panelskin/brush.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readAsset(const std::string& relative) {
  std::ifstream in(panel_test::sourceRoot() + "/assets/" + relative, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The text of the std::runtime_error the call throws, or a note that it did not throw.
template <typename F>
std::string faultText(F&& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no fault)";
}

struct damage {
  const char* name;
  Bytes (*apply)(Bytes);
};

const damage damages[] = {
    {"header zeroed",
     [](Bytes b) {
       std::fill(b.begin(), b.begin() + 16, 0);
       return b;
     }},
    {"cut to 64 bytes",
     [](Bytes b) {
       b.resize(64);
       return b;
     }},
};

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(AssetFault, DamagedFontFailsToParseWithItsName) {
  const Bytes besley(panel::fontstore::BesleyBold().begin(), panel::fontstore::BesleyBold().end());
  const Bytes liberation(panel::fontstore::LiberationSansRegular().begin(),
                         panel::fontstore::LiberationSansRegular().end());
  ASSERT_FALSE(besley.empty());
  ASSERT_FALSE(liberation.empty());
  for (const damage& d : damages) {
    const Bytes bad = d.apply(liberation);
    const std::string store = faultText([&] { panel::fontstore::ParseEmbedded(bad, "Regular"); });
    EXPECT_TRUE(startsWith(store, "fontstore: embedded Regular: parse font: "))
        << d.name << ": " << store;
    const Bytes badSkin = d.apply(besley);
    const std::string skin = faultText([&] { panel::panelskin::ParseFont(badSkin, 0.7); });
    EXPECT_TRUE(startsWith(skin, "panelskin: parse font: ")) << d.name << ": " << skin;
  }
  // The undamaged files parse through the same calls.
  EXPECT_NE(panel::fontstore::ParseEmbedded(liberation, "Regular"), nullptr);
  EXPECT_NE(panel::panelskin::ParseFont(besley, 0.7).font, nullptr);
}

TEST(AssetFault, DamagedPictureFailsToDecodeWithTheDecodersReason) {
  struct picture {
    const char* file;
    const char* reason;  // after "panelskin: picture: "
  } pictures[] = {{"artwork/pointer.png", "png: "}, {"artwork/panel.jpg", "jpeg: "}};
  for (const picture& p : pictures) {
    const Bytes good = readAsset(p.file);
    ASSERT_GT(good.size(), 64u) << p.file;
    EXPECT_GT(panel::panelskin::Picture(good).Rect.Dx(), 0) << p.file;
    // The signature and the first marker kept, everything after them cut.
    Bytes cut = good;
    cut.resize(64);
    const std::string text = faultText([&] { panel::panelskin::Picture(cut); });
    EXPECT_TRUE(startsWith(text, std::string("panelskin: picture: ") + p.reason))
        << p.file << ": " << text;
    // Cut in the middle of the pixel data.
    Bytes half = good;
    half.resize(good.size() / 2);
    const std::string halfText = faultText([&] { panel::panelskin::Picture(half); });
    EXPECT_TRUE(startsWith(halfText, std::string("panelskin: picture: ") + p.reason))
        << p.file << ": " << halfText;
    // Without its signature the data is no picture at all.
    Bytes unsigned_ = good;
    std::fill(unsigned_.begin(), unsigned_.begin() + 4, 0);
    EXPECT_EQ(faultText([&] { panel::panelskin::Picture(unsigned_); }),
              "panelskin: picture: decode picture: unknown format")
        << p.file;
  }
}

}  // namespace
