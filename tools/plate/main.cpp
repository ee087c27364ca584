// tarnel-plate PICTURE OUT [SCALE]: one of the amp head's pictures decoded when the plug-in is
// built, and with a scale resampled to the editor's size at that scale (the front plate), for the
// plug-in to embed: an editor then copies it instead of decoding and resampling it. The bytes are
// those the editor's own decoder and resampler make, since this program runs them. OUT holds the
// width and height (32 bits each, in this machine's byte order, padded with zeros to 16 bytes so
// that the rows stay aligned), then the premultiplied RGBA rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "panel/gfx/compose.h"
#include "panel/panelskin/brush.h"
#include "tarnel/editor/amp_head_geometry.h"

namespace {

pixels::RgbaImage Resampled(const pixels::RgbaImage& picture, int scale) {
  if (scale <= 0) throw std::runtime_error("the scale must be a positive whole number");
  const pixels::Rect r{
      {0, 0}, {tarnel::editor::kEditorWidth * scale, tarnel::editor::kEditorHeight * scale}};
  pixels::RgbaImage out(r);
  panel::gfx::ScaleCatmullRom(out, r, picture, picture.Bounds(), panel::gfx::Op::kSrc);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: tarnel-plate PICTURE OUT [SCALE]\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> encoded((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    pixels::RgbaImage picture = panel::panelskin::Picture(encoded);
    if (argc == 4) picture = Resampled(picture, std::atoi(argv[3]));
    const pixels::Rect r = picture.Bounds();
    const std::uint32_t header[4] = {std::uint32_t(r.Width()), std::uint32_t(r.Height()), 0, 0};
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = r.min.y; y < r.max.y; ++y)
      out.write(reinterpret_cast<const char*>(picture.At(r.min.x, y)),
                std::streamsize(r.Width()) * 4);
    if (!out) throw std::runtime_error("cannot write the picture");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnel-plate: %s\n", e.what());
    return 1;
  }
  return 0;
}
