// The pictures the build prepares for the editor are what decoding and resampling the committed
// ones gives at run time.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panel/gfx/compose.h"
#include "panel/panelskin/brush.h"
#include "pixels/image.h"
#include "tarnel/editor/artwork.h"

namespace {

using tarnel::editor::LoadArtwork;

pixels::RgbaImage Committed(const std::string& name) {
  std::ifstream in(std::string(ARTWORK_DIR) + "/" + name, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return panel::panelskin::Picture(bytes);
}

// Pixels whose bytes differ; -1 when the bounds do.
long Differences(pixels::ConstRgbaView a, pixels::ConstRgbaView b) {
  if (a.Bounds() != b.Bounds()) return -1;
  long n = 0;
  const pixels::Rect r = a.Bounds();
  for (int y = r.min.y; y < r.max.y; ++y)
    for (int x = r.min.x; x < r.max.x; ++x) n += std::memcmp(a.At(x, y), b.At(x, y), 4) != 0;
  return n;
}

TEST(PreparedArtwork, PicturesAreTheCommittedOnesDecoded) {
  const tarnel::editor::Artwork& art = LoadArtwork();
  const struct {
    const char* file;
    const pixels::RgbaImage& picture;
  } cases[] = {{"skirt.png", art.skirt},        {"pointer.png", art.pointer},
               {"keyOff.png", art.key_off},     {"keyOn.png", art.key_on},
               {"jewelOff.png", art.jewel_off}, {"jewelOn.png", art.jewel_on},
               {"toggle.png", art.toggle}};
  for (const auto& c : cases) EXPECT_EQ(Differences(c.picture, Committed(c.file)), 0) << c.file;
}

TEST(PreparedArtwork, PlatesAreThePanelResampledAtScalesOneAndTwo) {
  const pixels::RgbaImage& panel = tarnel::editor::PanelPicture();
  EXPECT_EQ(Differences(panel, Committed("panel.jpg")), 0);
  for (const int scale : {1, 2}) {
    const pixels::Rect r{{0, 0}, {768 * scale, 512 * scale}};
    const auto plate = tarnel::editor::PreparedPlate(r);
    ASSERT_TRUE(plate) << scale;
    pixels::RgbaImage resampled(r);
    panel::gfx::ScaleCatmullRom(resampled, r, panel, panel.Bounds(), panel::gfx::Op::kSrc);
    EXPECT_EQ(Differences(*plate, resampled), 0) << scale;
  }
  EXPECT_FALSE(tarnel::editor::PreparedPlate({{0, 0}, {1152, 768}}));
  EXPECT_FALSE(tarnel::editor::PreparedPlate({{1, 0}, {769, 512}}));
}

}  // namespace
