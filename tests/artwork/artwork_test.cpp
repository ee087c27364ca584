// The committed pictures have the sizes the editor maps them with, decode cleanly and are the
// bytes the generator paints.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  bool rgba = false;
  std::vector<unsigned char> pixels;  // RGBA for PNG, RGB for JPEG
};

std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Decoded DecodePng(const std::vector<unsigned char>& bytes) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
  d.rgba = image.format == PNG_FORMAT_RGBA;
  image.format = PNG_FORMAT_RGBA;
  d.width = int(image.width);
  d.height = int(image.height);
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return d;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

Decoded DecodeJpeg(const std::vector<unsigned char>& bytes) {
  Decoded d;
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
  };
  err.mgr.emit_message = [](j_common_ptr, int) {};
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return Decoded{};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  d.width = int(cinfo.output_width);
  d.height = int(cinfo.output_height);
  d.pixels.resize(size_t(d.width) * d.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &d.pixels[size_t(cinfo.output_scanline) * d.width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  d.ok = true;
  return d;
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
  const Decoded d = DecodeJpeg(ReadBytes(SourceRoot() / "assets/artwork/panel.jpg"));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 1536);
  EXPECT_EQ(d.height, 1024);
}

TEST(Artwork, SpritesAreRgbaCutOutsOfTheirSizes) {
  for (const Sprite& s : kSprites) {
    SCOPED_TRACE(s.file);
    const Decoded d = DecodePng(ReadBytes(SourceRoot() / "assets/artwork" / s.file));
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.rgba);
    ASSERT_EQ(d.width, s.width);
    ASSERT_EQ(d.height, s.height);
    auto alpha = [&](int x, int y) { return d.pixels[(size_t(y) * d.width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(s.inside_x, s.inside_y), 255);
  }
}

// The committed pictures are exactly what the generator paints, every time.
TEST(Artwork, GeneratorRepaintsTheCommittedPictures) {
  const fs::path base =
      fs::temp_directory_path() / ("tarnel-artwork-" + std::to_string(::getpid()));
  const fs::path first = base / "first", second = base / "second";
  fs::create_directories(first);
  fs::create_directories(second);
  for (const fs::path& dir : {first, second}) {
    const std::string command =
        std::string("\"") + ARTWORK_GENERATOR + "\" \"" + dir.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::vector<std::string> names = {"panel.jpg"};
  for (const Sprite& s : kSprites) names.push_back(s.file);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto a = ReadBytes(first / name), b = ReadBytes(second / name);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == ReadBytes(SourceRoot() / "assets/artwork" / name));
  }
  fs::remove_all(base);
}

}  // namespace
