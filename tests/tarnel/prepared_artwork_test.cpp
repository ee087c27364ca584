// The pictures the build prepares for the editor are what decoding and resampling the committed
// ones gives at run time, at the sizes the editor draws them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "panel/gfx/compose.h"
#include "panel/panelskin/brush.h"
#include "pixels/image.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/artwork.h"
#include "tarnel/processor.h"
#include "tarnel/readout_of.h"

namespace {

using tarnel::editor::LoadArtwork;
using tarnel::editor::ResizedArtwork;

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

pixels::RgbaImage Mirrored(const pixels::RgbaImage& src) {
  const pixels::Rect r = src.Bounds();
  pixels::RgbaImage out(r);
  for (int y = r.min.y; y < r.max.y; ++y)
    for (int x = r.min.x; x < r.max.x; ++x)
      std::memcpy(out.At(x, y), src.At(r.max.x - 1 - (x - r.min.x), y), 4);
  return out;
}

pixels::RgbaImage Resampled(pixels::ConstRgbaView src, int w, int h) {
  pixels::RgbaImage out(pixels::Rect{{0, 0}, {w, h}});
  panel::gfx::ScaleCatmullRom(out, out.Bounds(), src, src.Bounds(), panel::gfx::Op::kSrc);
  return out;
}

// Each picture, its committed file, and the device sizes it is drawn at at scales 1 and 2 (its
// logical size rounded; the pointer 68 units high in its own proportions, 112 × 282).
struct Case {
  const char* file;
  pixels::ConstRgbaView picture;
  bool mirrored;
  int w1, h1, w2, h2;
};

std::vector<Case> Cases() {
  const tarnel::editor::Artwork& a = LoadArtwork();
  return {{"skirt.png", a.skirt, false, 60, 60, 120, 120},
          {"pointer.png", a.pointer, false, 27, 68, 54, 136},
          {"keyOff.png", a.key_off, false, 64, 42, 128, 84},
          {"keyOn.png", a.key_on, false, 64, 42, 128, 84},
          {"jewelOff.png", a.jewel_off, false, 38, 38, 76, 76},
          {"jewelOn.png", a.jewel_on, false, 38, 38, 76, 76},
          {"toggle.png", a.toggle, false, 48, 38, 96, 75},
          {"toggle.png", a.toggle_mono, true, 48, 38, 96, 75}};
}

TEST(PreparedArtwork, PicturesAreTheCommittedOnesDecoded) {
  for (const Case& c : Cases()) {
    pixels::RgbaImage committed = Committed(c.file);
    if (c.mirrored) committed = Mirrored(committed);
    EXPECT_EQ(Differences(c.picture, committed), 0) << c.file;
  }
}

// The copies were made ahead: asking for them makes none.
TEST(PreparedArtwork, ResizedCopiesAreThePicturesResampled) {
  const std::size_t made = ResizedArtwork().Size();
  for (const Case& c : Cases()) {
    for (const auto& [w, h] : {std::pair{c.w1, c.h1}, std::pair{c.w2, c.h2}}) {
      const pixels::ConstRgbaView copy = ResizedArtwork().Get(c.picture, w, h);
      EXPECT_EQ(Differences(copy, Resampled(c.picture, w, h)), 0) << c.file << " " << w;
    }
  }
  EXPECT_EQ(ResizedArtwork().Size(), made);
}

// Every picture the editor draws at scales 1 and 2, in each of its states, was made ahead.
TEST(PreparedArtwork, EditorsAtScalesOneAndTwoResizeNothing) {
  tarnel::AmpProcessor p;
  std::vector<panel::panelkit::State> states;
  for (std::uint32_t id = 0; id < tarnel::kControlCount; ++id) states.push_back({id, 0.5, "1"});
  const std::size_t made = ResizedArtwork().Size();
  for (const double scale : {1.0, 2.0}) {
    tarnel::editor::AmpHead skin(tarneltest::ReadoutOf(p));
    pixels::RgbaImage img(pixels::Rect{{0, 0}, {int(768 * scale), int(512 * scale)}});
    for (const double v : {0.0, 1.0}) {
      for (panel::panelkit::State& s : states) s.value = v;
      skin.Paint(img, scale, states, nullptr);
    }
  }
  EXPECT_EQ(ResizedArtwork().Size(), made);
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
