// The committed pictures have the sizes the editor maps them with and decode as the editor
// decodes them; the generator paints exactly those bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imagecodec/imagecodec.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SourceRoot() {
  const char* env = std::getenv("TARNEL_SOURCE");
  return env != nullptr ? fs::path(env) : fs::path(ARTWORK_SOURCE_ROOT);
}

struct Sprite {
  const char* file;
  int width, height;
  // A pixel inside the painted shape, and the corner outside it.
  int inside_x, inside_y;
};

// Sizes the editor maps to its logical layout; the inside points are the knob centre, the
// pointer's pivot (0.605 of the height), the key's middle and the switch's pivot (18 of 48
// units from the left, half the height down).
const Sprite kSprites[] = {
    {"skirt.png", 244, 249, 122, 124},  {"pointer.png", 112, 282, 56, 170},
    {"keyOff.png", 264, 147, 132, 73},  {"keyOn.png", 264, 147, 132, 73},
    {"jewelOff.png", 160, 163, 80, 81}, {"jewelOn.png", 160, 162, 80, 81},
    {"toggle.png", 220, 172, 82, 86},
};

TEST(Artwork, PanelIsAJpegOfTwiceTheEditorSize) {
  const std::vector<std::uint8_t> bytes = ReadBytes(SourceRoot() / "assets/artwork/panel.jpg");
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  auto d = imagecodec::Decode(bytes);
  ASSERT_TRUE(d) << d.error().Text();
  EXPECT_EQ(d->Bounds(), (pixels::Rect{{0, 0}, {1536, 1024}}));
}

// Colour type 6 in the header: 8-bit RGBA, not a palette or grey picture widened on reading.
TEST(Artwork, SpritesAreRgbaCutOutsOfTheirSizes) {
  for (const Sprite& s : kSprites) {
    SCOPED_TRACE(s.file);
    const std::vector<std::uint8_t> bytes = ReadBytes(SourceRoot() / "assets/artwork" / s.file);
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 6) << "colour type";
    auto d = imagecodec::Decode(bytes);
    ASSERT_TRUE(d) << d.error().Text();
    ASSERT_EQ(d->Bounds(), (pixels::Rect{{0, 0}, {s.width, s.height}}));
    EXPECT_EQ(d->At(0, 0)[3], 0);
    EXPECT_EQ(d->At(s.inside_x, s.inside_y)[3], 255);
  }
}

TEST(Artwork, GeneratorPaintsTheCommittedPictures) {
  const fs::path out = fs::temp_directory_path() / ("tarnel-artwork-" + std::to_string(::getpid()));
  fs::create_directories(out);
  const std::string command =
      std::string("\"") + ARTWORK_GENERATOR + "\" \"" + out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> names = {"panel.jpg"};
  for (const Sprite& s : kSprites) names.push_back(s.file);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto painted = ReadBytes(out / name);
    EXPECT_FALSE(painted.empty());
    EXPECT_TRUE(painted == ReadBytes(SourceRoot() / "assets/artwork" / name));
  }
  fs::remove_all(out);
}

}  // namespace
