// Damaged copies of the shipped fonts and pictures fail at the call that parses or decodes
// them, with a message that names the layer and the decoder's reason.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "panel/fontstore/fontstore.h"
#include "panel/panelskin/brush.h"
#include "support/pictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAsset(const std::string& relative) {
  return testpixels::ReadBytes(TARNEL_SOURCE_DIR "/assets/" + relative);
}

// The text of the std::runtime_error the call throws, or a note that it did not throw.
template <typename F>
std::string FaultText(F&& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no fault)";
}

struct Damage {
  const char* name;
  Bytes (*apply)(Bytes);
};

const Damage kDamages[] = {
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

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(AssetFault, DamagedFontFailsToParseWithItsName) {
  const Bytes besley(panel::fontstore::BesleyBold().begin(), panel::fontstore::BesleyBold().end());
  const Bytes liberation(panel::fontstore::LiberationSansRegular().begin(),
                         panel::fontstore::LiberationSansRegular().end());
  ASSERT_FALSE(besley.empty());
  ASSERT_FALSE(liberation.empty());
  for (const Damage& d : kDamages) {
    const Bytes bad = d.apply(liberation);
    const std::string store = FaultText([&] { panel::fontstore::ParseEmbedded(bad, "Regular"); });
    EXPECT_TRUE(StartsWith(store, "fontstore: embedded Regular: parse font: "))
        << d.name << ": " << store;
    const Bytes bad_skin = d.apply(besley);
    const std::string skin = FaultText([&] { panel::panelskin::ParseFont(bad_skin, 0.7); });
    EXPECT_TRUE(StartsWith(skin, "panelskin: parse font: ")) << d.name << ": " << skin;
  }
  // The undamaged files parse through the same calls.
  EXPECT_NE(panel::fontstore::ParseEmbedded(liberation, "Regular"), nullptr);
  EXPECT_NE(panel::panelskin::ParseFont(besley, 0.7).font, nullptr);
}

TEST(AssetFault, DamagedPictureFailsToDecodeWithTheDecodersReason) {
  struct Picture {
    const char* file;
    const char* reason;  // after "panelskin: picture: "
  } pictures[] = {{"artwork/pointer.png", "png: "}, {"artwork/panel.jpg", "jpeg: "}};
  for (const Picture& p : pictures) {
    const Bytes good = ReadAsset(p.file);
    ASSERT_GT(good.size(), 64u) << p.file;
    EXPECT_GT(panel::panelskin::Picture(good).Bounds().Width(), 0) << p.file;
    // The signature and the first marker kept, everything after them cut.
    Bytes cut = good;
    cut.resize(64);
    const std::string text = FaultText([&] { panel::panelskin::Picture(cut); });
    EXPECT_TRUE(StartsWith(text, std::string("panelskin: picture: ") + p.reason))
        << p.file << ": " << text;
    // Cut in the middle of the pixel data.
    Bytes half = good;
    half.resize(good.size() / 2);
    const std::string half_text = FaultText([&] { panel::panelskin::Picture(half); });
    EXPECT_TRUE(StartsWith(half_text, std::string("panelskin: picture: ") + p.reason))
        << p.file << ": " << half_text;
    // Without its signature the data is no picture at all.
    Bytes no_signature = good;
    std::fill(no_signature.begin(), no_signature.begin() + 4, 0);
    EXPECT_EQ(FaultText([&] { panel::panelskin::Picture(no_signature); }),
              "panelskin: picture: decode picture: unknown format")
        << p.file;
  }
}

}  // namespace
